// The SVG that embedded placing reads: the svg element's width and height, rect, polygon and
// path (absolute M, L, C and Z), fill and stroke as #rrggbb or device-cmyk(), stroke-width.
// Everything else is skipped.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sdk/suites/PathStyleSuite.h"
#include "sdk/suites/PathSuite.h"

namespace host::io {

struct SvgSubpath {
  std::vector<PathSegment> segments;
  bool closed = false;
};

// One element: a path when it has one subpath, else a compound path.
struct SvgShape {
  std::vector<SvgSubpath> subpaths;
  PathStyle style{};
};

// Coordinates in points with y up and the picture's bottom-left at (0, 0).
struct SvgPicture {
  double width = 0, height = 0;
  std::vector<SvgShape> shapes;  // back to front, as written
};

// Nothing when the text has no svg element with a positive size.
std::optional<SvgPicture> ReadSvg(std::string_view text);

}  // namespace host::io
