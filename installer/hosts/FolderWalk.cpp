// Folder listings through the system's file search.

#include <windows.h>

#include "installer/hosts/HostSearch.h"

namespace cairnset {

// The first entry comes with the search itself; when that fails, false is returned and entries
// stays empty.
bool ListFolderWithSystem(const char* pattern, std::vector<FolderEntry>& entries) {
  entries.clear();
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    FolderEntry e;
    // The "." and ".." entries come through too; HostSearch drops them by their leading dot.
    e.name = data.cFileName;
    e.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    e.reparse = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entries.push_back(e);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return true;
}

}  // namespace cairnset
