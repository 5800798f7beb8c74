// The folder the installer runs from.

#include "installer/script/ProgramFolder.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

// The folder of a path the system gave: the text before its last backslash (double-byte
// characters of the system kept whole); a drive root keeps its backslash. False when the path
// has no backslash.
bool FolderOf(const char* path, char* folder) {
  const std::size_t last = LastBackslash(path, Reading::kSystem);
  if (last == std::string_view::npos) return false;
  const std::size_t keep = last > 0 && path[last - 1] == ':' ? last + 1 : last;
  std::memcpy(folder, path, keep);
  folder[keep] = 0;
  return true;
}

}  // namespace

void FindProgramFolder() {
  SetupState& s = *g_setup;
  const char* line = GetCommandLineA();
  char path[kTextSize] = {};
  int n = 0;
  if (line != nullptr) {
    if (line[0] == '"') {
      for (const char* p = line + 1; *p != 0 && *p != '"' && n < kTextSize - 2; ++p) path[n++] = *p;
    } else {
      for (const char* p = line; *p != 0 && *p != ' ' && n < kTextSize - 2; ++p) path[n++] = *p;
    }
  }
  path[n] = 0;
  char folder[kTextSize] = {};
  if (!FolderOf(path, folder)) {
    // A bare name: the program's own file says where it lies. The working folder may be
    // anywhere, and a "SETUP.INI" planted there must not drive the program.
    char module[kTextSize] = {};
    DWORD got = GetModuleFileNameA(nullptr, module, kTextSize - 1);
    if (got == 0 || got >= kTextSize - 1 || !FolderOf(module, folder)) return;
  }
  CopyText(s.programFolder, kTextSize, folder, Reading::kSystem);
  SetCurrentDirectoryA(s.programFolder);
}

}  // namespace cairnset
