// Folder listings through the system's file search.

#include <windows.h>

#include "installer/HostSearch.h"

namespace cairnset {

bool ListFolderWithSystem(const char*, std::vector<FolderEntry>& entries) {
  entries.clear();
  return false;
}

}  // namespace cairnset
