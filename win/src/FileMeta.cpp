// The layer's table of attributes and times.

#include "FileMeta.h"

#include <sys/stat.h>

#include <vector>

#include "Sandbox.h"

namespace win::detail {
namespace {

// The attributes kept in the table. Read-only goes to the file mode, and directory and
// reparse-point come from lstat.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;

// "/a/b" is below "/a", but "/ab" and "/a" itself are not.
bool IsBelow(const std::string& key, const std::string& folder) {
  return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == '/';
}

}  // namespace

// Milliseconds become 100 ns ticks, so 1500 ms past the start gives kClockStart + 15,000,000.
std::uint64_t Now() { return kClockStart + static_cast<std::uint64_t>(GetTickCount()) * 10000ull; }

DWORD AttributesOf(const std::filesystem::path& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  // A link reports reparse-point, plus directory when its target is a folder, and ignores the
  // table.
  if (S_ISLNK(st.st_mode)) {
    struct stat target;
    bool folder = ::stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
    return FILE_ATTRIBUTE_REPARSE_POINT | (folder ? FILE_ATTRIBUTE_DIRECTORY : 0);
  }
  auto& meta = GetState().meta;
  auto it = meta.find(host.string());
  // A file with no table entry counts as archive. A folder never shows archive, and a file whose
  // entry holds 0 reports FILE_ATTRIBUTE_NORMAL.
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                     : it != meta.end()  ? it->second.attributes & kKeptAttributes
                                         : FILE_ATTRIBUTE_ARCHIVE;
  if (S_ISDIR(st.st_mode) && it != meta.end()) attributes |= it->second.attributes & kKeptAttributes & ~FILE_ATTRIBUTE_ARCHIVE;
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

void SetAttributesOf(const std::filesystem::path& host, DWORD attributes) {
  // Bits outside kKeptAttributes and read-only are dropped.
  MetaOf(host).attributes = attributes & kKeptAttributes;
  SetReadOnlyFlag(host, (attributes & FILE_ATTRIBUTE_READONLY) != 0);
}

bool IsHidden(const std::filesystem::path& host) {
  DWORD a = AttributesOf(host);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// Only reads the table and adds no entry; a time never set reads as kClockStart.
FileMeta TimesOf(const std::filesystem::path& host) {
  auto& meta = GetState().meta;
  auto it = meta.find(host.string());
  FileMeta m = it != meta.end() ? it->second : FileMeta{};
  if (m.creation == 0) m.creation = kClockStart;
  if (m.access == 0) m.access = kClockStart;
  if (m.write == 0) m.write = kClockStart;
  return m;
}

FileMeta& MetaOf(const std::filesystem::path& host) { return GetState().meta[host.string()]; }

void StampCreated(const std::filesystem::path& host) {
  FileMeta& m = MetaOf(host);
  m.attributes = FILE_ATTRIBUTE_ARCHIVE;
  m.creation = m.access = m.write = Now();
}

void StampWritten(const std::filesystem::path& host) {
  FileMeta& m = MetaOf(host);
  m.access = m.write = Now();
  m.attributes |= FILE_ATTRIBUTE_ARCHIVE;
}

void MoveMeta(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto& meta = GetState().meta;
  const std::string f = from.string(), t = to.string();
  std::vector<std::pair<std::string, FileMeta>> moved;
  // Keys are collected first and written back after the loop. Moving "/d" to "/e" turns "/d/f"
  // into "/e/f", overwriting any entry already there.
  for (auto it = meta.begin(); it != meta.end();) {
    if (it->first == f || IsBelow(it->first, f)) {
      moved.emplace_back(t + it->first.substr(f.size()), it->second);
      it = meta.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, m] : moved) meta[key] = m;
}

void DropMeta(const std::filesystem::path& host) {
  auto& meta = GetState().meta;
  const std::string h = host.string();
  for (auto it = meta.begin(); it != meta.end();) {
    if (it->first == h || IsBelow(it->first, h))
      it = meta.erase(it);
    else
      ++it;
  }
}

FILETIME ToFileTime(std::uint64_t value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

std::uint64_t FromFileTime(const FILETIME& time) {
  return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace win::detail
