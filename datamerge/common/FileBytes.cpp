#include "datamerge/common/FileBytes.h"

#include <windows.h>

namespace datamerge {

bool ReadFileBytes(const char* path, std::string& bytes) {
  HFILE file = path != nullptr ? _lopen(path, OF_READ) : HFILE_ERROR;
  if (file == HFILE_ERROR) return false;
  std::string read;
  char chunk[4096];
  for (;;) {
    const UINT got = _lread(file, chunk, sizeof chunk);
    if (got == static_cast<UINT>(HFILE_ERROR)) {
      _lclose(file);
      return false;
    }
    read.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  _lclose(file);
  bytes = std::move(read);
  return true;
}

}  // namespace datamerge
