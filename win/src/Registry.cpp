// The registry: a tree in memory, written whole to "registry.json" in the sandbox root after
// every change (names sorted, case ignored). Key and value names arrive as code-page bytes and
// are kept in UTF-8; every component of a key path is a name as it stands (".." included).

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Sandbox.h"
#include "win/testing/WinScript.h"

namespace win::detail {
namespace {

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::string bytes;
};

struct Key {
  std::string name;
  std::map<std::u16string, std::unique_ptr<Key>> children;  // by folded name
  std::map<std::u16string, Value> values;
};

const char* const kRootNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

struct RegistryState {
  Key roots[4];
  // Open handles: the root and the folded names below it.
  std::map<std::uintptr_t, std::pair<int, std::vector<std::u16string>>> open;
  std::uintptr_t next = 0x7000;
  RegistryState() {
    for (int i = 0; i < 4; ++i) roots[i].name = kRootNames[i];
  }
};

RegistryState& R() {
  static auto* state = new RegistryState;
  return *state;
}

std::u16string Fold(const std::u16string& s) {
  std::u16string out = s;
  for (char16_t& c : out) c = FoldCase(c);
  return out;
}

std::optional<std::u16string> Decode(const char* bytes) {
  std::u16string out;
  if (bytes == nullptr) return out;
  if (!DecodeMultiByte(CP_ACP, bytes, std::strlen(bytes), true, out)) return std::nullopt;
  return out;
}

// The components of a subkey text, split after conversion so that a trail byte 0x5C stays
// inside its name; empty components are passed over.
std::vector<std::u16string> Split(const std::u16string& text) {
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

struct Where {
  int root = -1;
  std::vector<std::u16string> path;  // folded
  std::vector<std::u16string> names;  // as written, for newly made keys
};

std::optional<Where> Locate(HKEY key, const char* subkey, LONG& error) {
  Where w;
  auto id = reinterpret_cast<std::uintptr_t>(key);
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
    w.names = w.path;
  }
  auto text = Decode(subkey);
  if (!text) {
    error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  for (const std::u16string& part : Split(*text)) {
    w.path.push_back(Fold(part));
    w.names.push_back(part);
  }
  return w;
}

Key* Walk(const Where& w, bool create, bool* made = nullptr) {
  Key* k = &R().roots[w.root];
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

std::string PathText(const Where& w) {
  std::string out = kRootNames[w.root];
  Key* k = &R().roots[w.root];
  for (const std::u16string& part : w.path) {
    auto it = k->children.find(part);
    if (it == k->children.end()) break;
    k = it->second.get();
    out += "\\" + k->name;
  }
  return out;
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string ValueText(const Value& v) {
  if (v.type == REG_DWORD && v.bytes.size() == 4) {
    std::uint32_t n;
    std::memcpy(&n, v.bytes.data(), 4);
    return std::to_string(n);
  }
  if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
    std::string bytes = v.bytes.substr(0, v.bytes.find('\0'));
    std::u16string wide;
    DecodeMultiByte(CP_ACP, bytes.data(), bytes.size(), false, wide);
    return Utf16ToUtf8String(wide);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : v.bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

const char* TypeName(DWORD type) {
  switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    default: return "REG_NONE";
  }
}

void WriteKey(std::ostream& out, const Key& k, const std::string& indent) {
  out << "{";
  bool first = true;
  auto comma = [&] {
    out << (first ? "\n" : ",\n");
    first = false;
  };
  if (!k.values.empty()) {
    comma();
    out << indent << "  \"@values\": {";
    bool firstValue = true;
    for (const auto& [folded, v] : k.values) {
      out << (firstValue ? "\n" : ",\n") << indent << "    " << JsonText(v.name) << ": {\"type\": \""
          << TypeName(v.type) << "\", \"data\": " << (v.type == REG_DWORD ? ValueText(v) : JsonText(ValueText(v)))
          << "}";
      firstValue = false;
    }
    out << "\n" << indent << "  }";
  }
  for (const auto& [folded, child] : k.children) {
    comma();
    out << indent << "  " << JsonText(child->name) << ": ";
    WriteKey(out, *child, indent + "  ");
  }
  out << (first ? "}" : "\n" + indent + "}");
}

void Save() {
  std::ofstream out(Root() / "registry.json", std::ios::binary | std::ios::trunc);
  out << "{";
  for (int i = 0; i < 4; ++i) {
    out << (i == 0 ? "\n" : ",\n") << "  " << JsonText(kRootNames[i]) << ": ";
    WriteKey(out, R().roots[i], "  ");
  }
  out << "\n}\n";
}

HKEY NewHandle(const Where& w) {
  std::uintptr_t id = R().next;
  R().next += 4;
  R().open[id] = {w.root, w.path};
  return reinterpret_cast<HKEY>(id);
}

Key* OpenedKey(HKEY key, LONG& error) {
  auto w = Locate(key, nullptr, error);
  if (!w) return nullptr;
  Key* k = Walk(*w, false);
  if (k == nullptr) error = ERROR_KEY_DELETED;
  return k;
}

}  // namespace

void ResetRegistry() { R() = RegistryState{}; }

}  // namespace win::detail

namespace win {

std::optional<WinScript::RegistryValue> WinScript::Registry(const std::string& keyUtf8, const std::string& nameUtf8) {
  using namespace detail;
  std::u16string path = Utf8ToUtf16String(keyUtf8);
  std::vector<std::u16string> parts = Split(path);
  if (parts.empty()) return std::nullopt;
  Where w;
  for (int i = 0; i < 4; ++i)
    if (Fold(parts[0]) == Utf8ToUtf16String(kRootNames[i])) w.root = i;
  if (w.root < 0) return std::nullopt;
  for (std::size_t i = 1; i < parts.size(); ++i) w.path.push_back(Fold(parts[i]));
  Key* k = Walk(w, false);
  if (k == nullptr) return std::nullopt;
  if (nameUtf8 == "*") return RegistryValue{REG_NONE, {}};  // the key alone
  auto it = k->values.find(Fold(Utf8ToUtf16String(nameUtf8)));
  if (it == k->values.end()) return std::nullopt;
  return RegistryValue{it->second.type, it->second.bytes};
}

std::filesystem::path WinScript::RegistryFile() { return detail::Root() / "registry.json"; }

std::size_t WinScript::OpenRegistryKeyCount() { return detail::R().open.size(); }

}  // namespace win

using namespace win::detail;

extern "C" {

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  LONG error = ERROR_SUCCESS;
  auto w = Locate(key, subkey, error);
  if (!w) return error;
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
  if (w->path.empty() && reinterpret_cast<std::uintptr_t>(key) >= 0x80000000u &&
      reinterpret_cast<std::uintptr_t>(key) <= 0x80000003u) {
    *result = key;  // a root opens as itself
    if (disposition != nullptr) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  bool made = false;
  Walk(*w, true, &made);
  if (made) {
    LogChange("reg create " + PathText(*w));
    Save();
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
  if (!k->children.empty()) return ERROR_ACCESS_DENIED;
  std::string text = PathText(*w);
  Where parent = *w;
  parent.path.pop_back();
  Walk(parent, false)->children.erase(w->path.back());
  LogChange("reg delete " + text);
  Save();
  return ERROR_SUCCESS;
}

LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  LONG error = ERROR_SUCCESS;
  Key* k = OpenedKey(key, error);
  if (k == nullptr) return error;
  auto decoded = Decode(name);
  if (!decoded) return ERROR_INVALID_PARAMETER;
  if (data == nullptr && size > 0) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  Value v;
  v.name = Utf16ToUtf8String(*decoded);
  v.type = type;
  v.bytes.assign(reinterpret_cast<const char*>(data), size);
  k->values[Fold(*decoded)] = v;
  auto w = Locate(key, nullptr, error);
  LogChange("reg set " + PathText(*w) + " [" + v.name + "] " + TypeName(type) + " " + ValueText(v));
  Save();
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  LONG error = ERROR_SUCCESS;
  Key* k = OpenedKey(key, error);
  if (k == nullptr) return error;
  auto decoded = Decode(name);
  if (!decoded) return ERROR_INVALID_PARAMETER;
  auto it = k->values.find(Fold(*decoded));
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& v = it->second;
  if (type != nullptr) *type = v.type;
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
  if (k->values.erase(Fold(*decoded)) == 0) return ERROR_FILE_NOT_FOUND;
  auto w = Locate(key, nullptr, error);
  LogChange("reg delete " + PathText(*w) + " [" + Utf16ToUtf8String(*decoded) + "]");
  Save();
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
  auto id = reinterpret_cast<std::uintptr_t>(key);
  if (id >= 0x80000000u && id <= 0x80000003u) return ERROR_SUCCESS;
  return R().open.erase(id) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // extern "C"
