// Combined-character groups and ruby of a merged frame, set as point texts over their base
// characters once the merged text is written.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/suites/DocTypes.h"

// A base character written into the merged frame: its character index there and the index of
// its entry in InlineOutputList.
struct MergeMark {
  int32_t char_index;
  int32_t entry;
};
using MergeMarks = std::vector<MergeMark>;

// Places the groups and the ruby readings recorded while writing, in the order recorded.
void PlaceMergedGroupsAndRuby(ArtHandle frame, const MergeMarks& groups, const MergeMarks& ruby);
