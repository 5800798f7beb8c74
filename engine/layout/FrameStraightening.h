// A text frame turned upright for layout: the text engine's matrix taken off the art, and put
// back on whatever was made from it.
#pragma once

#include "sdk/Types.h"

struct FrameStraightening {
  RealMatrix straighten;  // puts the frame upright at the origin of its text matrix
  RealMatrix restore;     // puts art back where the frame was
  bool done;              // false: the frame was left alone (no matrix, or a singular one)
};

// Straightens art by the inverse of its text matrix (whose b and c the text engine negates).
FrameStraightening StraightenFrame(ArtHandle art);
// Applies the restoring matrix to art when the straightening was done.
void RestoreFrame(ArtHandle art, const FrameStraightening& s);
