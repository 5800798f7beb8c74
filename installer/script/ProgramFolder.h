#pragma once
// The program folder: where the installer's own files (the setup script, the agreement file,
// the cover picture, the first disk) are found.

namespace cairnset {

// Takes the program's path from the command line (a quoted path, else the text up to the
// first blank; at most 510 characters looked at) and keeps its folder in the state; a path
// directly in a drive root keeps the root's backslash. A bare file name takes the folder of
// the program's own file instead, never the folder it was started from. The working folder
// then changes to that folder.
void FindProgramFolder();

}  // namespace cairnset
