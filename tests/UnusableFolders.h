// Places where no machine folder of a runner's sandbox can be: each made in a test's own folder
// (a file, a FIFO, a link to itself) or taken from the system, with the reason the runners give.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct UnusableFolder {
  const char* name;
  std::filesystem::path path;
  std::string why;
};

inline std::vector<UnusableFolder> UnusableFolders(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::ofstream(dir / "afile") << "x";
  ::mkfifo((dir / "fifo").c_str(), 0600);
  fs::create_symlink("self", dir / "self");
  fs::path deep = dir;
  while (deep.string().size() <= 4096) deep /= std::string(200, 'd');
  return {
      {"a file", dir / "afile", "Not a directory"},
      {"a folder below a file", dir / "afile" / "machine", "Not a directory"},
      {"the kernel's folder", "/proc", "nothing can be made in it: No such file or directory"},
      {"a device", "/dev/null", "Not a directory"},
      {"a FIFO", dir / "fifo", "Not a directory"},
      {"a link to itself", dir / "self", "Too many levels of symbolic links"},
      {"a name of 300 characters", dir / std::string(300, 'a'), "File name too long"},
      {"a path past the system's limit", deep, "File name too long"},
  };
}
