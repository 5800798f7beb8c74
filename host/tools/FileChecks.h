// The runner's checks of the files a compose read, for what the plug-ins take without a word or
// tell only by a code: a CSV record whose quote never closes, a replacement table whose rules are
// not in the frames' encoding, a damaged record file of the art database. FOLIX2's CSV rules and
// the engine's own readers of the replacement table and of record files decide.
#pragma once

#include <string>
#include <vector>

namespace folixhost {

// "" or the warning about the record of a CSV file (a Windows path; name is the user's) whose
// quote never closes, so that it swallows every line after it.
std::string CheckCsvQuotes(const std::string& windowsPath, const std::string& name);

// The warnings about the rules of the engine's replacement table (the [CHIKAN_TABLE] of its
// kumihan settings file), as the engine reads them for a compose in charset, whose text is not
// UTF-8 while the frames compose in UTF-8: one a rule. None for another charset.
std::vector<std::string> CheckReplacementTable(int charset);

// Whether an alert's text is the engine's error for a damaged record file.
bool IsRecordFileDamageAlert(const std::string& alert);
// Every damaged record file in the sandbox, by its Windows path, with what is wrong with it.
std::vector<std::string> DamagedRecordFiles();

}  // namespace folixhost
