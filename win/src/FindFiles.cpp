// Folder listings: FindFirstFileA, FindNextFileA, FindClose. A listing is taken whole when it
// starts, sorted as the tests expect of the real system: "." and ".." first, then the names in
// upper-case order.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "FileMeta.h"
#include "Sandbox.h"

namespace win::detail {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string Folded(const std::u16string& s) {
  std::u16string out = s;
  for (char16_t& c : out) c = FoldCase(c);
  return out;
}

// "*" any run, "?" one character; both texts already folded.
bool Wild(const char16_t* p, const char16_t* n) {
  // When a character does not match after a '*', the match backs up. The pattern restarts just
  // past the last star (star), and the name restarts one character later than the last try
  // (resume). Example: "a*c" against "abxc". The star first takes nothing, then "b", then "bx",
  // and finally the 'c' matches.
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*n != 0) {
    if (*p == u'?' || (*p != u'*' && *p == *n)) {
      ++p;
      ++n;
    } else if (*p == u'*') {
      star = p++;
      resume = n;
    } else if (star != nullptr) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == u'*') ++p;
  // Any stars left over can match an empty rest of the name, so "ab*" matches "ab".
  return *p == 0;
}

// If the plain match fails, a trailing ".*" is dropped and the rest is tried alone. Example: "*.*"
// against "readme" fails, because the name has no dot, but "*" then matches it.
bool NameMatches(const std::u16string& pattern, const std::u16string& name) {
  if (Wild(pattern.c_str(), name.c_str())) return true;
  // A final ".*" stands for any extension, none included ("*.*" lists every name).
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u".*") == 0 &&
      Wild(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str()))
    return true;
  return false;
}

// Returns false so that the caller skips the entry. This happens when the encoded name plus its
// terminator does not fit cFileName, or when the host path has no attributes.
bool Fill(const std::filesystem::path& host, const std::string& utf8Name, WIN32_FIND_DATAA& data) {
  data = WIN32_FIND_DATAA{};
  std::string bytes;
  EncodeMultiByte(CP_ACP, Utf8ToUtf16String(utf8Name), bytes);
  // The test is >= because the terminating zero also needs a byte.
  if (bytes.size() >= sizeof data.cFileName) return false;
  std::memcpy(data.cFileName, bytes.c_str(), bytes.size() + 1);
  data.dwFileAttributes = AttributesOf(host);
  if (data.dwFileAttributes == INVALID_FILE_ATTRIBUTES) return false;
  // Every reparse point is reported with the mount-point tag.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) data.dwReserved0 = IO_REPARSE_TAG_MOUNT_POINT;
  struct stat st;
  // Only plain files get a size. Folders and reparse points keep zero. lstat reads a link's own
  // size, not its target's.
  if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
      ::lstat(host.c_str(), &st) == 0) {
    auto size = static_cast<std::uint64_t>(st.st_size);
    // The 64-bit size is split into low and high 32-bit halves.
    data.nFileSizeLow = static_cast<DWORD>(size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  }
  FileMeta m = TimesOf(host);
  data.ftCreationTime = ToFileTime(m.creation);
  data.ftLastAccessTime = ToFileTime(m.access);
  data.ftLastWriteTime = ToFileTime(m.write);
  return true;
}

