#include "frame/PlatformPath.h"

#include <windows.h>

namespace {

// Bytes of the character at `at`: 2 for a lead byte with a byte after it, else 1.
std::size_t CharacterBytes(std::string_view path, std::size_t at) {
  return IsDBCSLeadByte(static_cast<BYTE>(path[at])) && at + 1 < path.size() ? 2 : 1;
}

}  // namespace

std::size_t FolderLength(std::string_view path) {
  std::size_t end = 0;
  for (std::size_t at = 0; at < path.size(); at += CharacterBytes(path, at)) {
    const char c = path[at];
    if (c == '\\' || c == '/' || c == ':') end = at + 1;
  }
  return end;
}

bool EndsWithBackslash(std::string_view path) {
  return !path.empty() && path.back() == '\\' && FolderLength(path) == path.size();
}

std::size_t WholeCharacterLength(std::string_view path, std::size_t limit) {
  if (path.size() <= limit) return path.size();
  std::size_t end = 0;
  while (end + CharacterBytes(path, end) <= limit) end += CharacterBytes(path, end);
  return end;
}
