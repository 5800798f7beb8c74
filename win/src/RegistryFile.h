#pragma once
// The registry's tree and its file, "registry.json" in the sandbox root: a JSON object of the
// four roots, each key an object of its subkeys (by name, sorted with case ignored) after an
// "@values" object of its values, each value {"type": name, "data": ...}. A double word is a
// number, a string value its text in UTF-8 (without its NUL), any other value its bytes in hex.

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace win::detail {

struct RegistryValue {
  std::string name;  // UTF-8, as written
  DWORD type = REG_NONE;
  std::string bytes;  // as a program set them (a string in the code page, with its NUL)
  // A string read from the file that the code page cannot hold: written back as it was read
  // until the value is set again, so that a run in another code page loses none of it.
  std::string fileText;
};

struct RegistryKey {
  std::string name;  // UTF-8, as written
  std::map<std::u16string, std::unique_ptr<RegistryKey>> children;  // by folded name
  std::map<std::u16string, RegistryValue> values;                    // by folded name
};

struct RegistryRoots {
  RegistryKey keys[4];
  RegistryRoots();
};

extern const char* const kRegistryRootNames[4];

// As deep as a registry tree grows: RegCreateKeyExA makes no deeper key, the reader takes none.
constexpr std::size_t kRegistryMaxDepth = 512;

std::u16string FoldName(const std::u16string& name);

// The text a value shows in the file and in the change log.
std::string RegistryValueText(const RegistryValue& value);
const char* RegistryTypeName(DWORD type);

// The whole file for these roots.
std::string RegistryFileText(const RegistryRoots& roots);

// Reads a file's text into roots (emptied first). Returns "" when it was read whole; otherwise
// "line:column: what was wrong", with the key (and value) where it was, and roots are empty.
// Strings are taken into the code page in use.
std::string ReadRegistryFileText(const std::string& text, RegistryRoots& roots);

}  // namespace win::detail
