#include "installer/commands/FileBeside.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "installer/Paths.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

bool Taken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// The characters of a name as the system counts them for the length limit, whatever the
// language of the script.
std::size_t Characters(const std::string& name) {
  const int wide = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  return wide > 0 ? static_cast<std::size_t>(wide) : 0;
}

}  // namespace

std::string MakeBeside(const std::string& target, const std::function<std::string(unsigned n)>& usual,
                       unsigned usualNames, const std::function<bool(const std::string& path)>& make) {
  bool tooLong = false;
  for (unsigned n = 0; n < usualNames && !tooLong; ++n) {
    const std::string path = usual(n);
    if (make(path)) return path;
    const DWORD error = GetLastError();
    tooLong = error == ERROR_FILENAME_EXCED_RANGE;
    if (!tooLong && !Taken(error)) return "";
  }
  if (!tooLong) return "";
  // Where the folder leaves no room for the usual name: a path no longer than the target's
  // own, a digit alone beside a name of one character.
  const std::string full = FullPath(target.c_str()), folder = FolderOf(full), name = full.substr(folder.size());
  const std::size_t room = std::min<std::size_t>(Characters(name), 5);
  if (room == 0) return "";
  const char* tilde = room > 1 ? "~" : "";
  const int digits = static_cast<int>(room) - (room > 1 ? 1 : 0);
  for (unsigned n = 0; n < 1u << (4 * digits); ++n) {
    char shorter[8];
    std::snprintf(shorter, sizeof shorter, "%s%0*X", tilde, digits, n);
    if (SameName(shorter, name)) continue;
    if (make(folder + shorter)) return folder + shorter;
    if (!Taken(GetLastError())) return "";
  }
  return "";
}

FileBeside::FileBeside(std::string target) : target_(std::move(target)) {
  // In the folder where the system finds the target: "C:NAME" and "C:/dir/NAME" have no
  // backslash before their name, and the working folder (the set-up disk) may take no writes.
  const std::string folder = FolderOf(FullPath(target_.c_str()));
  path_ = MakeBeside(
      target_,
      [&folder](unsigned n) {
        char name[16];
        std::snprintf(name, sizeof name, "~CS%04X.TMP", n);
        return folder + name;
      },
      0x10000,
      [](const std::string& path) {
        // Made new, so it never stands on a file that was there.
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
      });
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
