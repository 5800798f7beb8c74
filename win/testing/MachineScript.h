#pragma once
// The installer's view of the machine beyond its files: the version resources of program
// files and the processes a snapshot lists. Paths are Windows paths in UTF-8.

#include <string>
#include <vector>

namespace win {

struct MachineScript {
  // Forgets every version and process (WinScript::Reset does this too).
  static void Reset();
  // The file's version resource: major.minor and the build words of its fixed record.
  static void SetFileVersion(const std::string& windowsPathUtf8, unsigned major, unsigned minor,
                             unsigned build = 0, unsigned revision = 0);
  // The executable names a process snapshot lists, in order.
  static void SetProcesses(std::vector<std::string> exeNames);
  // How many snapshots were taken.
  static int SnapshotCount();
};

}  // namespace win
