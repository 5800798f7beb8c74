// Rewrites a file whole without risking its old contents: the new contents go into a file
// beside it (the path + ".new"), and only a new file that was written completely replaces the
// old one.
#pragma once

#include <windows.h>

#include <functional>

inline constexpr char kReplacementSuffix[] = ".new";

enum class ReplaceResult {
  kReplaced,
  kCannotCreate,  // the new file could not be made; the old file is untouched
  kIncomplete,    // write reported a failure or the file did not close; the new file is removed
  kNotMoved,      // the new file is complete but could not take the old one's place; it stays
                  // beside the old one under the suffix
};

// write gets the open new file and returns whether everything went in.
ReplaceResult ReplaceFileContents(const char* path, const std::function<bool(HFILE file)>& write);
