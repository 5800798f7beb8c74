#include "datamerge/common/FileBytes.h"

#include <windows.h>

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
    LONG size = _llseek(file, 0, FILE_END);
    _llseek(file, 0, FILE_BEGIN);
    if (size > 0) read.reserve(static_cast<std::size_t>(size) + kChunk);
    std::size_t have = 0;
    for (;;) {
      read.resize(have + kChunk);
      const UINT got = _lread(file, read.data() + have, kChunk);
      if (got == static_cast<UINT>(HFILE_ERROR)) {
        _lclose(file);
        return false;
      }
      have += got;
      if (got < kChunk) break;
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
