// The human-readable text under a code: point text in CMYK black (so that a recolouring of the
// code's black takes it too), in the font asked for when the host has it, else the host's gothic.
#pragma once

#include <string>

#include "frame/Suites.h"

namespace standin {

struct Caption {
  std::string text;         // platform bytes
  std::string font;         // may be empty
  double size = 0;          // points
  double tracking = 0;      // points between characters
  double baseline = 0;      // y of the baseline
  double slotLeft = 0, slotRight = 0;  // the width the text belongs to
  int align = 1;            // 0 left, 1 centre, 2 right within the slot
};

// The text's advance width in points (tracking between characters included).
double CaptionWidth(const Caption& caption);
// A point text at the bottom of the group; its left and right edges in *left and *right.
HostErr AddCaption(ArtHandle group, const Caption& caption, double* left, double* right);

}  // namespace standin
