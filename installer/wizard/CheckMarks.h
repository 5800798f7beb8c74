#pragma once
// The check-mark bitmaps: the 16 x 16 image of each caption kind, in the order of their image
// rows (check box, radio button, the same two for other uses, then the drive kinds: fixed,
// removable, network, CD-ROM, RAM disk), unchecked or unpressed in the left column and checked
// or pressed in the right one.

#include <string>
#include <vector>

namespace cairnset {

constexpr int kCheckMarkWidth = 32;
constexpr int kCheckMarkHeight = 144;

// The image bitmap (mask: false) as rows of palette letters, blank where nothing is drawn; the
// mask (mask: true) is black ("#") where the image is drawn and white (".") elsewhere.
std::vector<std::string> CheckMarkRows(bool mask);

}  // namespace cairnset
