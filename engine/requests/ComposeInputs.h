// The files a compose run reads: the kumihan settings, the data-format file and the CSV inputs,
// each read whole into the engine block and freed at the end of the run.
#pragma once

#include <string>

// The file that a request names, below a folder of the data folder: a name with a drive
// ("C:...") as it stands, else folder + name. Empty when a relative name would climb out of
// the folder (a ".." part) or there is no folder.
std::string ResolveRequestFile(const std::string& folder, const char* name);

// The kumihan settings file (the replacement table and [GENERAL]) of a data folder.
std::string KumihanSettingsFile(const std::string& dataFolder);

// Empties the run texts and gives every CSV input a fresh record index.
void ResetRunInputs();
// With the data folder (may be empty): creates the run's folders, reads the kumihan settings
// (and their [GENERAL] section), the data-format file and the CSV inputs, and indexes the
// records. A file that cannot be read leaves its text null. Within one compose command
// (sameCommand) the folders are not made again and the kumihan settings are those read first.
void LoadRunInputs(const char* dataFolder, bool sameCommand = false);
// Frees the texts and the record indexes that are set.
void FreeRunInputs();
