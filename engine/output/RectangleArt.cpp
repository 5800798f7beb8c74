/*
 * Draws stroked and filled paths next to an existing art object. Each drawing function puts its
 * new path into that art's parent, on top or on the bottom, using rectangle bounds or points that
 * are already in document coordinates. Colours arrive as four bytes and become CMYK or gray, and
 * frame styles index a fixed table of widths, dashes, caps and joins. SetRectangleCorners reshapes
 * an existing path into a closed rectangle.
 */
#include "engine/output/RectangleArt.h"

#include <vector>

#include "engine/output/OutputPaths.h"
#include "frame/Suites.h"

namespace {

constexpr RealMatrix kIdentity = {1, 0, 0, 1, 0, 0};

// Starts from the filled style for its defaults, then turns the fill off and the stroke on.
PathStyle Stroked(Real width) {
  PathStyle style = FilledPathStyle(GrayColour(1.0));
  style.fillPaint = 0;
  style.strokePaint = 1;
  style.stroke.width = width;
  return style;
}

// The handles sit on the anchor, which gives a sharp, straight corner.
PathSegment Corner(Real h, Real v) { return {{h, v}, {h, v}, {h, v}, 1}; }

// A new path in the parent of art with these corners and style, or null.
ArtHandle NewPath(ArtHandle art, int16_t place, const std::vector<PathSegment>& corners, bool closed,
                  const PathStyle& style) {
  ArtHandle parent = nullptr, path = nullptr;
  // The new path goes into the parent of art, so art without a parent gives null.
  if (art == nullptr || sAIArt->GetArtParent(art, &parent) != 0 || parent == nullptr) return nullptr;
  if (sAIArt->NewArt(kPathArt, place, parent, &path) != 0 || path == nullptr) return nullptr;
  if (sAIPath->SetPathSegments(path, 0, static_cast<int16_t>(corners.size()), corners.data()) != 0 ||
      sAIPath->SetPathClosed(path, closed ? 1 : 0) != 0 || sAIPathStyle->SetPathStyle(path, &style) != 0) {
    // If any setup step fails, the partly built path is removed and null is returned.
    sAIArt->DisposeArt(path);
    return nullptr;
  }
  return path;
}

std::vector<PathSegment> RectangleCorners(const RealRect& r) {
  // The corners run top-left, top-right, bottom-right, bottom-left.
  return {Corner(r.left, r.top), Corner(r.right, r.top), Corner(r.right, r.bottom), Corner(r.left, r.bottom)};
}

}  // namespace

FxColor ColourOfBytes(const uint8_t* b) {
  // A null colour gives gray 1.0.
  if (b == nullptr) return GrayColour(1.0);
  // Any non-zero byte among the first three gives CMYK with b[3] as black: {255, 0, 0, 128}
  // becomes (1, 0, 0, 0.502). Otherwise b[3] alone gives a gray: {0, 0, 0, 255} becomes gray 1.0.
  if (b[0] != 0 || b[1] != 0 || b[2] != 0) return CmykColour(b[0] / 255.0, b[1] / 255.0, b[2] / 255.0, b[3] / 255.0);
  return GrayColour(b[3] / 255.0);
}

PathStyle FrameStyleOf(int32_t frameStyle) {
  struct Row {
    Real width;
    int16_t dashes;
    Real dash[2];
    int32_t cap, join;
  };
  static const Row kRows[] = {
      {0, 0, {0, 0}, kButtCap, kMiterJoin},                    // 0: no stroke
      {0.5, 0, {0, 0}, kButtCap, kMiterJoin},                  // 1
      {1.1, 2, {0.03, 2.38}, kRoundCap, kBevelJoin},           // 2: dots
      {1.1, 2, {0.03, 2.38}, kRoundCap, kBevelJoin},           // 3
      {1, 0, {0, 0}, kButtCap, kMiterJoin},                    // 4
      {2.5, 0, {0, 0}, kButtCap, kMiterJoin},                  // 5
      {5, 0, {0, 0}, kButtCap, kMiterJoin},                    // 6
      {1.6666666666666667, 0, {0, 0}, kButtCap, kMiterJoin},   // 7: and a second rectangle
      {5, 2, {0.7, 1}, kButtCap, kMiterJoin},                  // 8: dashes
  };
  // An index outside the table, such as -1 or 9, takes a zero-width row with no dashes.
  const bool known = frameStyle >= 0 && frameStyle < static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);
  const Row row = known ? kRows[frameStyle] : Row{0, 0, {0, 0}, kButtCap, kMiterJoin};
  PathStyle style = Stroked(row.width);
  // The stroke is painted for every style except 0, including out-of-range styles, which then have
  // width 0.
  style.strokePaint = frameStyle != 0;
  style.stroke.dash.length = row.dashes;
  style.stroke.dash.array[0] = row.dash[0];
  style.stroke.dash.array[1] = row.dash[1];
  style.stroke.cap = row.cap;
  style.stroke.join = row.join;
  return style;
}

