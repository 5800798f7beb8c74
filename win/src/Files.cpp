// File calls over the sandbox. Handles come from a counter and are never reused. What a file
// holds takes room on its drive: a write past the drive's free space fails as on a full disk.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "FileMeta.h"
#include "Sandbox.h"
#include "win/testing/WinScript.h"

namespace win::detail {
namespace {

// Unlisted errno values become ERROR_GEN_FAILURE. ELOOP is what O_NOFOLLOW gives for a link at the
// final name, so such an open reports access denied.
DWORD ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    default: return ERROR_GEN_FAILURE;
  }
}

DWORD MissingError(const ResolvedPath& p) {
  return p.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// The first character of the Windows path, or '\0' for an empty one.
char DriveLetter(const std::string& windowsPath) { return windowsPath.empty() ? '\0' : windowsPath[0]; }

// The bytes an entry holds on its drive: a file's size, the files of a folder's tree (never
// through a link), nothing for anything else.
std::uint64_t BytesOf(const std::filesystem::path& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return static_cast<std::uint64_t>(st.st_size);
  if (!S_ISDIR(st.st_mode)) return 0;
  std::uint64_t bytes = 0;
  std::error_code ec;
  // An iteration error stops the count and returns what was summed so far.
  for (std::filesystem::recursive_directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) bytes += static_cast<std::uint64_t>(st.st_size);
  return bytes;
}

std::uint64_t SizeOf(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Copies a file into a new one of a fresh name beside the target, which takes the target's
// place only when it is whole: a copy that fails half way leaves nothing of itself, and what
// stood at the target stays.
std::error_code CopyBeside(const std::filesystem::path& from, const std::filesystem::path& to) {
  // mkostemp makes a file with a unique name. Only the name is needed, so the descriptor is closed
  // at once, and overwrite_existing lets copy_file fill that placeholder.
  std::string beside = (to.parent_path() / ".copy-XXXXXX").string();
  int fd = ::mkostemp(beside.data(), O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  std::error_code ec;
  std::filesystem::copy_file(from, beside, std::filesystem::copy_options::overwrite_existing, ec);
  // rename swaps the whole copy in over the target in one step.
  if (!ec && ::rename(beside.c_str(), to.c_str()) != 0) ec = {errno, std::generic_category()};
  if (ec) ::unlink(beside.c_str());
  return ec;
}

// Opens or creates a file; returns the handle number or 0.
std::uintptr_t OpenFileHandle(const char* path, bool read, bool write, DWORD disposition,
                              DWORD attributes) {
  // Refusals come in this order: blocked path, missing folder, folder at the name, then the
  // disposition.
  auto resolved = ResolvePath(path);
  if (!resolved) return 0;
  const ResolvedPath& p = *resolved;
  if (p.blocked) {
    SetError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (!p.parentExists) {
    SetError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  if (p.exists && p.isDirectory) {
    SetError(ERROR_ACCESS_DENIED);
    return 0;
  }
  bool creating = false, truncating = false;
  switch (disposition) {
    case CREATE_NEW:
      if (p.exists) {
        SetError(ERROR_FILE_EXISTS);
        return 0;
      }
      creating = true;
      break;
    case CREATE_ALWAYS:
      // CREATE_ALWAYS truncates an existing file and creates a missing one; OPEN_ALWAYS only
      // creates.
      creating = !p.exists;
      truncating = p.exists;
      break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
      if (!p.exists) {
        SetError(ERROR_FILE_NOT_FOUND);
        return 0;
      }
      truncating = disposition == TRUNCATE_EXISTING;
      break;
    case OPEN_ALWAYS:
      creating = !p.exists;
      break;
    default:
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  // Only an open that would change something is refused on a read-only medium.
  if ((write || creating || truncating) && OnReadOnlyMedium(p)) return 0;
  // When FileCallMustFail says this kind of call on this path fails, nothing on the host is
  // touched.
  if (FileCallMustFail(creating || truncating ? kFileCreate : kFileOpen, p.windows)) return 0;
  // A read-only file refuses writing or truncating handles but still opens for reading.
  if (p.exists && (write || truncating) && IsReadOnly(p.host)) {
    SetError(ERROR_ACCESS_DENIED);
    return 0;
  }
  int flags = O_CLOEXEC | O_NOFOLLOW;
  bool osWrite = write || truncating;
  // With neither read nor write, the descriptor is opened read-only so it is valid. canRead still
  // stays false, so reads through it are refused.
  bool osRead = read || !osWrite;
  flags |= osRead && osWrite ? O_RDWR : osWrite ? O_WRONLY : O_RDONLY;
  // O_EXCL makes a file that appeared since resolving fail as EEXIST, reported as
  // ERROR_FILE_EXISTS.
  if (creating) flags |= O_CREAT | O_EXCL;
  if (truncating) flags |= O_TRUNC;
  // Measured before the open because O_TRUNC discards the size; that room is returned only once
  // the open succeeds.
  const std::uint64_t emptied = truncating ? BytesOf(p.host) : 0;
  int fd = ::open(p.host.c_str(), flags, 0666);
  if (fd < 0) {
    SetError(ErrorFromErrno(errno));
    return 0;
  }
  GiveDriveRoom(DriveLetter(p.windows), emptied);
  if (creating || truncating) {
    if (creating) StampCreated(p.host); else StampWritten(p.host);
    LogChange((creating ? "create " : "write ") + p.windows);
  }
  if (creating && (attributes & FILE_ATTRIBUTE_READONLY)) {
    ::fchmod(fd, 0444);  // the new file is read-only; this handle may still write
  }
  State& state = GetState();
  // Ids step by 4 from a counter, so a closed handle's number never comes back.
  std::uintptr_t id = state.nextHandle;
  state.nextHandle += 4;
  // The last field records whether the opening already logged a change line.
  state.files[id] = OpenFile{fd, p.windows, read, write, p.host, creating || truncating};
  bool existed = p.exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  // Last-error is set even on success: ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS
  // found the file.
  SetError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return id;
}

OpenFile* FindFile(std::uintptr_t id) {
  auto& files = GetState().files;
  auto it = files.find(id);
  if (it == files.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

// A write through the handle: the file's time, and one line of the change log for the opening
// (a file created or emptied by its opening has its line already).
void NoteWritten(OpenFile& file) {
  // Every write restamps the times, but only the first one per handle logs.
  StampWritten(file.host);
  if (file.changeLogged) return;
  file.changeLogged = true;
  LogChange("write " + file.windowsPath);
}

bool CloseFileHandle(std::uintptr_t id) {
  auto& files = GetState().files;
  auto it = files.find(id);
  if (it == files.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return false;
  }
  ::close(it->second.fd);
  files.erase(it);
  return true;
}

// Reads up to count bytes; a short count means the end of the file.
bool ReadBytes(std::uintptr_t id, void* buffer, std::size_t count, std::size_t& done) {
  // Keeps reading until count bytes or end of file, retrying EINTR. Asking for 100 with 60 left
  // gives done 60 and true.
  done = 0;
  OpenFile* file = FindFile(id);
  if (file == nullptr) return false;
  if (!file->canRead) {
    SetError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (FileCallMustFail(kFileRead, file->windowsPath)) return false;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(file->fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(ERROR_READ_FAULT);
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteBytes(std::uintptr_t id, const void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  OpenFile* file = FindFile(id);
  if (file == nullptr) return false;
  if (!file->canWrite) {
    SetError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (FileCallMustFail(kFileWrite, file->windowsPath)) return false;
  // What the write adds to the file is taken from the drive first: on a full drive nothing of
  // it is written.
  const char drive = DriveLetter(file->windowsPath);
  const off_t at = ::lseek(file->fd, 0, SEEK_CUR);
  const std::uint64_t size = SizeOf(file->fd), end = static_cast<std::uint64_t>(at < 0 ? 0 : at) + count;
  // Only bytes past the current size are charged. At 90 in a 100-byte file, writing 30 takes 20.
  // At 150, writing 10 takes 60, the gap included.
  const std::uint64_t growth = end > size ? end - size : 0;
  if (!TakeDriveRoom(drive, growth)) return false;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t n = ::write(file->fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      // Gives back whatever was charged but not grown. With growth 20 and the file 5 bytes bigger,
      // 15 returns to the drive.
      const std::uint64_t now = SizeOf(file->fd), grown = now > size ? now - size : 0;
      GiveDriveRoom(drive, growth > grown ? growth - grown : 0);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // A zero-byte write neither stamps nor logs.
  if (count > 0) NoteWritten(*file);
  return true;
}

bool Seek(std::uintptr_t id, std::int64_t offset, int origin, std::int64_t& position) {
  OpenFile* file = FindFile(id);
  if (file == nullptr) return false;
  // Any other origin is refused as an invalid parameter.
  int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR
             : origin == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The base is found without moving, so that a refused seek leaves the position alone.
  std::int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = ::lseek(file->fd, 0, SEEK_CUR);
  } else if (whence == SEEK_END) {
    struct stat st;
    base = ::fstat(file->fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
  }
  if (base < 0) {
    SetError(ERROR_GEN_FAILURE);
    return false;
  }
  // Positions past the end are allowed; only a negative target is refused.
  std::int64_t target = base + offset;
  if (target < 0) {
    SetError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  off_t moved = ::lseek(file->fd, static_cast<off_t>(target), SEEK_SET);
  if (moved < 0) {
    SetError(ErrorFromErrno(errno));
    return false;
  }
  position = moved;
  return true;
}

std::uintptr_t HandleId(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace
}  // namespace win::detail

using namespace win::detail;
using namespace win;

extern "C" {

HFILE WINAPI _lopen(LPCSTR path, int mode) {
  int access = mode & 3;
  // OF_READ opens read-only, OF_WRITE write-only, and other values of the low two bits open both.
  std::uintptr_t id = OpenFileHandle(path, access != OF_WRITE, access != OF_READ, OPEN_EXISTING, 0);
  return id == 0 ? HFILE_ERROR : static_cast<HFILE>(id);
}

HFILE WINAPI _lcreat(LPCSTR path, int attributes) {
  // CREATE_ALWAYS with the attributes passed on, so a read-only bit marks a newly created file.
  std::uintptr_t id = OpenFileHandle(path, true, true, CREATE_ALWAYS, static_cast<DWORD>(attributes));
  return id == 0 ? HFILE_ERROR : static_cast<HFILE>(id);
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count) {
  std::size_t done = 0;
  if (!ReadBytes(static_cast<std::uintptr_t>(file), buffer, count, done)) return static_cast<UINT>(HFILE_ERROR);
  return static_cast<UINT>(done);
}

UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  // At 40 in a 100-byte file, 60 bytes return to the drive. At 150, 50 are taken first and given
  // back if ftruncate fails.
  if (count == 0) {
    // A zero count cuts the file at the current position.
    OpenFile* open = FindFile(static_cast<std::uintptr_t>(file));
    if (open == nullptr) return static_cast<UINT>(HFILE_ERROR);
    if (!open->canWrite) {
      SetError(ERROR_ACCESS_DENIED);
      return static_cast<UINT>(HFILE_ERROR);
    }
    off_t at = ::lseek(open->fd, 0, SEEK_CUR);
    const std::uint64_t size = SizeOf(open->fd), cut = static_cast<std::uint64_t>(at < 0 ? 0 : at);
    const char drive = DriveLetter(open->windowsPath);
    if (cut > size && !TakeDriveRoom(drive, cut - size)) return static_cast<UINT>(HFILE_ERROR);
    if (::ftruncate(open->fd, at) != 0) {
      if (cut > size) GiveDriveRoom(drive, cut - size);
      SetError(ERROR_WRITE_FAULT);
      return static_cast<UINT>(HFILE_ERROR);
    }
    if (size > cut) GiveDriveRoom(drive, size - cut);
    NoteWritten(*open);
    return 0;
  }
  std::size_t done = 0;
  if (!WriteBytes(static_cast<std::uintptr_t>(file), buffer, count, done)) return static_cast<UINT>(HFILE_ERROR);
  return static_cast<UINT>(done);
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
  std::int64_t position = 0;
  if (!Seek(static_cast<std::uintptr_t>(file), offset, origin, position)) return HFILE_ERROR;
  // Only LONG offsets come in, and positions above LONG's range are cut to 32 bits.
  return static_cast<LONG>(position);
}

HFILE WINAPI _lclose(HFILE file) {
  return CloseFileHandle(static_cast<std::uintptr_t>(file)) ? 0 : HFILE_ERROR;
}

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                          DWORD flagsAndAttributes, HANDLE) {
  // Share mode, security and template are ignored. flagsAndAttributes passes on, so
  // FILE_ATTRIBUTE_READONLY applies on creation.
  std::uintptr_t id = OpenFileHandle(path, (access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0,
                                     disposition, flagsAndAttributes);
  return id == 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(id);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
  std::size_t done = 0;
  bool ok = ReadBytes(HandleId(file), buffer, count, done);
  // Written even on failure, with whatever part was read.
  if (read != nullptr) *read = static_cast<DWORD>(done);
  return ok ? TRUE : FALSE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
  std::size_t done = 0;
  bool ok = WriteBytes(HandleId(file), buffer, count, done);
  if (written != nullptr) *written = static_cast<DWORD>(done);
  return ok ? TRUE : FALSE;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  OpenFile* open = FindFile(HandleId(file));
  struct stat st;
  if (open == nullptr || ::fstat(open->fd, &st) != 0) {
    if (open != nullptr) SetError(ERROR_GEN_FAILURE);
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  // Success is set so that a low half of 0xFFFFFFFF can be told from INVALID_FILE_SIZE failing. A
  // 5 GiB file gives high 1 and low 1 GiB.
  SetError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
  // With distanceHigh, the two halves form one 64-bit offset (high 1, low 0 is 4 GiB). Without it,
  // the LONG is sign-extended.
  std::int64_t offset = distanceHigh != nullptr
      ? static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32 |
                                  static_cast<std::uint32_t>(distance))
      : distance;
  std::int64_t position = 0;
  // On failure, distanceHigh is left as it was.
  if (!Seek(HandleId(file), offset, static_cast<int>(method), position)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(position >> 32);
  SetError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

BOOL WINAPI CloseHandle(HANDLE object) {
  // Process handles are tried first; anything else goes to the file table.
  if (CloseProcessHandle(HandleId(object))) return TRUE;
  return CloseFileHandle(HandleId(object)) ? TRUE : FALSE;
}

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
  OpenFile* file = FindFile(HandleId(handle));
  if (file == nullptr) return FALSE;
  if (!file->canWrite) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (FileCallMustFail(kFileWrite, file->windowsPath)) return FALSE;
  if (::fsync(file->fd) != 0) {
    SetError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  auto p = ResolvePath(path);
  if (!p) return FALSE;
  if (p->blocked) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (p->exists) {
    SetError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (!p->parentExists) {
    SetError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (OnReadOnlyMedium(*p) || FileCallMustFail(kFileDirectory, p->windows)) return FALSE;
  if (::mkdir(p->host.c_str(), 0777) != 0) {
    SetError(ErrorFromErrno(errno));
    return FALSE;
  }
  // Clears table entries left at this path or below by earlier entries of the same name.
  // Attributes 0 then make AttributesOf report only directory; a folder takes no drive room.
  DropMeta(p->host);
  MetaOf(p->host).creation = MetaOf(p->host).access = MetaOf(p->host).write = Now();
  MetaOf(p->host).attributes = 0;
  LogChange("mkdir " + p->windows);
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
  auto p = ResolvePath(path);
  if (!p) return FALSE;
  if (p->blocked || (p->exists && p->isDirectory)) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!p->exists) {
    SetError(MissingError(*p));
    return FALSE;
  }
  if (OnReadOnlyMedium(*p) || FileCallMustFail(kFileDelete, p->windows)) return FALSE;
  if (IsReadOnly(p->host)) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Measured before unlink, while the file can still be read.
  const std::uint64_t freed = BytesOf(p->host);
  if (::unlink(p->host.c_str()) != 0) {
    SetError(ErrorFromErrno(errno));
    return FALSE;
  }
  GiveDriveRoom(DriveLetter(p->windows), freed);
  DropMeta(p->host);
  LogChange("delete " + p->windows);
  return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  auto source = ResolvePath(from);
  if (!source) return FALSE;
  auto target = ResolvePath(to);
  if (!target) return FALSE;
  if (source->blocked || target->blocked) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!source->exists) {
    SetError(MissingError(*source));
    return FALSE;
  }
  std::filesystem::path destination = target->host;
  if (target->exists) {
    // With MOVEFILE_REPLACE_EXISTING, a distinct existing file is replaced, but never a folder,
    // never by a folder, and never a read-only target.
    if (target->host != source->host && (flags & MOVEFILE_REPLACE_EXISTING) != 0) {
      // rename() puts the new file in the old one's place in one step.
      if (target->isDirectory || source->isDirectory || IsReadOnly(target->host)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
    } else if (target->host != source->host) {
      // Otherwise only a change of case of the same name may "replace" the target.
      SetError(ERROR_ALREADY_EXISTS);
      return FALSE;
    } else {
      // Both names resolve to the same entry, so it is renamed in place to the target's last
      // Windows component. For example, "C:\A.TXT" to "C:\a.txt" takes the new spelling.
      std::string windows = target->windows;
      destination = target->host.parent_path() / windows.substr(windows.find_last_of('\\') + 1);
    }
  }
  if (!target->parentExists) {
    SetError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (OnReadOnlyMedium(*source) || OnReadOnlyMedium(*target)) return FALSE;
  if (FileCallMustFail(kFileMove, source->windows) || FileCallMustFail(kFileMove, target->windows)) return FALSE;
  // Across drives the bytes move to the target's drive; a file replaced gives its room back.
  const char sourceDrive = DriveLetter(source->windows), targetDrive = DriveLetter(target->windows);
  // Bytes move only across drives; a replaced file frees its own. Moving 100 bytes to D: over a
  // 30-byte file takes 70 from D: and gives 100 back to the source drive. On one drive, replacing
  // that file gives 30 back.
  const std::uint64_t moved = sourceDrive != targetDrive ? BytesOf(source->host) : 0;
  const std::uint64_t replaced = destination != source->host ? BytesOf(destination) : 0;
  if (moved > replaced && !TakeDriveRoom(targetDrive, moved - replaced)) return FALSE;
  if (::rename(source->host.c_str(), destination.c_str()) != 0) {
    if (moved > replaced) GiveDriveRoom(targetDrive, moved - replaced);
    SetError(ErrorFromErrno(errno));
    return FALSE;
  }
  GiveDriveRoom(sourceDrive, moved);
  if (replaced > moved) GiveDriveRoom(targetDrive, replaced - moved);
  // The replaced file's entry goes first, so only the source's table entries end up at the
  // destination.
  if (destination != source->host) DropMeta(destination);
  MoveMeta(source->host, destination);
  LogChange("move " + source->windows + " -> " + target->windows);
  if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
    // The rename itself reaches the disk: the folder that holds the name is flushed.
    const int folder = ::open(destination.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileExA(from, to, 0); }

BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  auto source = ResolvePath(from);
  if (!source) return FALSE;
  auto target = ResolvePath(to);
  if (!target) return FALSE;
  if (source->blocked || target->blocked || (source->exists && source->isDirectory)) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!source->exists) {
    SetError(MissingError(*source));
    return FALSE;
  }
  if (target->exists) {
    if (failIfExists) {
      SetError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    // An existing target is refused when it is a folder, read-only or hidden, and when both names
    // are the same file.
    if (target->isDirectory || IsReadOnly(target->host) || IsHidden(target->host)) {
      SetError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (target->host == source->host) {
      SetError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
  }
  if (!target->parentExists) {
    SetError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (OnReadOnlyMedium(*target)) return FALSE;
  if (FileCallMustFail(kFileCopy, source->windows) || FileCallMustFail(kFileCopy, target->windows)) return FALSE;
  const char drive = DriveLetter(target->windows);
  // Only the growth over a replaced file is taken from the drive, and it is given back if the copy
  // fails.
  const std::uint64_t bytes = BytesOf(source->host), replaced = target->exists ? BytesOf(target->host) : 0;
  if (bytes > replaced && !TakeDriveRoom(drive, bytes - replaced)) return FALSE;
  if (std::error_code ec = CopyBeside(source->host, target->host)) {
    if (bytes > replaced) GiveDriveRoom(drive, bytes - replaced);
    SetError(ErrorFromErrno(ec.value()));
    return FALSE;
  }
  if (replaced > bytes) GiveDriveRoom(drive, replaced - bytes);
  // The copy keeps the source's attributes and last-write time; it is new otherwise.
  DWORD attributes = AttributesOf(source->host);
  FileMeta times = TimesOf(source->host);
  StampCreated(target->host);
  SetAttributesOf(target->host, attributes | FILE_ATTRIBUTE_ARCHIVE);
  MetaOf(target->host).write = times.write;
  LogChange("copy " + source->windows + " -> " + target->windows);
  return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR path) {
  auto p = ResolvePath(path);
  if (!p) return INVALID_FILE_ATTRIBUTES;
  if (FileCallMustFail(kFileQuery, p->windows)) return INVALID_FILE_ATTRIBUTES;
  // A blocked path reports as missing, not as access denied.
  if (!p->exists || p->blocked) {
    SetError(MissingError(*p));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(p->host);
}

BOOL WINAPI SetFileAttributesA(LPCSTR path, DWORD attributes) {
  auto p = ResolvePath(path);
  if (!p) return FALSE;
  if (!p->exists || p->blocked) {
    SetError(MissingError(*p));
    return FALSE;
  }
  if (OnReadOnlyMedium(*p) || FileCallMustFail(kFileQuery, p->windows)) return FALSE;
  SetAttributesOf(p->host, attributes);
  char hex[16];
  // The attributes as requested, in hex, go into the change log.
  std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(attributes));
  LogChange("attributes " + p->windows + " " + hex);
  return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR path) {
  auto p = ResolvePath(path);
  if (!p) return FALSE;
  // A link is handled before the blocked and folder checks, and it frees no drive room.
  if (p->isLink) {
    // A junction goes by itself; what it points to stays.
    if (OnReadOnlyMedium(*p) || FileCallMustFail(kFileDelete, p->windows)) return FALSE;
    if (::unlink(p->host.c_str()) != 0) {
      SetError(ErrorFromErrno(errno));
      return FALSE;
    }
    LogChange("rmdir " + p->windows);
    return TRUE;
  }
  if (p->blocked) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!p->exists) {
    SetError(MissingError(*p));
    return FALSE;
  }
  if (!p->isDirectory) {
    SetError(ERROR_DIRECTORY);
    return FALSE;
  }
  // A folder directly under the sandbox root is a drive root and cannot be removed.
  if (p->host.parent_path() == Root()) {  // a drive's root
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (OnReadOnlyMedium(*p) || FileCallMustFail(kFileDelete, p->windows)) return FALSE;
  if (::rmdir(p->host.c_str()) != 0) {
    // rmdir may report a non-empty folder as either ENOTEMPTY or EEXIST.
    SetError(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno));
    return FALSE;
  }
  DropMeta(p->host);
  LogChange("rmdir " + p->windows);
  return TRUE;
}

}  // extern "C"
