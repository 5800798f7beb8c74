/*
 * Formats and parses the debug line that reports a frame's open IF levels. OpenConditionsLine
 * writes the frame in hex, the depth and one 0/1 flag for each kept level. ReadOpenConditions
 * accepts only a line of exactly that shape. Both sides cap the flags at kInlineIfLevels.
 */
#include "engine/markup/OpenConditions.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kLine[] = "Quirewell-Engine: frame %08X ends with %d open IF levels, composed: %s\n";
// The depth is at most INT16_MAX, five digits; a flag for each level kept.
constexpr char kRead[] = "Quirewell-Engine: frame %8X ends with %5d open IF levels, composed: %20[01]%n";
static_assert(kInlineIfLevels == 20, "kRead reads a flag for each level kept");

}  // namespace

std::string OpenConditionsLine(int32_t frame, int depth, const ConditionLevels& levels) {
  std::string composed;
  // Levels deeper than those kept get no flag: a depth of 25 writes 20 flags, and a depth of 3
  // with levels 1 and 3 composed writes 101.
  for (int level = 1; level <= std::min(depth, kInlineIfLevels); ++level)
    composed += levels.ActiveAt(level) ? '1' : '0';
  char line[128];
  std::snprintf(line, sizeof line, kLine, static_cast<unsigned>(frame), depth, composed.c_str());
  return line;
}

void TellOpenConditions(int32_t frame, int depth, const ConditionLevels& levels) {
  if (depth > 0) OutputDebugStringA(OpenConditionsLine(frame, depth, levels).c_str());
}

std::optional<OpenConditions> ReadOpenConditions(std::string_view line) {
  const std::string text(line);
  unsigned frame = 0;
  int depth = 0, end = 0;
  char composed[kInlineIfLevels + 1] = {};
  // %n records the bytes consumed and is not counted in sscanf's result, so a full match returns
  // 3.
  if (std::sscanf(text.c_str(), kRead, &frame, &depth, composed, &end) != 3) return std::nullopt;
  const std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(end));
  // The line must end right after the flags with one newline, and the number of flags must equal
  // the capped depth.
  if (rest != "\n" || depth < 1 || static_cast<int>(std::strlen(composed)) != std::min(depth, kInlineIfLevels))
    return std::nullopt;
  return OpenConditions{static_cast<int32_t>(frame), depth, composed};
}
