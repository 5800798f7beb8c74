// Combined-character groups and ruby of a merged frame, set as point texts over their base
// characters once the merged text is written.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/Types.h"
#include "sdk/suites/DocTypes.h"

// A base character written into the merged frame: its character index there and the index of
// its entry in InlineOutputList.
struct MergeMark {
  int32_t char_index;
  int32_t entry;
};
using MergeMarks = std::vector<MergeMark>;

// Places the groups and the ruby readings recorded while writing, in the order recorded. A base
// the host did not set (overset) gets nothing.
void PlaceMergedGroupsAndRuby(ArtHandle frame, const MergeMarks& groups, const MergeMarks& ruby);

// Sets the groupCount characters of InlineAuxList from groupStart as one horizontal point text
// above the frame, scaled into the base's em box (lineExtent along the line, crossExtent across).
void PlaceKumimojiText(ArtHandle frame, int32_t groupStart, int32_t groupCount, int32_t groupKind,
                       double lineExtent, double crossExtent, RealPoint origin);
// Sets the reading characters as a point text at half size over the base, spread by spacing.
void PlaceRubyText(ArtHandle frame, int32_t rubyStart, int32_t rubyCount, double spacing, double offset,
                   double baseWidth, double baseHeight, RealPoint origin);
