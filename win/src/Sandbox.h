#pragma once
// Windows paths to sandbox paths.

#include <filesystem>
#include <optional>
#include <string>

#include "State.h"

namespace win::detail {

struct ResolvedPath {
  std::string windows;         // full Windows form in UTF-8: "C:\dir\name"
  std::filesystem::path host;  // where it lives under the sandbox root
  bool exists = false;         // the last component is there (and is no link)
  bool isDirectory = false;
  bool parentExists = false;   // every folder above it is there
  bool blocked = false;        // a symbolic link lies on the way
  bool isLink = false;         // the last component itself is a symbolic link
};

// Resolves a path in the system code page; on failure sets the last error and gives nullopt.
std::optional<ResolvedPath> ResolvePath(const char* path);
// Same for a path already in UTF-8.
std::optional<ResolvedPath> ResolveUtf8Path(const std::string& path);

// True (with the last error set) when an injected failure applies to this call.
bool FileCallMustFail(unsigned op, const std::string& windowsPath);

// True (with the last error set) when the path lies on a medium that takes no writes: a CD-ROM
// drive refuses every change with ERROR_ACCESS_DENIED, as Windows does.
bool OnReadOnlyMedium(const ResolvedPath& p);

// The upper-case form of a character as names compare (ASCII, Latin-1, Greek, Cyrillic,
// full-width letters).
char16_t FoldCase(char16_t c);

bool IsReadOnly(const std::filesystem::path& host);
void SetReadOnlyFlag(const std::filesystem::path& host, bool readOnly);

}  // namespace win::detail
