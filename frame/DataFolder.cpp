/*
 * Gets the Documents folder from the shell and appends the Adobe and Illustrator levels, creating
 * each level. It then copies the path, cut to whole characters.
 */
#include "frame/DataFolder.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "frame/PlatformPath.h"

bool CreateFolder(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return true;
  // Any failure other than an existing folder gives false. GetIllustratorDataFolder ignores this
  // result.
  return GetLastError() == ERROR_ALREADY_EXISTS;
}

HostErr GetIllustratorDataFolder(char* destination) {
  destination[0] = '\0';
  LPITEMIDLIST idList = nullptr;
  char documents[MAX_PATH + 1] = {};
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &idList)) || idList == nullptr)
    return kMissingErr;
  const BOOL found = SHGetPathFromIDListA(idList, documents);
  ILFree(idList);
  if (!found || documents[0] == '\0') return kMissingErr;

  std::string path = documents;
  // Trimming a trailing backslash avoids a doubled separator when the shell path ends with one.
  if (EndsWithBackslash(path)) path.pop_back();
  path += "\\Adobe";
  CreateFolder(path.c_str());
  path += "\\Illustrator";
  CreateFolder(path.c_str());

  const std::size_t n = WholeCharacterLength(path, kDataFolderMax);
  std::memcpy(destination, path.data(), n);
  destination[n] = '\0';
  return kNoErr;
}
