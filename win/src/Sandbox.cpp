// Path rules of the sandbox: bytes are converted from the code page before the path is split,
// so a trail byte 0x5C never separates names; ".." may not climb above a drive's root; a name
// is looked up exactly, then with case ignored; symbolic links are never followed (unless a test
// asks for the real system's way).

#include "Sandbox.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace win::detail {

// Maps lowercase to uppercase for ASCII, full-width Latin, Latin-1 (except 0xF7 and 0xFF), Greek
// (except final sigma 0x3C2) and Cyrillic. The block 0x450-0x45F lies 0x50 above its capitals, so
// 0x451 becomes 0x401.
char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;  // full-width letters
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

namespace {

// Length limit in UTF-16 units, checked on the path as given and again on the full path it
// resolves to.
constexpr std::size_t kMaxPathChars = 259;

// Compares unit by unit after UTF-16 conversion and FoldCase, so names of different length in
// UTF-16 never match.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  std::u16string ua = Utf8ToUtf16String(a), ub = Utf8ToUtf16String(b);
  if (ua.size() != ub.size()) return false;
  for (std::size_t i = 0; i < ua.size(); ++i) {
    if (FoldCase(ua[i]) != FoldCase(ub[i])) return false;
  }
  return true;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsValidNameChar(char16_t c) {
  return c >= 0x20 && c != u'<' && c != u'>' && c != u':' && c != u'"' && c != u'|' &&
         c != u'?' && c != u'*';
}

// Keeps empty parts: "\a\\b" gives "", "a", "", "b". Callers skip empty parts.
std::vector<std::u16string> Split(const std::u16string& text) {
  std::vector<std::u16string> parts;
  std::u16string current;
  for (char16_t c : text) {
    if (IsSeparator(c)) {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  parts.push_back(current);
  return parts;
}

enum class Entry { kMissing, kFile, kDirectory, kLink };

// lstat reports a link as a link rather than as its target.
Entry Inspect(const std::filesystem::path& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return Entry::kMissing;
  if (S_ISLNK(st.st_mode)) return Entry::kLink;
  return S_ISDIR(st.st_mode) ? Entry::kDirectory : Entry::kFile;
}

// The entry of dir whose name equals name with case ignored (links left out).
std::optional<std::string> FindIgnoringCase(const std::filesystem::path& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string candidate = e->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (SameNameIgnoringCase(candidate, name) && Inspect(dir / candidate) != Entry::kLink) {
      found = candidate;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::optional<ResolvedPath> Resolve(const std::u16string& path, const std::string& original) {
  if (path.empty()) {
    SetError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  if (path.size() > kMaxPathChars) {
    SetError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  State& state = GetState();
  std::u16string current = Utf8ToUtf16String(state.currentDirectory);
  // Without a current folder, drive C is assumed.
  char16_t drive = current.empty() ? u'C' : current[0];
  std::vector<std::u16string> components;
  auto currentComponents = [&] {
    std::vector<std::u16string> parts;
    // For a current folder of "C:\a\b", the "C:" is dropped and the non-empty parts a and b
    // remain.
    for (auto& part : Split(current.size() > 2 ? current.substr(2) : std::u16string())) {
      if (!part.empty()) parts.push_back(part);
    }
    return parts;
  };

  std::u16string rest = path;
  if (path.size() >= 2 && path[1] == u':' &&
      ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'))) {
    // Clearing bit 0x20 upper-cases the letter: 'd' (0x64) becomes 'D' (0x44).
    char16_t asked = path[0] & ~0x20;
    rest = path.substr(2);
    // A drive other than the current one starts from its root, since components stays empty.
    if (rest.empty() || !IsSeparator(rest[0])) {
      // "X:name" is relative to the current folder when it is on drive X.
      if (asked == drive) components = currentComponents();
    }
    drive = asked;
  } else if (IsSeparator(path[0])) {
    if (path.size() > 1 && IsSeparator(path[1])) {  // network paths do not exist here
      SetError(ERROR_INVALID_NAME);
      return std::nullopt;
    }
  } else {
    components = currentComponents();
  }

  for (std::u16string part : Split(rest)) {
    if (part.empty() || part == u".") continue;
    if (part != u"..") {
      // As on Windows, a name loses its trailing dots and blanks ("A.AIP. " is "A.AIP").
      while (!part.empty() && (part.back() == u'.' || part.back() == u' ')) part.pop_back();
      if (part.empty()) continue;
    }
    if (part == u"..") {
      if (components.empty()) {
        // The refused path is recorded in the form the caller gave it.
        state.refusedPaths.push_back(original);
        SetError(ERROR_ACCESS_DENIED);
        return std::nullopt;
      }
      components.pop_back();
      continue;
    }
    for (char16_t c : part) {
      if (!IsValidNameChar(c)) {
        SetError(ERROR_INVALID_NAME);
        return std::nullopt;
      }
    }
    components.push_back(part);
  }

  ResolvedPath result;
  std::u16string full;
  full.push_back(drive);
  full += u":";
  for (const auto& part : components) full += u"\\" + part;
  // With no components, the path is the drive's root, "C:\".
  if (components.empty()) full += u"\\";
  // Checked again because the current folder's parts may have made the full path longer.
  if (full.size() > kMaxPathChars) {
    SetError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  result.windows = Utf16ToUtf8String(full);

  // Each drive letter is a host folder under Root(), created on first use.
  std::filesystem::path dir = Root() / std::string(1, static_cast<char>(drive));
  std::error_code ignored;
  std::filesystem::create_directory(dir, ignored);
  bool walking = true;  // every folder so far exists
  result.parentExists = true;
  result.exists = true;
  result.isDirectory = true;
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string name = Utf16ToUtf8String(components[i]);
    bool last = i + 1 == components.size();
    if (!walking) {
      dir /= name;
      if (last) result.exists = false; else result.parentExists = false;
      continue;
    }
    Entry entry = Inspect(dir / name);
    if (entry == Entry::kMissing) {
      // On a case-insensitive match, the host's own spelling is used for the rest of the walk.
      if (auto found = FindIgnoringCase(dir, name)) {
        name = *found;
        entry = Inspect(dir / name);
      }
    }
    if (entry == Entry::kLink && state.followLinks) {
      // As the real system does: the path goes on in what the link points to.
      struct stat st;
      entry = ::stat((dir / name).c_str(), &st) != 0 ? Entry::kMissing
              : S_ISDIR(st.st_mode)                   ? Entry::kDirectory
                                                      : Entry::kFile;
      if (last) result.isLink = true;
    }
    dir /= name;
    // A link that is not followed marks the whole path as blocked.
    if (entry == Entry::kLink) result.blocked = true;
    if (last && entry == Entry::kLink) result.isLink = true;
    if (last) {
      result.exists = entry == Entry::kFile || entry == Entry::kDirectory;
      result.isDirectory = entry == Entry::kDirectory;
    } else if (entry != Entry::kDirectory) {
      walking = false;
      result.parentExists = false;
      result.exists = false;
      result.isDirectory = false;
    }
  }
  result.host = dir;
  return result;
}

}  // namespace

std::optional<ResolvedPath> ResolvePath(const char* path) {
  if (path == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  std::u16string wide;
  if (!DecodeMultiByte(CP_ACP, path, std::strlen(path), true, wide)) {
    SetError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  // The original, now in UTF-8, goes along for recording a refused path.
  return Resolve(wide, Utf16ToUtf8String(wide));
}

std::optional<ResolvedPath> ResolveUtf8Path(const std::string& path) {
  std::u16string wide;
  if (!DecodeMultiByte(CP_UTF8, path.data(), path.size(), true, wide)) {
    SetError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  return Resolve(wide, path);
}

// Each rule whose operations and case-insensitive pattern match counts the call in seen. nth 0
// fails every matching call; otherwise only the nth one fails. The first rule that fires ends the
// search, so later rules do not count that call.
bool FileCallMustFail(unsigned op, const std::string& windowsPath) {
  for (FileFailure& failure : GetState().fileFailures) {
    if (!(failure.ops & op)) continue;
    if (::fnmatch(failure.pattern.c_str(), windowsPath.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) != 0) continue;
    ++failure.seen;
    if (failure.nth == 0 || failure.seen == failure.nth) {
      SetError(failure.error);
      return true;
    }
  }
  return false;
}

bool OnReadOnlyMedium(const ResolvedPath& p) {
  // Only paths on a drive reported as DRIVE_CDROM are refused, with access denied.
  if (p.windows.empty() || DriveTypeOf(p.windows[0]) != DRIVE_CDROM) return false;
  SetError(ERROR_ACCESS_DENIED);
  return true;
}

// Read-only means the owner's write bit is clear.
bool IsReadOnly(const std::filesystem::path& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// Setting read-only clears every write bit; clearing it restores only the owner's. Other mode bits
// are kept, and links are left unchanged.
void SetReadOnlyFlag(const std::filesystem::path& host, bool readOnly) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  ::chmod(host.c_str(), mode);
}

}  // namespace win::detail
