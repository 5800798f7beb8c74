/*
 * Claims a temporary name beside the target, then swaps that file in for the target. The
 * constructor creates the first free ~CSxxxx.TMP exclusively and closes it at once. The caller
 * writes it through Path(), then calls Replace(), which moves it over the target and forgets it,
 * so the destructor deletes only a file left unmoved.
 */
#include "installer/FileBeside.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

#include "installer/FileCommands.h"

namespace cairnset {

FileBeside::FileBeside(std::string target) : target_(std::move(target)) {
  const std::string folder = FolderOf(target_);
  // Made new, so it never stands on a file that was there; a taken name tries the next one.
  for (unsigned n = 0; n <= 0xFFFF; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "~CS%04X.TMP", n);
    HANDLE file = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      path_ = folder + name;
      return;
    }
    const DWORD error = GetLastError();
    // Any failure other than a taken name ends the search, with path_ left empty.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;
  }
}

FileBeside::~FileBeside() {
  if (!path_.empty()) DeleteFileA(path_.c_str());
}

bool FileBeside::Replace() {
  if (path_.empty() || !MoveFileExA(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return false;
  path_.clear();
  return true;
}

}  // namespace cairnset
