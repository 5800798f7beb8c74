// The runner's reading of a frame script as the engine took it, for what the compose lost
// without a word: an IF never closed, tags the engine does not know, ^# references that swallow
// the text after their value, barcode types that no maker draws, pictures that are missing or
// whose names have a ".." part, stored items that the art database does not hold. The
// engine's own markup readers decide, and what became of the text after an open condition is
// what the engine's run told; the walk only finds the tags and references.
#pragma once

#include <string>
#include <vector>

#include "engine/markup/OpenConditions.h"

namespace folixhost {

// The warnings about one frame's script (UTF-8) as filled for its record, each naming the frame
// by place; kept tells that the compose left the frame as it stood (nothing printable was
// composed from it), open what the engine told of the conditions that its run over the frame
// left open (none: it left none, or did not interpret the frame). Pictures and the art database
// are looked for in the stand-in Windows file system.
std::vector<std::string> CheckFrameScript(const std::string& place, const std::string& script, bool kept,
                                          const OpenConditions& open);

}  // namespace folixhost
