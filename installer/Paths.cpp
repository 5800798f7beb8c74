// Folder and name parts, full paths and containment, read in the system's code page.

#include "installer/Paths.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits at separator characters read in the system's code page, keeping empty parts: "\a\" gives
// "", "a", "". A double-byte character whose second byte is 0x5C stays whole.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t at = 0; at < path.size();) {
    const int step = CharBytes(path, at, Reading::kSystem);
    if (step == 1 && IsSeparator(path[at])) {
      parts.push_back(current);
      current.clear();
    } else {
      current.append(path, at, static_cast<std::size_t>(step));
    }
    at += static_cast<std::size_t>(step);
  }
  parts.push_back(current);
  return parts;
}

}  // namespace

std::string FolderOf(std::string_view path) {
  // The system reads "/" as a backslash, and "C:NAME" as NAME in drive C's working folder.
  std::size_t end = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  for (std::size_t at = 0; at < path.size(); at += static_cast<std::size_t>(CharBytes(path, at, Reading::kSystem)))
    if (IsSeparator(path[at])) end = at + 1;
  return std::string(path.substr(0, end));
}

std::string NameOf(std::string_view path) { return std::string(path.substr(FolderOf(path).size())); }

std::string WithBackslash(const std::string& folder) {
  if (folder.empty()) return folder;
  // The last character is no separator, so "A" becomes "A\"; otherwise only a bare drive "C:"
  // gains one.
  if (FolderOf(folder).size() < folder.size()) return folder + "\\";
  return folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
}

void DropLastBackslash(char* path) {
  if (EndsWithBackslash(path, Reading::kSystem)) path[std::strlen(path) - 1] = 0;
}

std::string FullPath(const char* path) {
  std::string p = path != nullptr ? path : "";
  char buffer[kTextSize] = {};
  std::string drive;
  std::vector<std::string> parts;
  // Appends names to parts: empty and "." are skipped, and ".." pops but never below the root.
  // Trailing dots and spaces are trimmed from a name, and a name left empty by this is dropped.
  auto add = [&](const std::string& text) {
    for (const std::string& c : Components(text)) {
      if (c.empty() || c == ".") continue;
      if (c == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      std::string name = c;
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
      if (!name.empty()) parts.push_back(name);
    }
  };
  GetCurrentDirectoryA(sizeof buffer, buffer);
  std::string current = buffer;
  if (p.size() >= 2 && p[1] == ':') {
    drive = p.substr(0, 2);
    std::string rest = p.substr(2);
    if (!rest.empty() && IsSeparator(rest[0])) {
      add(rest);
    } else {
      // A drive-relative name continues the current folder only when it is on the same drive,
      // letters compared without case: with current "D:\w", "d:x" gives "D:\w\x", while "C:x"
      // gives "C:\x".
      if (current.size() >= 2 && (current[0] & ~0x20) == (p[0] & ~0x20)) add(current.substr(2));
      add(rest);
    }
  } else if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) {
    // A network path: "\\server\share" is its root, as a drive is, and ".." never climbs above it.
    const std::vector<std::string> c = Components(p.substr(2));
    // Without both a server and a share name there is no root.
    if (c.size() < 2 || c[0].empty() || c[1].empty()) return "";
    drive = "\\\\" + c[0] + "\\" + c[1];
    for (std::size_t i = 2; i < c.size(); ++i) add(c[i]);
  } else if (!p.empty() && IsSeparator(p[0])) {
    drive = current.substr(0, 2);
    add(p);
  } else {
    // A current folder shorter than "X:" gives no full path.
    if (current.size() < 2) return "";
    drive = current.substr(0, 2);
    add(current.substr(2));
    add(p);
  }
  // Upper-cases a drive letter; a network root starts with a backslash and is left unchanged.
  if (!drive.empty() && drive[0] >= 'a' && drive[0] <= 'z') drive[0] = static_cast<char>(drive[0] - 32);
  std::string full = drive + "\\";
  for (std::size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return full;
}

bool LiesWithin(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  std::vector<std::string> inner = Components(path), outer = Components(folder);
  // Only a root's full path ends in a backslash.
  if (inner.back().empty()) inner.pop_back();
  if (outer.back().empty()) outer.pop_back();
  return outer.size() <= inner.size() &&
         std::equal(outer.begin(), outer.end(), inner.begin(),
                    [](const std::string& a, const std::string& b) { return SameName(a, b); });
}

}  // namespace cairnset
