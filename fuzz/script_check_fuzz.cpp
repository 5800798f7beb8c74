// The runner's reading of a frame script over arbitrary scripts, and whatever the engine may have
// told of the conditions the script left open: it never fails, and every warning names the frame
// it is about. The same bytes read as a line of the engine's debug output give a report of at
// least one level with a flag for each level the engine keeps, or none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/tools/ScriptCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (const std::optional<OpenConditions> read = ReadOpenConditions(script))
    if (read->depth < 1 || static_cast<int>(read->composed.size()) != std::min(read->depth, kInlineIfLevels))
      std::abort();
  // The first bytes say how many levels were left open and which of them were composed.
  OpenConditions told;
  told.depth = size > 0 ? data[0] % 24 : 0;
  for (int level = 1; level <= told.depth && level <= kInlineIfLevels; ++level)
    told.composed += static_cast<std::size_t>(level) < size && (data[level] & 1) != 0 ? '1' : '0';
  for (const bool kept : {false, true})
    for (const OpenConditions& open : {OpenConditions{}, told})
      for (const std::string& line : folixhost::CheckFrameScript("frame", script, kept, open))
        if (line.rfind("frame: ", 0) != 0) std::abort();
  return 0;
}
