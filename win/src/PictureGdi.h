#pragma once
// Recorded drawing calls played onto a window picture.

#include <vector>

#include "PictureSvg.h"

namespace win::detail {

TextLook LookOfFont(const LOGFONTW& font);
// Plays the calls in order; what a later call covers stays covered, as on a screen.
void PlayDrawing(SvgCanvas& svg, const std::vector<DrawRecord>& records);

}  // namespace win::detail
