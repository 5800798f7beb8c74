#include "frame/ReplaceFile.h"

#include <string>

ReplaceResult ReplaceFileContents(const char* path, const std::function<bool(HFILE file)>& write) {
  const std::string target = path;
  const std::string newPath = target + kReplacementSuffix;
  const HFILE file = _lcreat(newPath.c_str(), 0);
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
