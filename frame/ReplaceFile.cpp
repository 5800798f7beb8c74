#include "frame/ReplaceFile.h"

#include <cstdio>
#include <random>
#include <string>

namespace {

// The path's folder, up to and with its last separator; the trail byte 0x5C of a double-byte
// character is no separator.
std::string FolderOf(const std::string& path) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' || c == '/' || c == ':') {
      end = i + 1;
    } else if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < path.size()) {
      ++i;
    }
  }
  return path.substr(0, end);
}

// Creates the new file in the folder under a name that no file had; HFILE_ERROR when none could
// be made.
HFILE CreateBeside(const std::string& folder, std::string& created) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    created = folder + kReplacementPrefix + digits + kReplacementExtension;
    const HANDLE file = CreateFileA(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file != INVALID_HANDLE_VALUE) return static_cast<HFILE>(reinterpret_cast<INT_PTR>(file));
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return HFILE_ERROR;
}

}  // namespace

ReplaceResult ReplaceFileContents(const char* path, const std::function<bool(HFILE file)>& write) {
  const std::string target = path;
  std::string newPath;
  const HFILE file = CreateBeside(FolderOf(target), newPath);
  if (file == HFILE_ERROR) return ReplaceResult::kCannotCreate;
  bool complete = write(file);
  // On the disk before its name replaces the old one's: a crash then leaves one whole file.
  complete = complete && FlushFileBuffers(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)));
  complete = _lclose(file) != HFILE_ERROR && complete;
  if (!complete) {
    DeleteFileA(newPath.c_str());
    return ReplaceResult::kIncomplete;
  }
  if (!MoveFileExA(newPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(newPath.c_str());
    return ReplaceResult::kNotMoved;
  }
  return ReplaceResult::kReplaced;
}
