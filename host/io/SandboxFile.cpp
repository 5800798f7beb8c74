/*
 * Reads a whole file through the Windows layer's _lopen and _lread in 64 KB chunks, closing the
 * handle on every exit. Without FOLIX_HOST_WINSHIM it always returns nothing.
 */
#include "host/io/SandboxFile.h"

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host::io {

std::optional<std::string> ReadSandboxFile(const std::string& path) {
#ifdef FOLIX_HOST_WINSHIM
  HFILE f = _lopen(path.c_str(), OF_READ);
  if (f == HFILE_ERROR) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    UINT n = _lread(f, buffer, sizeof buffer);
    if (n == static_cast<UINT>(HFILE_ERROR)) {
      _lclose(f);
      return std::nullopt;
    }
    if (n == 0) break;
    // Checked before appending, so the buffer never exceeds kMaxSandboxFile; a file of exactly
    // that size is accepted.
    if (bytes.size() + n > kMaxSandboxFile) {
      _lclose(f);
      return std::nullopt;
    }
    bytes.append(buffer, n);
  }
  _lclose(f);
  return bytes;
#else
  (void)path;
  return std::nullopt;
#endif
}

}  // namespace host::io
