/*
 * Reads a whole file into a string through the 16-bit style file calls: one buffer sized by
 * seeking to the end, filled by reads of at most 64 MiB, then probed in 4 KiB pieces for bytes
 * past that size.
 */
#include "datamerge/common/FileBytes.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace datamerge {

namespace {

constexpr UINT kChunk = 1u << 20;

}  // namespace

bool ReadFileBytes(const char* path, std::string& bytes) {
  HFILE file = path != nullptr ? _lopen(path, OF_READ) : HFILE_ERROR;
  if (file == HFILE_ERROR) return false;
  std::string read;
  try {
    // One buffer of the file's size, read straight into; a file that grew meanwhile is
    // read on to its end.
    const LONG size = _llseek(file, 0, FILE_END);
    _llseek(file, 0, FILE_BEGIN);
    // A size that is not positive, as from a failed seek, starts from an empty buffer and is read
    // wholly by the probing below.
    read.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t have = 0;
    for (;;) {
      // The buffer is full: reading on in small pieces until a read gives nothing catches a file
      // that grew.
      if (have == read.size()) {
        char probe[4096];
        const UINT got = _lread(file, probe, sizeof probe);
        if (got == static_cast<UINT>(HFILE_ERROR)) {
          _lclose(file);
          return false;
        }
        if (got == 0) break;
        read.append(probe, got);
        have += got;
        continue;
      }
      // kChunk * 64 is 64 MiB a read, so the count always fits the UINT the call takes.
      const UINT part = static_cast<UINT>(std::min<std::size_t>(kChunk * 64, read.size() - have));
      const UINT got = _lread(file, read.data() + have, part);
      if (got == static_cast<UINT>(HFILE_ERROR)) {
        _lclose(file);
        return false;
      }
      have += got;
      // A short read is the file's end; the buffer is cut to what was read below.
      if (got < part) break;
    }
    read.resize(have);
  } catch (const std::bad_alloc&) {
    _lclose(file);
    throw;
  }
  _lclose(file);
  bytes = std::move(read);
  return true;
}

}  // namespace datamerge
