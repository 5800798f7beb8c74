#pragma once
// The start-up files as files: CONFIG.SYS and AUTOEXEC.BAT in the Windows drive's root,
// WIN.INI and SYSTEM.INI in the Windows folder, read and written whole in text mode. A missing
// file takes its additions in its fallback (the extension "ADD"). An edit writes the whole file
// anew beside the old one, which it replaces only when it is whole: an edit that cannot be read
// or written whole leaves the file as it was and fails the command.

namespace cairnset {

enum StartupFile { kConfigSys, kAutoexecBat, kWinIni, kSystemIni };

// The script text of the file's path ("$R\\CONFIG.SYS"), its name and its fallback's name.
const char* StartupFilePath(StartupFile file);
const char* StartupFileName(StartupFile file);
const char* StartupFallbackName(StartupFile file);

// The line editor on the file. Additions fall back to the ADD file when the file is missing;
// deletions do nothing then. section may be null.
void AddConfigLineToFile(StartupFile file, const char* section, const char* line);
void DeleteConfigLineFromFile(StartupFile file, const char* section, const char* line);
void AddPathEntryToFile(const char* folder);
void DeletePathEntryFromFile(const char* folder);

}  // namespace cairnset
