// Rewrites a file whole without risking its old contents: the new contents go into a new file
// beside it, are flushed to the disk, and only a new file that was written completely takes the
// old one's place, in one step. The old file is never deleted first. The new file gets a short
// name of its own, made only where no file is: it never stands on another file of the folder,
// and it fits wherever the target fits (a shorter name still where a deep folder leaves no room
// for the usual one).
#pragma once

#include <windows.h>

#include <functional>

// The new file's usual name: this prefix, eight hexadecimal digits and this extension.
inline constexpr char kReplacementPrefix[] = "~fx";
inline constexpr char kReplacementExtension[] = ".tmp";

enum class ReplaceResult {
  kReplaced,
  kCannotCreate,  // the new file could not be made; the old file is untouched
  kIncomplete,    // write reported a failure, or the file did not flush or close
  kNotMoved,      // the new file is complete but could not take the old one's place
};
// On every failure the old file is as it was and no new file is left beside it.

// write gets the open new file and returns whether everything went in.
ReplaceResult ReplaceFileContents(const char* path, const std::function<bool(HFILE file)>& write);