ArtHandle DrawColourRectangle(ArtHandle art, const RealRect& bounds, const uint8_t* colour) {
  // Placed at the bottom of the parent, so the colour rectangle lies behind the parent's other
  // children.
  return NewPath(art, kPlaceInsideOnBottom, RectangleCorners(bounds), true, FilledPathStyle(ColourOfBytes(colour)));
}

ArtHandle DrawFramedRectangle(ArtHandle art, const RealRect& bounds, const char* patternName, const uint8_t* colour,
                              int32_t frameStyle) {
  PathStyle style = FrameStyleOf(frameStyle);
  style.fillPaint = 1;
  style.fill.color = ColourOfBytes(colour);
  PatternHandle pattern = nullptr;
  // When a pattern of that name is found, the fill becomes that pattern with an identity matrix in
  // place of the byte colour.
  if (patternName != nullptr && sAIPattern != nullptr && sAIPattern->GetPatternByName(patternName, &pattern) == 0 &&
      pattern != nullptr) {
    style.fill.color = FxColor{};
    style.fill.color.kind = kPatternColor;
    style.fill.color.pattern = pattern;
    style.fill.color.matrix = kIdentity;
  }
  ArtHandle outer = NewPath(art, kPlaceInsideOnTop, RectangleCorners(bounds), true, style);
  // Only style 7 adds an inner rectangle. For every other style the outer path, or null, is
  // returned.
  if (outer == nullptr || frameStyle != 7) return outer;
  // The inset is twice the stroke width. Style 7 has width 1.6667, so the inset is 3.3333: a left
  // of 0 and a right of 100 become 3.3333 and 96.6667.
  const Real in = 2 * style.stroke.width;
  PathStyle inner = style;
  // The inner rectangle is stroke only. Its path is what is returned, and the outer path stays in
  // place even when the inner one fails.
  inner.fillPaint = 0;
  return NewPath(art, kPlaceInsideOnTop,
                 RectangleCorners({bounds.left + in, bounds.top - in, bounds.right - in, bounds.bottom + in}), true,
                 inner);
}

ArtHandle DrawBracket(ArtHandle art, const RealRect& r) {
  // An open path from top-right across to top-left, down to bottom-left and back out to
  // bottom-right: a "[" shape stroked at 1.5.
  return NewPath(art, kPlaceInsideOnTop,
                 {Corner(r.right, r.top), Corner(r.left, r.top), Corner(r.left, r.bottom), Corner(r.right, r.bottom)},
                 false, Stroked(1.5));
}

ArtHandle DrawOpenLine(ArtHandle art, const RealPoint* points, int count) {
  // Only two or three points are accepted, giving an open line stroked at 0.5.
  if (points == nullptr || count < 2 || count > 3) return nullptr;
  std::vector<PathSegment> corners;
  for (int i = 0; i < count; ++i) corners.push_back(Corner(points[i].h, points[i].v));
  return NewPath(art, kPlaceInsideOnBottom, corners, false, Stroked(0.5));
}

ArtHandle DrawTriangle(ArtHandle art, const RealRect& r, const uint8_t* colour) {
  // The top edge runs from left to right and the apex sits at the bottom middle, so the triangle
  // points down.
  return NewPath(art, kPlaceInsideOnBottom,
                 {Corner(r.left, r.top), Corner(r.right, r.top), Corner((r.left + r.right) / 2, r.bottom)}, true,
                 FilledPathStyle(ColourOfBytes(colour)));
}

int32_t SetRectangleCorners(ArtHandle path, const RealRect& bounds) {
  const std::vector<PathSegment> corners = RectangleCorners(bounds);
  // The count is set to 4 first so that SetPathSegments can write all four corners. Each step's
  // error is returned as soon as it occurs.
  if (int32_t e = sAIPath->SetPathSegmentCount(path, 4)) return e;
  if (int32_t e = sAIPath->SetPathSegments(path, 0, 4, corners.data())) return e;
  return sAIPath->SetPathClosed(path, 1);
}
