#pragma once
// The file commands of the setup script. Paths are bytes in the system's code page, as
// NextToken gives them (installer/Paths.h); relative paths are taken from the working folder.
// Results: 1 done (also when nothing matched), 3 the user chose to stop, 4 done after a retry,
// 5 the user skipped the item.

#include <string>
#include <vector>

namespace cairnset {

int MakeDirectory(const char* folder);
// Removes an empty folder; failures are ignored.
void RemoveEmptyDirectory(const char* folder);
void RemoveFiles(const char* pattern, bool recursive);
// Nothing for an empty path, a drive's root, or the Windows or system folder; otherwise up to
// 32 rounds of emptying and removing the folder. Links inside are removed, never entered.
void RemoveTree(const char* folder);
int CopyFiles(const char* destination, const char* sourcePattern, bool expand, bool recursive);
int CopyTree(const char* destination, const char* source, bool expand);
int MoveFiles(const char* destination, const char* sourcePattern);
// MERGE: the destination is replaced by the sources in order, which are then deleted (asked
// first). A source that cannot be opened is left out; when none can, or when the merged file
// cannot be written whole, the destination and every source stay as they were.
void MergeFiles(const char* destination, const std::vector<std::string>& sources);
void ApplyAttributes(const char* pattern, const char* words);
void CreateShortcut(const char* shortcut, const char* target);
// 1 when the source is older than the destination, -1 when newer, 0 when equal to the second.
int CompareFileTimes(const char* destination, const char* source);

}  // namespace cairnset
