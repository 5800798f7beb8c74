// The registry: a tree in memory, read from "registry.json" in the sandbox root when the root is
// set and written whole to it after every change (RegistryFile.cpp). Key and value names arrive
// as code-page bytes and are kept in UTF-8; every component of a key path is a name as it
// stands (".." included).

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "RegistryFile.h"
#include "Sandbox.h"
#include "win/io/OutputFile.h"
#include "win/testing/WinScript.h"

namespace win::detail {
namespace {

// Open handles keep a root and a path rather than a pointer to the key. A handle whose key has
// since been deleted therefore reports ERROR_KEY_DELETED. Handle numbers step by 4 from 0x7000.
struct RegistryState {
  RegistryRoots roots;
  // Open handles: the root and the folded names below it.
  std::map<std::uintptr_t, std::pair<int, std::vector<std::u16string>>> open;
  std::uintptr_t next = 0x7000;
  std::string onDisk;    // the file's text as last read or written; empty when there is none
  bool refused = false;  // the root's file was damaged: it is never written over
};

RegistryState& R() {
  static auto* state = new RegistryState;
  return *state;
}

using Key = RegistryKey;
using Value = RegistryValue;

// A null name decodes to an empty one. Bytes that do not decode strictly give nullopt, which
// callers turn into ERROR_INVALID_PARAMETER.
std::optional<std::u16string> Decode(const char* bytes) {
  std::u16string out;
  if (bytes == nullptr) return out;
  if (!DecodeMultiByte(CP_ACP, bytes, std::strlen(bytes), true, out)) return std::nullopt;
  return out;
}

// The components of a subkey text, split after conversion so that a trail byte 0x5C stays
// inside its name; empty components are passed over.
std::vector<std::u16string> Split(const std::u16string& text) {
  // u"a\\\\b\\" gives {a, b}. A text of only backslashes gives no parts and so names the key
  // itself.
  std::vector<std::u16string> parts;
  std::u16string current;
  for (char16_t c : text) {
    if (c == u'\\') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// root stays -1 until a root is found. path and names grow together, one entry per component.
struct Where {
  int root = -1;
  std::vector<std::u16string> path;  // folded
  std::vector<std::u16string> names;  // as written, for newly made keys
};

std::optional<Where> Locate(HKEY key, const char* subkey, LONG& error) {
  Where w;
  auto id = reinterpret_cast<std::uintptr_t>(key);
  // The four handle values of this range stand for the roots, indexed by their offset. Any other
  // value must be a handle from NewHandle.
  if (id >= 0x80000000u && id <= 0x80000003u) {
    w.root = static_cast<int>(id - 0x80000000u);
  } else {
    auto it = R().open.find(id);
    if (it == R().open.end()) {
      error = ERROR_INVALID_HANDLE;
      return std::nullopt;
    }
    w.root = it->second.first;
    w.path = it->second.second;
    // names starts as the folded path of the open key. Those keys already exist, so only the names
    // added below ever name a new key.
    w.names = w.path;
  }
  auto text = Decode(subkey);
  if (!text) {
    error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  for (const std::u16string& part : Split(*text)) {
    w.path.push_back(FoldName(part));
    w.names.push_back(part);
  }
  return w;
}

// Follows the folded components from the root. With create, each missing key is made under its
// name as written and made is set; without it, the first missing key gives null.
Key* Walk(const Where& w, bool create, bool* made = nullptr) {
  Key* k = &R().roots.keys[w.root];
  for (std::size_t i = 0; i < w.path.size(); ++i) {
    auto it = k->children.find(w.path[i]);
    if (it == k->children.end()) {
      if (!create) return nullptr;
      auto child = std::make_unique<Key>();
      child->name = Utf16ToUtf8String(w.names[i]);
      it = k->children.emplace(w.path[i], std::move(child)).first;
      if (made != nullptr) *made = true;
    }
    k = it->second.get();
  }
  return k;
}

// Built from the stored names of keys that exist, stopping at the first missing one. That is why
// callers build it before deleting a key.
std::string PathText(const Where& w) {
  std::string out = kRegistryRootNames[w.root];
  Key* k = &R().roots.keys[w.root];
  for (const std::u16string& part : w.path) {
    auto it = k->children.find(part);
    if (it == k->children.end()) break;
    k = it->second.get();
    out += "\\" + k->name;
  }
  return out;
}

std::filesystem::path RegistryPath() { return Root() / "registry.json"; }

// Writes the registry whole to its file. When that cannot be done the registry goes back to
// what the file holds, and the change's call fails with the error given here.
LONG Save() {
  RegistryState& r = R();
  std::string text = RegistryFileText(r.roots);
  // A refused file is never written. After a refused or failed write, the tree is rebuilt from the
  // last text on disk, or emptied when there was none, so memory matches the file again.
  if (!r.refused && win::io::WriteOutputFile(RegistryPath(), nullptr, [&](std::ostream& out) { out << text; })) {
    r.onDisk = std::move(text);
    return ERROR_SUCCESS;
  }
  if (r.onDisk.empty())
    r.roots = RegistryRoots{};
  else
    ReadRegistryFileText(r.onDisk, r.roots);
  return r.refused ? ERROR_REGISTRY_CORRUPT : ERROR_REGISTRY_IO_FAILED;
}

// Each open gets a fresh handle, even for a key already open, so each one is closed on its own.
HKEY NewHandle(const Where& w) {
  std::uintptr_t id = R().next;
  R().next += 4;
  R().open[id] = {w.root, w.path};
  return reinterpret_cast<HKEY>(id);
}

// The handle's own key, with no subkey added; a key deleted after opening gives ERROR_KEY_DELETED.
Key* OpenedKey(HKEY key, LONG& error) {
  auto w = Locate(key, nullptr, error);
  if (!w) return nullptr;
  Key* k = Walk(*w, false);
  if (k == nullptr) error = ERROR_KEY_DELETED;
  return k;
}

}  // namespace

void ResetRegistry() { R() = RegistryState{}; }

// Takes up the registry file of the root just set (WinScript::SetSandboxRoot).
std::string LoadRegistry() {
  // Returns an empty string on success, else a message naming the file. Any error leaves refused
  // set, so later changes fail rather than overwrite that file.
  RegistryState& r = R();
  r.roots = RegistryRoots{};
  r.onDisk.clear();
  r.refused = false;
  const std::filesystem::path file = RegistryPath();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "";  // a machine without one yet
  // Only a file is opened: opening a FIFO would wait for a writer that never comes.
  std::ifstream in;
  if (std::filesystem::is_regular_file(status)) in.open(file, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || !in || in.bad()) {
    r.refused = true;
    return file.string() + ": cannot be read as the registry's file";
  }
  const std::string error = ReadRegistryFileText(text.str(), r.roots);
  if (!error.empty()) {
    r.refused = true;
    return file.string() + ":" + error;
  }
  // The text is kept so that a failed save can restore the tree from it.
  r.onDisk = text.str();
  return "";
}

}  // namespace win::detail

namespace win {

std::optional<WinScript::RegistryValue> WinScript::Registry(const std::string& keyUtf8, const std::string& nameUtf8) {
  using namespace detail;
  // The first component names the root and is compared folded against the four root names; the
  // rest fold into the path.
  std::u16string path = Utf8ToUtf16String(keyUtf8);
  std::vector<std::u16string> parts = Split(path);
  if (parts.empty()) return std::nullopt;
  Where w;
  for (int i = 0; i < 4; ++i)
    if (FoldName(parts[0]) == Utf8ToUtf16String(kRegistryRootNames[i])) w.root = i;
  if (w.root < 0) return std::nullopt;
  for (std::size_t i = 1; i < parts.size(); ++i) w.path.push_back(FoldName(parts[i]));
  Key* k = Walk(w, false);
  if (k == nullptr) return std::nullopt;
  // "*" asks only whether the key exists, and answers REG_NONE with no bytes.
  if (nameUtf8 == "*") return RegistryValue{REG_NONE, {}};  // the key alone
  auto it = k->values.find(FoldName(Utf8ToUtf16String(nameUtf8)));
  if (it == k->values.end()) return std::nullopt;
  return RegistryValue{it->second.type, it->second.bytes};
}

std::filesystem::path WinScript::RegistryFile() { return detail::RegistryPath(); }

std::size_t WinScript::OpenRegistryKeyCount() { return detail::R().open.size(); }

}  // namespace win

using namespace win::detail;

extern "C" {

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  LONG error = ERROR_SUCCESS;
  // *result was cleared above, so every failure from here leaves a null handle.
  auto w = Locate(key, subkey, error);
  if (!w) return error;
  // A null or empty subkey opens the same key again under a new handle.
  if (Walk(*w, false) == nullptr) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(*w);
  return ERROR_SUCCESS;
}

LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subkey, PHKEY result) { return RegOpenKeyExA(key, subkey, 0, KEY_ALL_ACCESS, result); }

LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                            LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  LONG error = ERROR_SUCCESS;
  auto w = Locate(key, subkey, error);
  if (!w) return error;
  // A root with no subkey is handed back as itself and counts as opened. It needs no close, since
  // RegCloseKey accepts roots.
  if (w->path.empty() && reinterpret_cast<std::uintptr_t>(key) >= 0x80000000u &&
      reinterpret_cast<std::uintptr_t>(key) <= 0x80000003u) {
    *result = key;  // a root opens as itself
    if (disposition != nullptr) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  // kRegistryMaxDepth bounds the whole path, the open key's components included.
  if (w->path.size() > kRegistryMaxDepth) return ERROR_INVALID_PARAMETER;
  bool made = false;
  Walk(*w, true, &made);
  // If the save fails, Save has already put the tree back as it is on disk, so the new keys are
  // gone and no handle is given. The change is logged only once it is saved.
  if (made) {
    const std::string change = "reg create " + PathText(*w);
    if (LONG saved = Save(); saved != ERROR_SUCCESS) return saved;
    LogChange(change);
  }
  if (disposition != nullptr) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(*w);
  return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subkey, PHKEY result) {
  return RegCreateKeyExA(key, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subkey) {
  LONG error = ERROR_SUCCESS;
  auto w = Locate(key, subkey, error);
  if (!w) return error;
  if (w->path.empty()) return ERROR_ACCESS_DENIED;  // a root is never deleted
  Key* k = Walk(*w, false);
  if (k == nullptr) return ERROR_FILE_NOT_FOUND;
  // Only a key without subkeys is deleted, and its values go with it.
  if (!k->children.empty()) return ERROR_ACCESS_DENIED;
  std::string text = PathText(*w);
  Where parent = *w;
  parent.path.pop_back();
  // The parent exists, because the child was just found under it.
  Walk(parent, false)->children.erase(w->path.back());
  if (LONG saved = Save(); saved != ERROR_SUCCESS) return saved;
  LogChange("reg delete " + text);
  return ERROR_SUCCESS;
}

LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  LONG error = ERROR_SUCCESS;
  Key* k = OpenedKey(key, error);
  if (k == nullptr) return error;
  auto decoded = Decode(name);
  if (!decoded) return ERROR_INVALID_PARAMETER;
  if (data == nullptr && size > 0) return ERROR_INVALID_PARAMETER;
  // A REG_DWORD must be exactly four bytes; other types take any size, none included.
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  Value v;
  v.name = Utf16ToUtf8String(*decoded);
  v.type = type;
  v.bytes.assign(reinterpret_cast<const char*>(data), size);
  // A value whose folded name matches is replaced and takes the new spelling.
  k->values[FoldName(*decoded)] = v;
  // This cannot fail, since OpenedKey has just located the same handle.
  auto w = Locate(key, nullptr, error);
  const std::string change =
      "reg set " + PathText(*w) + " [" + v.name + "] " + RegistryTypeName(type) + " " + RegistryValueText(v);
  if (LONG saved = Save(); saved != ERROR_SUCCESS) return saved;
  LogChange(change);
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  LONG error = ERROR_SUCCESS;
  Key* k = OpenedKey(key, error);
  if (k == nullptr) return error;
  auto decoded = Decode(name);
  if (!decoded) return ERROR_INVALID_PARAMETER;
  auto it = k->values.find(FoldName(*decoded));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  if (type != nullptr) *type = v.type;
  // Without a size only the type can be asked for; data without a size is refused.
  if (size == nullptr) return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  DWORD room = *size;
  *size = static_cast<DWORD>(v.bytes.size());
  if (data == nullptr) return ERROR_SUCCESS;
  if (room < v.bytes.size()) return ERROR_MORE_DATA;
  std::memcpy(data, v.bytes.data(), v.bytes.size());
  return ERROR_SUCCESS;
}

LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name) {
  LONG error = ERROR_SUCCESS;
  Key* k = OpenedKey(key, error);
  if (k == nullptr) return error;
  auto decoded = Decode(name);
  if (!decoded) return ERROR_INVALID_PARAMETER;
  if (k->values.erase(FoldName(*decoded)) == 0) return ERROR_FILE_NOT_FOUND;
  auto w = Locate(key, nullptr, error);
  const std::string change = "reg delete " + PathText(*w) + " [" + Utf16ToUtf8String(*decoded) + "]";
  if (LONG saved = Save(); saved != ERROR_SUCCESS) return saved;
  LogChange(change);
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
  auto id = reinterpret_cast<std::uintptr_t>(key);
  // Roots always close successfully. An unknown handle, including one already closed, gives
  // ERROR_INVALID_HANDLE.
  if (id >= 0x80000000u && id <= 0x80000003u) return ERROR_SUCCESS;
  return R().open.erase(id) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // extern "C"
