// The runner's reading of a frame script as the engine will take it, for what the compose would
// lose without a word: an IF never closed, tags the engine does not know, ^# references that
// swallow the text after their value, barcode types that no maker draws, picture files that are
// missing. The engine's own markup readers decide; the walk only finds the tags and references.
#pragma once

#include <string>
#include <vector>

namespace folixhost {

// The warnings about one frame's script (UTF-8) as filled for its record, each naming the frame
// by place. Pictures are looked for in the stand-in Windows file system.
std::vector<std::string> CheckFrameScript(const std::string& place, const std::string& script);

}  // namespace folixhost
