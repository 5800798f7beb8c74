/*
 * Builds paths in the data folder's Prefs folder and writes settings text through the replace-file
 * helper.
 */
#include "datamerge/common/SettingsFile.h"

#include <windows.h>

#include "frame/DataFolder.h"
#include "frame/ReplaceFile.h"

namespace datamerge {

std::string PrefsFilePath(const char* name) {
  char folder[kDataFolderMax + 1] = {};
  if (GetIllustratorDataFolder(folder) != kNoErr) return std::string();
  const std::string prefs = std::string(folder) + "\\Prefs";
  // CreateFolder's result is not checked here.
  CreateFolder(prefs.c_str());
  return prefs + "\\" + name;
}

bool WriteSettingsFile(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  return ReplaceFileContents(path.c_str(), [&text](HFILE file) {
           // Succeeds only when _lwrite wrote exactly text.size() bytes and the replacement
           // reports kReplaced.
           return _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
         }) == ReplaceResult::kReplaced;
}

}  // namespace datamerge
