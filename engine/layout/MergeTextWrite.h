// Writing the interpreted characters into the merged frame, run by run, with their styles.
#pragma once

#include "engine/layout/MergedGroupsRuby.h"
#include "engine/markup/InlineChars.h"
#include "sdk/suites/DocTypes.h"
#include "sdk/text/TextTypes.h"

// The local character and paragraph features of a range, from the records a merged character
// carries. Scales above 100 are written as 100; an empty set name clears the paragraph's set.
void SetInlineCharFeatures(TextRangeRef at, const InlineStyleRecord& style);
void SetInlineParaFeatures(TextRangeRef at, const InlineParaRecord& paragraph);

// While one is open, the features objects made from equal records are made once; the last
// one to close releases them.
class InlineFeatureScope {
 public:
  InlineFeatureScope();
  ~InlineFeatureScope();
  InlineFeatureScope(const InlineFeatureScope&) = delete;
  InlineFeatureScope& operator=(const InlineFeatureScope&) = delete;
};

// Appends InlineOutputList to the frame's story. Entries that start a combined group or carry
// ruby are written alone and recorded, with the character index they got, in groups and ruby.
void WriteMergedText(ArtHandle frame, int charset, MergeMarks* groups, MergeMarks* ruby);
