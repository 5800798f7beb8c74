#pragma once
// A file written anew without risking the old one: the new contents go into a file of a fresh
// name in the same folder ("~CS0000.TMP", the first number free), which takes the old file's
// place in one move only when it is whole. Until then the old file is as it was; a new file
// that does not take its place is deleted.

#include <string>

namespace cairnset {

class FileBeside {
 public:
  // Makes the new, empty file beside target (code-page bytes, as the commands have it).
  explicit FileBeside(std::string target);
  ~FileBeside();
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;

  // The new file's path; empty when none could be made (no folder, a medium that takes no
  // writes, every name taken).
  const std::string& Path() const { return path_; }
  // Puts the new file (closed, and written whole) in the target's place; false when it could
  // not (a read-only target, say), the target then as it was.
  bool Replace();

 private:
  std::string target_, path_;
};

}  // namespace cairnset
