#pragma once
// A file written anew without risking the old one: the new contents go into a file of a fresh
// name in the same folder ("~CS0000.TMP", the first number free; a shorter name where that one
// would make the path too long), which takes the old file's place in one move only when it is
// whole. Until then the old file is as it was; a new file that does not take its place is
// deleted.

#include <functional>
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
  // writes, every name taken), the system's last error then telling why.
  const std::string& Path() const { return path_; }
  // Puts the new file (closed, and written whole) in the target's place; false when it could
  // not (a read-only target, say), the target then as it was.
  bool Replace();

 private:
  std::string target_, path_;
};

// Makes an entry of a fresh name beside target: make is tried on usual(0), usual(1), ... up to
// usualNames, then, when the system finds those names too long, on short names in the folder
// of the target's full path ("~" and hexadecimal digits, no more characters than the target's
// own name, never that name), which fit wherever the target does. make says whether it made
// the entry; when not, the system's last error says why: a name taken goes on to the next,
// anything else stops. The path made, or empty.
std::string MakeBeside(const std::string& target, const std::function<std::string(unsigned n)>& usual,
                       unsigned usualNames, const std::function<bool(const std::string& path)>& make);

}  // namespace cairnset
