// Writing the interpreted characters into the merged frame, run by run, with their styles.
#pragma once

#include "engine/layout/MergedGroupsRuby.h"
#include "sdk/suites/DocTypes.h"

// Appends InlineOutputList to the frame's story. Entries that start a combined group or carry
// ruby are written alone and recorded, with the character index they got, in groups and ruby.
void WriteMergedText(ArtHandle frame, int charset, MergeMarks* groups, MergeMarks* ruby);
