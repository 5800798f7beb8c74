// File commands: folders, copies (with LZ expansion and the plug-ins folder rule), moves,
// merges, attributes and shortcuts. A written file keeps its source's times.

#include "installer/commands/FileCommands.h"

#include <windows.h>
#include <lzexpand.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "installer/commands/CommandWords.h"
#include "installer/commands/ErrorWords.h"
#include "installer/commands/Executor.h"
#include "installer/commands/FileBeside.h"
#include "installer/commands/RunNotes.h"
#include "installer/Paths.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/commands/Wildcards.h"

namespace cairnset {
namespace {

constexpr int kTreeRounds = 32;

struct Times {
  FILETIME creation{}, access{}, write{};
  bool known = false;
};

// Calls visit for every entry of the listing but "." and "..".
void ForEach(const std::string& pattern, const std::function<void(const WIN32_FIND_DATAA&)>& visit) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
    visit(data);
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

bool IsFolder(const WIN32_FIND_DATAA& d) { return (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool IsLink(const WIN32_FIND_DATAA& d) { return (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool FolderExists(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the entry the path names is itself a link (asked of its folder's listing, which
// names a link without going through it). The path is resolved first: "X\\", "X\." and "X/"
// name the entry X as much as "X" does.
bool NamesLink(const char* path) {
  const std::string entry = FullPath(path);
  if (NameOf(entry).empty() || entry.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAA d;
  HANDLE find = FindFirstFileA(entry.c_str(), &d);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return IsLink(d);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

Times TimesOf(const char* path) {
  Times t;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return t;
  t.known = GetFileTime(file, &t.creation, &t.access, &t.write) != FALSE;
  CloseHandle(file);
  return t;
}

void GiveTimes(const char* path, const Times& t) {
  if (!t.known) return;
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFileTime(file, &t.creation, &t.access, &t.write);
  CloseHandle(file);
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A localised host keeps its plug-ins in a folder of another name, recognised by the host
// folders it holds.
std::string PlugInsFolder(const std::string& destination) {
  static const char kEnding[] = "\\Plug-ins\\";
  const std::size_t ending = sizeof kEnding - 1;
  if (destination.find("Illustrator") == std::string::npos || destination.size() <= 10 ||
      destination.size() < ending || destination.compare(destination.size() - ending, ending, kEnding) != 0)
    return destination;
  // The ending's first backslash is no second half of a character ("表Plug-ins" is a name).
  const std::string_view folder = std::string_view(destination).substr(0, destination.size() - 1);
  if (LastBackslash(folder, Reading::kSystem) != destination.size() - ending) return destination;
  const std::string host = destination.substr(0, destination.size() - ending);
  std::string chosen;
  ForEach(host + "\\*", [&](const WIN32_FIND_DATAA& d) {
    if (!chosen.empty() || !IsFolder(d) || IsLink(d) || d.cFileName[0] == '.') return;
    int illustrator = 0, photoshop = 0;
    ForEach(host + "\\" + d.cFileName + "\\*", [&](const WIN32_FIND_DATAA& inner) {
      if (!IsFolder(inner) || inner.cFileName[0] == '.') return;
      if (StartsWith(inner.cFileName, "Illustrator")) ++illustrator;
      if (StartsWith(inner.cFileName, "Photoshop")) ++photoshop;
    });
    if (illustrator >= 2 && photoshop >= 3) chosen = host + "\\" + d.cFileName + "\\";
  });
  return chosen.empty() ? destination : chosen;
}

// The destination's last component becomes the name the packed source records, when it
// stands for the source's own 8.3 name.
std::string ExpandedDestination(const std::string& destination, const std::string& source) {
  std::string last = NameOf(destination), sourceName = NameOf(source);
  std::size_t dot = last.find('.');
  if (!SameName(last, sourceName) || last.size() > 12 || dot == std::string::npos || dot < 1 || dot > 8)
    return destination;
  char recorded[MAX_PATH + 16] = {};
  std::string src = source;
  if (src.size() >= MAX_PATH || GetExpandedNameA(src.data(), recorded) != 1) return destination;
  std::string recordedName = NameOf(recorded);
  if (SameName(recordedName, sourceName)) return destination;
  return FolderOf(destination) + recordedName;
}

// The expanded source goes into a file beside the destination, which takes its place when whole.
// On failure, error is the system's error of the step that failed.
bool Expand(const std::string& source, const std::string& destination, DWORD& error) {
  OFSTRUCT info;
  std::string src = source;
  INT in = LZOpenFileA(src.data(), &info, OF_READ);
  if (in < 0) {
    error = GetLastError();
    return false;
  }
  FileBeside expanded(destination);
  std::string dst = expanded.Path();
  INT out = dst.empty() ? -1 : LZOpenFileA(dst.data(), &info, OF_CREATE);
  bool ok = out >= 0 && LZCopy(in, out) >= 0;
  if (!ok) error = GetLastError();
  LZClose(in);
  if (out >= 0) LZClose(out);
  if (ok && !expanded.Replace()) {
    error = GetLastError();
    ok = false;
  }
  return ok;
}

// A copy that fails leaves what stood at the destination, its attributes too; error is then
// the system's.
bool CopyOne(const std::string& source, const std::string& destination, bool expand, DWORD& error) {
  Times t = TimesOf(source.c_str());
  // An agreed overwrite must not fail on a read-only or hidden file.
  const DWORD old = GetFileAttributesA(destination.c_str());
  if (old != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
  bool ok = true;
  if (expand) {
    ok = Expand(source, destination, error);
  } else if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
    error = GetLastError();
    ok = false;
  }
  if (!ok) {
    if (old != INVALID_FILE_ATTRIBUTES && old != FILE_ATTRIBUTE_NORMAL) SetFileAttributesA(destination.c_str(), old);
    return false;
  }
  SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
  GiveTimes(destination.c_str(), t);
  return true;
}

// A pattern may match nothing, and the command is done; a file named without a wildcard that
// is not there leaves the installation without it.
void NoteNoSourceFile(const char* pattern, bool folderFound = false) {
  if (NameOf(pattern).find('*') != std::string::npos)
    NoteSkipped(std::string("no file matches ") + pattern);
  else if (folderFound)
    NoteFailed(std::string(pattern) + " is a folder, not a file");
  else
    NoteFailed(std::string("there is no file ") + pattern);
}

// Shows the step in the status line and asks before writing over: 1 or 4 to write, 5 to skip,
// 3 to stop.
int AnnounceAndConfirm(int statusKey, const std::string& source, const std::string& target) {
  SetStatus(statusKey, {source.c_str(), target.c_str()});
  RedrawStatus();
  return ConfirmOverwrite(target.c_str(), source.c_str(), true);
}

// What a tree removal left, in its last round: the first entry that stayed, why, and how many
// stayed of themselves (a folder that stays only for what it holds is not counted).
struct Stayed {
  std::string path, why;
  int count = 0;
  void Add(const std::string& entry, const std::string& cause) {
    if (count++ > 0) return;
    path = entry;
    why = cause;
  }
};

// REMOVE, and the inner step of XREMOVE (recursive), which tells what stayed into stayed.
void RemoveEntries(const char* pattern, bool recursive, Stayed* stayed) {
  const std::string folder = FolderOf(pattern);
  ForEach(pattern, [&](const WIN32_FIND_DATAA& d) {
    const std::string path = folder + d.cFileName;
    if (IsFolder(d) || IsLink(d)) {
      if (!recursive) return;
      if (d.cFileName[0] == '.') {
        if (stayed != nullptr) stayed->Add(path, "a folder whose name begins with a dot is never entered");
        return;
      }
      const int before = stayed != nullptr ? stayed->count : 0;
      // A link is removed by itself; what it points to is never entered.
      if (!IsLink(d)) RemoveEntries((path + "\\*.*").c_str(), true, stayed);
      if (!RemoveDirectoryA(path.c_str()) && stayed != nullptr) {
        const DWORD error = GetLastError();
        if (error != ERROR_DIR_NOT_EMPTY || stayed->count == before) stayed->Add(path, ErrorInWords(error));
      }
      return;
    }
    if (!recursive && !MatchWildcard(pattern, path.c_str())) return;
    SetStatus(1023, {path.c_str()});
    RedrawStatus();
    if (DeleteFileA(path.c_str())) return;
    // A tree removal tries again, and tells what it could not remove at the end.
    if (!recursive) NoteFailed(path + " could not be removed");
    else if (stayed != nullptr) stayed->Add(path, ErrorInWords(GetLastError()));
  });
}

}  // namespace

int MakeDirectory(const char* folder) {
  if (FolderExists(folder)) return 1;
  for (;;) {
    if (CreateDirectoryA(folder, nullptr)) return 1;
    int answer = ShowSetupBox(MessageOf(1007, {folder}), 0x42);
    if (answer == IDRETRY) continue;
    if (answer == IDIGNORE) {
      NoteFailed(std::string("the folder ") + folder + " could not be made");
      return 5;
    }
    // Abort, and Escape with it: the question whether to stop.
    if (ConfirmAbort()) return 3;
  }
}

void RemoveEmptyDirectory(const char* folder) { RemoveDirectoryA(folder); }

void RemoveFiles(const char* pattern, bool recursive) { RemoveEntries(pattern, recursive, nullptr); }

void RemoveTree(const char* folder) {
  if (folder == nullptr || folder[0] == 0) return;
  const std::string full = FullPath(folder);
  if (FolderOf(full) == full) {  // a drive's or a network share's root, or no path
    NoteSkipped("a drive's root is never removed");
    return;
  }
  char windows[kTextSize] = {}, system[kTextSize] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  GetSystemDirectoryA(system, sizeof system);
  if (SameName(full, FullPath(windows)) || SameName(full, FullPath(system))) {
    NoteSkipped("the Windows and system folders are never removed");
    return;
  }
  if (NamesLink(folder)) {
    // A link named here goes by itself, as one met inside the tree does: what it points to stays.
    if (!RemoveDirectoryA(full.c_str())) NoteFailed("the link " + full + " could not be removed");
    return;
  }
  if (!FolderExists(folder)) return;
  const std::string pattern = WithBackslash(folder) + "*.*";
  Stayed stayed;
  DWORD error = 0;
  for (int round = 0; round < kTreeRounds; ++round) {
    stayed = Stayed();
    RemoveEntries(pattern.c_str(), true, &stayed);
    if (RemoveDirectoryA(folder)) return;
    error = GetLastError();
  }
  // Name what stayed (a read-only file, as a rule) and why, or else why the emptied folder stays.
  if (stayed.count == 0) {
    NoteFailed(WithCause(std::string("the folder ") + folder + " could not be removed", error));
    return;
  }
  std::string why = std::string("the folder ") + folder + " could not be removed whole: " + stayed.path + " stays";
  if (!stayed.why.empty()) why += " (" + stayed.why + ")";
  if (stayed.count > 1) why += ", and " + std::to_string(stayed.count - 1) + " more";
  NoteFailed(why);
}

int CopyFiles(const char* destinationSpec, const char* sourcePattern, bool expand, bool recursive) {
  const std::string destination = PlugInsFolder(destinationSpec);
  const std::string sourceFolder = FolderOf(sourcePattern), destinationFolder = FolderOf(destination);
  int result = 1;
  bool fileFound = false, folderFound = false;
  WIN32_FIND_DATAA d;
  HANDLE find = FindFirstFileA(sourcePattern, &d);
  if (find == INVALID_HANDLE_VALUE) {
    NoteNoSourceFile(sourcePattern);
    return 1;
  }
  do {
    const std::string name = d.cFileName;
    if (name == "." || name == "..") continue;
    if (IsFolder(d) || IsLink(d)) {
      folderFound = true;
      // Tree copies never go through a link.
      if (!recursive || name[0] == '.' || IsLink(d)) continue;
      const std::string folder = destinationFolder + name;
      int made = MakeDirectory(folder.c_str());
      if (made == 3) {
        result = 3;
        break;
      }
      if (made != 1) continue;  // Ignore: this folder is left out
      int inner = CopyFiles((folder + "\\*.*").c_str(), (sourceFolder + name + "\\*.*").c_str(), expand, true);
      if (inner == 3) {
        result = 3;
        break;
      }
      continue;
    }
    const std::string source = sourceFolder + name;
    // A tree copy takes every file; its "*.*" would leave out names without a dot.
    if (!recursive && !MatchWildcard(sourcePattern, source.c_str())) continue;
    fileFound = true;
    std::string target = recursive ? destinationFolder + name : ApplyWildcardName(destination.c_str(), name.c_str());
    if (expand) target = ExpandedDestination(target, source);
    int answer = AnnounceAndConfirm(1004, source, target);
    if (answer == 3) {
      result = 3;
      break;
    }
    result = answer;
    if (answer == 5) continue;
    if (DWORD error = 0; !CopyOne(source, target, expand, error))
      NoteFailed(WithCause("copying " + source + " to " + target + " failed", error));
  } while (FindNextFileA(find, &d));
  FindClose(find);
  if (!recursive && !fileFound && result != 3) NoteNoSourceFile(sourcePattern, folderFound);
  return result;
}

int CopyTree(const char* destination, const char* source, bool expand) {
  if (NamesLink(source)) {
    NoteSkipped(std::string("the folder ") + source + " is a link: tree copies never go through links");
    return 1;
  }
  if (!FolderExists(source)) {
    NoteFailed(std::string("there is no folder ") + source);
    return 1;
  }
  // A copy into its own tree would copy its output again, folder in folder, to the path limit.
  const std::string from = FullPath(source), to = FullPath(destination);
  if (LiesWithin(to, from)) {
    NoteFailed(LiesWithin(from, to) ? std::string("the destination ") + destination + " is the source " + source +
                                          " itself: a tree is never copied onto itself"
                                    : std::string("the destination ") + destination + " lies inside the source " +
                                          source + ": a tree is never copied into itself");
    return 1;
  }
  if (!FolderExists(destination)) {
    int made = MakeDirectory(destination);
    if (made != 1) return made;
  }
  return CopyFiles((WithBackslash(destination) + "*.*").c_str(), (WithBackslash(source) + "*.*").c_str(), expand,
                   true);
}

int MoveFiles(const char* destinationSpec, const char* sourcePattern) {
  const std::string folder = FolderOf(sourcePattern);
  int result = 1;
  WIN32_FIND_DATAA d;
  HANDLE find = FindFirstFileA(sourcePattern, &d);
  if (find == INVALID_HANDLE_VALUE) {
    NoteNoSourceFile(sourcePattern);
    return 1;
  }
  do {
    const std::string name = d.cFileName;
    if ((IsFolder(d) || IsLink(d)) && name[0] == '.') continue;
    const std::string source = folder + name;
    if (!MatchWildcard(sourcePattern, source.c_str())) continue;
    const std::string target = ApplyWildcardName(destinationSpec, name.c_str());
    int answer = AnnounceAndConfirm(1039, source, target);
    if (answer == 3) {
      result = 3;
      break;
    }
    result = answer;
    if (answer == 5 || source == target) continue;
    Times t = TimesOf(source.c_str());
    // The old destination steps aside ("NAME.$MV", or a shorter name where that would pass the
    // length limit) and comes back when the move fails.
    std::string aside;
    DWORD error = 0;
    const DWORD old = GetFileAttributesA(target.c_str());
    const bool oldFile = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY);
    if (oldFile) {
      SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
      aside = MakeBeside(
          target, [&target](unsigned) { return target + ".$MV"; }, 1,
          [&target](const std::string& path) { return MoveFileA(target.c_str(), path.c_str()) != FALSE; });
      // A destination that could not step aside (held by another program) is why the move fails.
      if (aside.empty()) error = GetLastError();
    }
    if (MoveFileA(source.c_str(), target.c_str())) {
      if (!aside.empty()) DeleteFileA(aside.c_str());
      GiveTimes(target.c_str(), t);
      continue;
    }
    if (error == 0) error = GetLastError();
    NoteFailed(WithCause("moving " + source + " to " + target + " failed", error));
    if (!aside.empty()) MoveFileA(aside.c_str(), target.c_str());
    if (oldFile) SetFileAttributesA(target.c_str(), old);
  } while (FindNextFileA(find, &d));
  FindClose(find);
  return result;
}

// The bytes of in appended to out; false when a read or a write failed or fell short.
bool AppendAll(HANDLE in, HANDLE out) {
  char block[2048];
  for (;;) {
    DWORD got = 0, written = 0;
    if (!ReadFile(in, block, sizeof block, &got, nullptr)) return false;
    if (got == 0) return true;
    if (!WriteFile(out, block, got, &written, nullptr) || written != got) return false;
  }
}

void MergeFiles(const char* destination, const std::vector<std::string>& sources) {
  if (sources.empty()) return;
  if (ConfirmOverwrite(destination, sources[0].c_str(), false) == 3) return;
  const std::string unread = std::string("no source could be read: ") + destination + " stays as it was";
  // Without a source to read, the old destination stays.
  bool any = false;
  for (const std::string& s : sources) {
    DWORD a = GetFileAttributesA(s.c_str());
    any = any || (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY));
  }
  if (!any) {
    NoteFailed(unread);
    return;
  }
  // The sources go into a new file beside the destination, which takes its place only when
  // all of them are in it; only then are they deleted.
  FileBeside merged(destination);
  DWORD error = merged.Path().empty() ? GetLastError() : 0;
  HANDLE out = merged.Path().empty() ? INVALID_HANDLE_VALUE
                                     : CreateFileA(merged.Path().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  bool whole = out != INVALID_HANDLE_VALUE;
  if (!whole && error == 0) error = GetLastError();
  Times t;
  std::vector<std::string> read;
  for (std::size_t i = 0; whole && i < sources.size(); ++i) {
    const char* source = sources[i].c_str();
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
      NoteFailed(WithCause(std::string("appending ") + source + " to " + destination + " failed", GetLastError()));
      continue;
    }
    if (!t.known) t = TimesOf(source);
    whole = AppendAll(in, out);
    if (!whole) error = GetLastError();
    CloseHandle(in);
    read.push_back(sources[i]);
  }
  if (out != INVALID_HANDLE_VALUE && !CloseHandle(out) && whole) {
    whole = false;
    error = GetLastError();
  }
  // Sources that were there but could not be opened (held by another program) leave nothing
  // to merge: the old destination stays, not an empty file in its place.
  if (whole && read.empty()) {
    NoteFailed(unread);
    return;
  }
  if (!whole || !merged.Replace()) {
    if (whole) error = GetLastError();
    const std::string cause = ErrorInWords(error);
    NoteFailed(std::string("merging into ") + destination + " failed: " + (cause.empty() ? "" : cause + "; ") +
               "it and its sources stay as they were");
    return;
  }
  GiveTimes(destination, t);
  // A source that names the destination is the merged file now.
  const std::string full = FullPath(destination);
  for (const std::string& s : read)
    if (!SameName(FullPath(s.c_str()), full)) DeleteFileA(s.c_str());
}

void ApplyAttributes(const char* pattern, const char* words) {
  const DWORD set = AttributesOfWords(words);
  const std::string folder = FolderOf(pattern);
  ForEach(pattern, [&](const WIN32_FIND_DATAA& d) {
    if (IsFolder(d) || IsLink(d)) return;
    const std::string path = folder + d.cFileName;
    if (!MatchWildcard(pattern, path.c_str())) return;
    SetStatus(1016, {path.c_str()});
    RedrawStatus();
    if (!SetFileAttributesA(path.c_str(), set)) NoteFailed("the attributes of " + path + " could not be set");
  });
}

void CreateShortcut(const char* shortcut, const char* target) {
  if (!Exists(target)) {
    NoteSkipped(std::string("no shortcut made: its target ") + target + " does not exist");
    return;
  }
  DeleteFileA(shortcut);
  CoInitialize(nullptr);
  bool saved = false;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->SetPath(target)) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      WCHAR wide[MAX_PATH] = {};
      saved = MultiByteToWideChar(CP_ACP, 0, shortcut, -1, wide, MAX_PATH) > 0 && SUCCEEDED(file->Save(wide, TRUE));
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  if (!saved) NoteFailed(std::string("the shortcut ") + shortcut + " could not be made");
}

int CompareFileTimes(const char* destination, const char* source) {
  auto local = [](const char* path) {
    SYSTEMTIME st{};
    Times t = TimesOf(path);
    FILETIME l{};
    FileTimeToLocalFileTime(&t.write, &l);
    FileTimeToSystemTime(&l, &st);
    return st;
  };
  SYSTEMTIME d = local(destination), s = local(source);
  const int dv[] = {d.wYear, d.wMonth, d.wDay, d.wHour, d.wMinute, d.wSecond};
  const int sv[] = {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
  for (int i = 0; i < 6; ++i) {
    if (sv[i] < dv[i]) return 1;
    if (sv[i] > dv[i]) return -1;
  }
  return 0;
}

}  // namespace cairnset
