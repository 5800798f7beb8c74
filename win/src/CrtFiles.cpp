// The C run-time's file calls over the sandbox's handles, with text-mode line ends.

#include <windows.h>
#include <crtfile.h>

#include <cstring>
#include <string>

// An open file: the sandbox handle plus the mode bits fopen parsed. text turns on CR LF
// translation, and append moves every write to the end.
struct CRT_FILE {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool text = true;
  bool append = false;
};

extern "C" {

CRT_FILE* crt_fopen(const char* path, const char* mode) {
  // Only modes starting with r, w or a are accepted; the rest of the mode is only checked for '+'
  // and 'b'.
  if (path == nullptr || mode == nullptr || std::strchr("rwa", mode[0]) == nullptr) return nullptr;
  bool plus = std::strchr(mode, '+') != nullptr;
  // 'r' opens an existing file, 'w' creates or truncates, and 'a' opens or creates. '+' adds the
  // other direction, so "a+" gets read and write access with OPEN_ALWAYS.
  DWORD access = mode[0] == 'r' ? GENERIC_READ | (plus ? GENERIC_WRITE : 0) : GENERIC_WRITE | (plus ? GENERIC_READ : 0);
  DWORD disposition = mode[0] == 'r' ? OPEN_EXISTING : mode[0] == 'w' ? CREATE_ALWAYS : OPEN_ALWAYS;
  // Other openers of the same file may read it but not write it.
  HANDLE h = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  auto* file = new CRT_FILE;
  file->handle = h;
  file->text = std::strchr(mode, 'b') == nullptr;
  file->append = mode[0] == 'a';
  return file;
}

// Reads one byte at a time until size*count bytes are stored or the file ends, and returns whole
// elements only: with size 4 and 10 bytes read it returns 2, and the last 2 bytes sit in the
// buffer uncounted.
size_t crt_fread(void* buffer, size_t size, size_t count, CRT_FILE* file) {
  if (file == nullptr || buffer == nullptr || size == 0) return 0;
  const size_t want = size * count;
  auto* out = static_cast<char*>(buffer);
  size_t got = 0;
  while (got < want) {
    char c;
    DWORD n = 0;
    if (!ReadFile(file->handle, &c, 1, &n, nullptr) || n == 0) break;
    if (file->text && c == '\r') {
      // CR LF reads as LF; a CR alone stays.
      char next;
      DWORD m = 0;
      if (ReadFile(file->handle, &next, 1, &m, nullptr) && m == 1) {
        if (next == '\n') {
          c = '\n';
        } else {
          // The byte after a lone CR is put back by stepping the pointer back one, so the next
          // read sees it; a CR at end of file stays as it is.
          SetFilePointer(file->handle, -1, nullptr, FILE_CURRENT);
        }
      }
    }
    out[got++] = c;
  }
  return got / size;
}

size_t crt_fwrite(const void* buffer, size_t size, size_t count, CRT_FILE* file) {
  if (file == nullptr || buffer == nullptr || size == 0) return 0;
  // Append mode seeks to the end before every write, not just once at open, so writes after a seek
  // still land at the end.
  if (file->append) SetFilePointer(file->handle, 0, nullptr, FILE_END);
  const auto* in = static_cast<const char*>(buffer);
  std::string bytes;
  // In text mode each LF becomes CR LF, so n bytes with k line ends take n+k bytes on disk.
  for (size_t i = 0; i < size * count; ++i) {
    if (file->text && in[i] == '\n') bytes += '\r';
    bytes += in[i];
  }
  DWORD written = 0;
  // All elements or none: a short write reports 0 even though part of it may have reached the
  // file.
  if (!WriteFile(file->handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    return 0;
  return count;
}

int crt_fseek(CRT_FILE* file, long offset, int origin) {
  if (file == nullptr) return -1;
  // Origins 0, 1 and anything else map to start, current and end, in the order of SEEK_SET,
  // SEEK_CUR and SEEK_END.
  DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
  return SetFilePointer(file->handle, static_cast<LONG>(offset), nullptr, method) == INVALID_SET_FILE_POINTER ? -1 : 0;
}

long crt_ftell(CRT_FILE* file) {
  if (file == nullptr) return -1;
  // Positions are byte offsets on disk, so in text mode they count the CR of each line end.
  DWORD at = SetFilePointer(file->handle, 0, nullptr, FILE_CURRENT);
  return at == INVALID_SET_FILE_POINTER ? -1 : static_cast<long>(at);
}

// Sets the length, then puts the file pointer back where it was, which may leave it past the new
// end.
int crt_chsize(CRT_FILE* file, long size) {
  if (file == nullptr || size < 0) return -1;
  DWORD at = SetFilePointer(file->handle, 0, nullptr, FILE_CURRENT);
  DWORD end = GetFileSize(file->handle, nullptr);
  int result = 0;
  if (static_cast<DWORD>(size) <= end) {
    // Shrinking: the pointer goes to the new size and a zero-byte _lwrite is issued there; the
    // result is 0 only when that call returns 0.
    SetFilePointer(file->handle, static_cast<LONG>(size), nullptr, FILE_BEGIN);
    result = _lwrite(static_cast<HFILE>(reinterpret_cast<std::uintptr_t>(file->handle)), "", 0) == 0 ? 0 : -1;
  } else {
    SetFilePointer(file->handle, 0, nullptr, FILE_END);
    // Growing pads with zero bytes from the old end: size 10 on a 4-byte file writes 6 zeros.
    std::string zeros(static_cast<size_t>(size) - end, '\0');
    DWORD written = 0;
    result = WriteFile(file->handle, zeros.data(), static_cast<DWORD>(zeros.size()), &written, nullptr) ? 0 : -1;
  }
  SetFilePointer(file->handle, static_cast<LONG>(at), nullptr, FILE_BEGIN);
  return result;
}

long crt_filelength(CRT_FILE* file) {
  if (file == nullptr) return -1;
  DWORD size = GetFileSize(file->handle, nullptr);
  return size == INVALID_FILE_SIZE ? -1 : static_cast<long>(size);
}

int crt_fclose(CRT_FILE* file) {
  if (file == nullptr) return -1;
  // The record is freed whether or not CloseHandle succeeds, so the pointer must not be used again
  // after this call.
  BOOL ok = CloseHandle(file->handle);
  delete file;
  return ok ? 0 : -1;
}

}  // extern "C"