// Gathers the whole listing at once and returns a new handle id, or 0 after setting the error
// code. The caller maps 0 to INVALID_HANDLE_VALUE.
std::uintptr_t StartListing(const char* patternBytes, WIN32_FIND_DATAA* first) {
  if (patternBytes == nullptr || first == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string pattern;
  if (!DecodeMultiByte(CP_ACP, patternBytes, std::strlen(patternBytes), true, pattern)) {
    SetError(ERROR_INVALID_NAME);
    return 0;
  }
  // Splits at the last slash or backslash. Example: "dir\\*.txt" gives folder "dir\\" and name
  // "*.txt".
  std::size_t cut = pattern.size();
  while (cut > 0 && !IsSeparator(pattern[cut - 1])) --cut;
  std::u16string folder = pattern.substr(0, cut), name = pattern.substr(cut);
  // A drive prefix with no separator, as in "C:*.txt", is treated as the folder "C:".
  if (folder.empty() && name.size() >= 2 && name[1] == u':') {  // "C:*.txt"
    folder = name.substr(0, 2);
    name = name.substr(2);
  }
  // A pattern that ends in a separator has nothing to match.
  if (name.empty()) {
    SetError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // With no folder part, the listing is taken of the current directory.
  std::string folderUtf8 = folder.empty() ? GetState().currentDirectory : Utf16ToUtf8String(folder);
  // A bare "C:" becomes "C:." so that it resolves as a folder path.
  if (folder.size() == 2 && folder[1] == u':') folderUtf8 += ".";
  auto resolved = ResolveUtf8Path(folderUtf8);
  if (!resolved) return 0;
  if (!resolved->exists || !resolved->isDirectory || resolved->blocked) {
    SetError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  // The pattern is folded once here. Each name is folded as it is read, so the comparison ignores
  // case.
  const std::u16string wanted = Folded(name);
  struct Found {
    std::u16string key;
    std::string name;
  };
  std::vector<Found> found;
  // "." and ".." are listed only when the folder's parent is not Root(). Their empty keys are kept
  // ahead of the sorted part, because the sort starts after them.
  if (resolved->host.parent_path() != Root())
    for (const char* dots : {".", ".."})
      if (NameMatches(wanted, Utf8ToUtf16String(dots))) found.push_back({u"", dots});
  std::size_t dotted = found.size();
  if (DIR* d = ::opendir(resolved->host.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      // The dot entries readdir returns are skipped, since they were added above when wanted.
      if (n == "." || n == "..") continue;
      std::u16string key = Folded(Utf8ToUtf16String(n));
      if (NameMatches(wanted, key)) found.push_back({key, n});
    }
    ::closedir(d);
  }
  // Names are sorted by folded key. Ties fall back to the raw UTF-8 name, so "a" and "A" always
  // come out in the same order.
  std::sort(found.begin() + static_cast<std::ptrdiff_t>(dotted), found.end(),
            [](const Found& a, const Found& b) { return a.key < b.key || (a.key == b.key && a.name < b.name); });
  FindListing listing;
  for (const Found& f : found) {
    WIN32_FIND_DATAA data;
    // "." stands for the folder itself and ".." for its parent.
    std::filesystem::path host = f.name == "." ? resolved->host
                                 : f.name == ".." ? resolved->host.parent_path()
                                                  : resolved->host / f.name;
    // An entry Fill rejects is dropped silently, for example a name too long for cFileName.
    if (!Fill(host, f.name, data)) continue;
    if (f.name == "." || f.name == "..") std::strcpy(data.cFileName, f.name.c_str());
    listing.entries.push_back(data);
  }
  // If every candidate failed to match or to fill, the result is ERROR_FILE_NOT_FOUND.
  if (listing.entries.empty()) {
    SetError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  *first = listing.entries[0];
  // Entry 0 has already been handed back, so FindNextFileA starts at 1.
  listing.next = 1;
  State& state = GetState();
  // Ids step by 4, so each listing gets its own key in state.finds.
  std::uintptr_t id = state.nextHandle;
  state.nextHandle += 4;
  state.finds[id] = std::move(listing);
  SetError(ERROR_SUCCESS);
  return id;
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  std::uintptr_t id = StartListing(pattern, data);
  return id == 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(id);
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  auto& finds = GetState().finds;
  auto it = finds.find(reinterpret_cast<std::uintptr_t>(find));
  // A null output buffer is also reported as ERROR_INVALID_HANDLE.
  if (it == finds.end() || data == nullptr) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  FindListing& listing = it->second;
  // An exhausted listing stays open until FindClose.
  if (listing.next >= listing.entries.size()) {
    SetError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = listing.entries[listing.next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
  // erase returns the number of entries removed, so closing the same handle twice fails the second
  // time.
  if (GetState().finds.erase(reinterpret_cast<std::uintptr_t>(find)) == 0) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
