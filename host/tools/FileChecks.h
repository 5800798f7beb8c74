// The runner's checks of the files a compose read, for what the plug-ins take without a word or
// tell only by a code: a CSV record whose quote never closes, a damaged record file of the art
// database. FOLIX2's CSV rules and the engine's record file reader decide.
#pragma once

#include <string>
#include <vector>

namespace folixhost {

// "" or the warning about the record of a CSV file (a Windows path; name is the user's) whose
// quote never closes, so that it swallows every line after it.
std::string CheckCsvQuotes(const std::string& windowsPath, const std::string& name);

// Whether an alert's text is the engine's error for a damaged record file.
bool IsRecordFileDamageAlert(const std::string& alert);
// Every damaged record file in the sandbox, by its Windows path, with what is wrong with it.
std::vector<std::string> DamagedRecordFiles();

}  // namespace folixhost
