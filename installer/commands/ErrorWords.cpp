/*
 * Turns a system error code into a short phrase for the log. A table lookup gives words for common
 * file and disk codes, any other nonzero code becomes "error N", and 0 gives an empty text.
 * WithCause takes that empty text as no cause and returns what unchanged.
 */
#include "installer/commands/ErrorWords.h"

namespace cairnset {

std::string ErrorInWords(DWORD error) {
  static const struct {
    DWORD code;
    const char* words;
  } kWords[] = {
      {ERROR_FILE_NOT_FOUND, "the file does not exist"},
      {ERROR_PATH_NOT_FOUND, "the folder does not exist"},
      {ERROR_TOO_MANY_OPEN_FILES, "too many files are open"},
      {ERROR_ACCESS_DENIED, "access is denied"},
      {ERROR_WRITE_PROTECT, "the disk is write-protected"},
      {ERROR_NOT_READY, "the drive is not ready"},
      {ERROR_WRITE_FAULT, "the disk could not be written"},
      {ERROR_READ_FAULT, "the disk could not be read"},
      {ERROR_SHARING_VIOLATION, "the file is in use by another program"},
      {ERROR_LOCK_VIOLATION, "the file is locked by another program"},
      {ERROR_HANDLE_DISK_FULL, "the disk is full"},
      {ERROR_DISK_FULL, "the disk is full"},
      {ERROR_FILE_EXISTS, "a file of that name is already there"},
      {ERROR_ALREADY_EXISTS, "a file or folder of that name is already there"},
      {ERROR_INVALID_NAME, "the name is not valid"},
      {ERROR_FILENAME_EXCED_RANGE, "the path is too long"},
  };
  if (error == 0) return "";
  for (const auto& w : kWords)
    if (w.code == error) return w.words;
  // An unlisted code keeps its number, so 5000 becomes "error 5000".
  return "error " + std::to_string(error);
}

std::string WithCause(const std::string& what, DWORD error) {
  const std::string cause = ErrorInWords(error);
  // For example, "copy failed" with ERROR_DISK_FULL gives "copy failed: the disk is full".
  return cause.empty() ? what : what + ": " + cause;
}

}  // namespace cairnset
