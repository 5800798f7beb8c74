#include "engine/layout/MergedGroupsRuby.h"

// The point texts of groups and ruby come with the combined-character output; until then the
// base characters stand alone in the merged frame.
void PlaceMergedGroupsAndRuby(ArtHandle frame, const MergeMarks& groups, const MergeMarks& ruby) {
  (void)frame;
  (void)groups;
  (void)ruby;
}
