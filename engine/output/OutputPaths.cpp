/*
 * Builds host colour values and closed filled paths. The three colour constructors zero an FxColor
 * and set only its kind and components, HostColourOf maps a markup colour spec onto them, and
 * DrawFilledCorners turns layout corner points into a filled path inside a group.
 */
#include "engine/output/OutputPaths.h"

#include <vector>

#include "engine/output/DocumentPoint.h"
#include "frame/Suites.h"

FxColor GrayColour(double gray) {
  FxColor c{};
  c.kind = kGrayColor;
  c.gray = gray;
  return c;
}

FxColor CmykColour(double c, double m, double y, double k) {
  FxColor colour{};
  colour.kind = kFourColor;
  colour.cyan = c;
  colour.magenta = m;
  colour.yellow = y;
  colour.black = k;
  return colour;
}

FxColor RgbColour(double r, double g, double b) {
  FxColor colour{};
  colour.kind = kThreeColor;
  colour.red = r;
  colour.green = g;
  colour.blue = b;
  return colour;
}

FxColor HostColourOf(const ColourSpec& spec) {
  const double k = 65535.0;
  // RGB reads value[1] to value[3] and leaves value[0] unused. Each value is divided by 65535:
  // 65535 gives 1.0 and 32768 gives about 0.5.
  if (spec.kind == kColourRgb) return RgbColour(spec.value[1] / k, spec.value[2] / k, spec.value[3] / k);
  if (spec.kind == kColourCmyk)
    return CmykColour(spec.value[0] / k, spec.value[1] / k, spec.value[2] / k, spec.value[3] / k);
  // Any other kind becomes kNoColor.
  FxColor none{};
  none.kind = kNoColor;
  return none;
}

PathStyle FilledPathStyle(const FxColor& fill) {
  PathStyle style{};
  style.fillPaint = 1;
  style.fill.color = fill;
  // These stroke fields are set, but strokePaint stays zero from the value-initialised style. The
  // stroke is painted only when a caller turns it on, as Stroked in RectangleArt does.
  style.stroke.color = GrayColour(1.0);
  style.stroke.width = 1.0;
  style.stroke.miterLimit = 4.0;
  return style;
}

ArtHandle DrawFilledCorners(ArtHandle group, const LayoutPoint* corners, int16_t count, const FxColor& fill) {
  ArtHandle path = nullptr;
  if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path) != 0 || path == nullptr) return nullptr;
  std::vector<PathSegment> segments(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i) {
    const RealPoint p = DocumentPointOf(corners[i].x, corners[i].y);
    segments[static_cast<size_t>(i)] = {p, p, p, 1};
  }
  const PathStyle style = FilledPathStyle(fill);
  // If any of the three setup calls fails, the partly built path is disposed and null is returned.
  if (sAIPath->SetPathSegments(path, 0, count, segments.data()) != 0 || sAIPath->SetPathClosed(path, 1) != 0 ||
      sAIPathStyle->SetPathStyle(path, &style) != 0) {
    sAIArt->DisposeArt(path);
    return nullptr;
  }
  return path;
}
