#pragma once
// The line editor of the system's start-up files (CONFIG.SYS, AUTOEXEC.BAT, WIN.INI,
// SYSTEM.INI) over their text in memory: lines end at LF. A line is known by its key, so that
// adding a line replaces an older line of the same key.

#include <string>
#include <string_view>

namespace cairnset {

// The key of a line; the delimiter is "=" for CONFIG.SYS and the INI files, a blank for
// AUTOEXEC.BAT. Lines longer than 511 bytes are keyed by their first 511 bytes. Keys are
// compared ignoring case.
std::string LineKey(char delimiter, std::string_view line);

// Replaces the line of the same key, or inserts the line before the last WIN, WINA or STACKS
// line, else at the end of the section (made at the end of the text when missing; section may
// be null), else at the end of the text, after the last line that is not empty.
void AddConfigLine(std::string& text, char delimiter, const char* section, const char* line);
// Removes the first line of that key (in the section, when one is given); a section left with
// nothing but blanks loses its header too.
void DeleteConfigLine(std::string& text, char delimiter, const char* section, const char* line);
// Adds the folder to the PATH line (a "PATH ", "PATH=" or "SET PATH=" line) unless it is listed
// there already, ignoring case; without a PATH line, inserts "PATH <folder>;". A final ";" of
// the folder is ignored.
void AddPathEntry(std::string& text, const char* folder);
// Removes the first entry equal to the folder from the PATH line.
void DeletePathEntry(std::string& text, const char* folder);

}  // namespace cairnset
