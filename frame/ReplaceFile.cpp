#include "frame/ReplaceFile.h"

#include <string>

ReplaceResult ReplaceFileContents(const char* path, const std::function<bool(HFILE file)>& write) {
  const std::string target = path;
  const std::string newPath = target + kReplacementSuffix;
  const HFILE file = _lcreat(newPath.c_str(), 0);
  if (file == HFILE_ERROR) return ReplaceResult::kCannotCreate;
  bool complete = write(file);
  complete = _lclose(file) != HFILE_ERROR && complete;
  if (!complete) {
    DeleteFileA(newPath.c_str());
    return ReplaceResult::kIncomplete;
  }
  DeleteFileA(target.c_str());
  return MoveFileA(newPath.c_str(), target.c_str()) ? ReplaceResult::kReplaced : ReplaceResult::kNotMoved;
}
