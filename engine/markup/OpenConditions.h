// The conditions that a frame's script leaves open at its end, told by the engine as a line of
// debug output for the debugger that watches it, and read back from that line: how many levels
// no /IF closed and whether the text inside each was composed. The frame is named by the low 32
// bits of its handle, as compose requests name art.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/markup/ConditionLevels.h"

struct OpenConditions {
  int32_t frame = 0;     // the low 32 bits of the frame's handle
  int depth = 0;         // the levels left open; 0 when none was told of
  std::string composed;  // '1' or '0' for each of the first kInlineIfLevels levels, outermost first

  // Whether the text inside level 1 (outermost) to depth was composed; a deeper level than the
  // engine keeps never is.
  bool Composed(int level) const {
    return level >= 1 && level <= static_cast<int>(composed.size()) && composed[level - 1] == '1';
  }
};

// The line that tells the levels a run left open (depth of them, as levels holds them).
std::string OpenConditionsLine(int32_t frame, int depth, const ConditionLevels& levels);

// Writes that line as debug output when depth is above 0: most frames close every level and
// tell nothing.
void TellOpenConditions(int32_t frame, int depth, const ConditionLevels& levels);

// A line of debug output read back; none when it is no such line.
std::optional<OpenConditions> ReadOpenConditions(std::string_view line);
