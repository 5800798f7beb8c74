// The companions' settings files in the data folder's "\Prefs" folder, written whole.
#pragma once

#include <string>

namespace datamerge {

// "<data folder>\Prefs\<name>", with the Prefs folder made when missing; empty without a data
// folder.
std::string PrefsFilePath(const char* name);

// Replaces the file with the text; false when it could not be written (the old file is then
// kept as it was).
bool WriteSettingsFile(const std::string& path, const std::string& text);

}  // namespace datamerge
