#include "engine/output/Boxes.h"

#include <vector>

#include "engine/output/OutputPaths.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

// What a band without its own colour is filled with.
enum class BandFallback { kPrevious, kWhite, kDarkBand };

struct BandColour {
  ColourSpec TableElementData::*colour;
  BandFallback fallback;
};

// Border: a band takes the colour of the path drawn before it. Cell: a dark band is white, a
// light band takes the dark band's colour.
constexpr BandColour kBorderLight{&TableElementData::border_color_light, BandFallback::kPrevious};
constexpr BandColour kBorderDark{&TableElementData::border_color_dark, BandFallback::kPrevious};
constexpr BandColour kCellDark{&TableElementData::border_color_dark, BandFallback::kWhite};
constexpr BandColour kCellLight{&TableElementData::border_color_light, BandFallback::kDarkBand};

FxColor BandFill(const TableElementData& table, const BandColour& band, const FxColor& before) {
  const ColourSpec& own = table.*band.colour;
  if (own.kind != kColourNone) return HostColourOf(own);
  return band.fallback == BandFallback::kWhite ? GrayColour(0) : before;
}

// The raised (border) or sunken (cell) frame between the outer box and the box set in by inset.
void DrawBands(ArtHandle group, double x, double y, double w, double h, double inset, const FxColor& topLeft,
               const FxColor& bottomRight) {
  const LayoutPoint first[6] = {{x, y - h},         {x, y},         {x + w, y}, {x + w - inset, y - inset},
                                {x + inset, y - inset}, {x + inset, y - h + inset}};
  const LayoutPoint second[6] = {{x + w, y},         {x + w, y - h}, {x, y - h}, {x + inset, y - h + inset},
                                 {x + w - inset, y - h + inset}, {x + w - inset, y - inset}};
  DrawFilledCorners(group, first, 6, topLeft);
  DrawFilledCorners(group, second, 6, bottomRight);
}

void DrawRectangle(ArtHandle group, double left, double top, double right, double bottom, const FxColor& fill) {
  const LayoutPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  DrawFilledCorners(group, corners, 4, fill);
}

// A filled copy of an area frame's shape: just below the frame when the frame stays, so that it
// never covers the frame's own text; at the bottom of the result group when the frame goes, where
// it lies under the composed text, turns with the group and goes when the group is composed again.
void FillFrameShape(ArtHandle group, ArtHandle frame, const FxColor& fill, bool frameKept) {
  ArtHandle shape = nullptr;
  int16_t count = 0;
  if (sAITextFrame->GetPathObject(frame, &shape) != 0 || shape == nullptr ||
      sAIPath->GetPathSegmentCount(shape, &count) != 0 || count <= 0)
    return;
  std::vector<PathSegment> segments(static_cast<size_t>(count));
  if (sAIPath->GetPathSegments(shape, 0, count, segments.data()) != 0) return;
  ArtHandle path = nullptr;
  const int16_t order = frameKept ? kPlaceBelow : kPlaceInsideOnBottom;
  if (sAIArt->NewArt(kPathArt, order, frameKept ? frame : group, &path) != 0 || path == nullptr) return;
  const PathStyle style = FilledPathStyle(fill);
  if (sAIPath->SetPathSegments(path, 0, count, segments.data()) != 0 || sAIPath->SetPathClosed(path, 1) != 0 ||
      sAIPathStyle->SetPathStyle(path, &style) != 0)
    sAIArt->DisposeArt(path);
}

}  // namespace

void DrawBackgroundBox(ArtHandle group, const LayoutElement& body, ArtHandle frame, bool frameKept) {
  if (body.body.background.kind == kColourNone) return;
  const FxColor fill = HostColourOf(body.body.background);
  int16_t type = kPointTextType;
  if (frame != nullptr && sAITextFrame->GetType(frame, &type) == 0 && type == kInPathTextType) {
    uint8_t linked = 0;
    const EngineGlobals* g = Engine();
    if (sAITextFrame->PartOfLinkedText(frame, &linked) == 0 && linked != 0 && g != nullptr) {
      for (int i = 1; i < kFrameTableSize; ++i)
        if (g->ThreadFrameTable[i] != nullptr) FillFrameShape(group, g->ThreadFrameTable[i], fill, frameKept);
    } else {
      FillFrameShape(group, frame, fill, frameKept);
    }
    return;
  }
  const double x = body.x, y = body.y, w = body.w, h = body.h;
  DrawRectangle(group, x, y, x + w, y - h, fill);
}

void DrawHorizontalRule(ArtHandle group, const LayoutElement& rule) {
  const double m = 2;
  const double x = rule.x, y = rule.y, w = rule.w, h = rule.h;
  const bool noshade = rule.rule.noshade != 0;
  if (rule.rule.colour.kind != kColourNone && h > 2 + 2 * m) {
    const double i = noshade ? 0 : 1;
    DrawRectangle(group, x + i, y - i - m, x + w - i, y - h + i + m, HostColourOf(rule.rule.colour));
  }
  if (noshade) return;
  // The bevel lies inside the 2-point margins above and below the rule.
  DrawBands(group, x, y - m, w, h - 2 * m, 1, GrayColour(0.6667), GrayColour(0.3333));
}

void DrawTableBorder(ArtHandle group, const LayoutElement& table) {
  const TableElementData& t = table.table;
  const double b = t.border;
  if (b == 0) return;
  const double x = table.x, y = table.y, w = table.w, h = table.h;
  FxColor previous = GrayColour(0);
  if (t.border_color.kind != kColourNone) {
    previous = HostColourOf(t.border_color);
    const LayoutPoint corners[4] = {{x, y - h}, {x, y}, {x + w, y}, {x + w, y - h}};
    DrawFilledCorners(group, corners, 4, previous);
  }
  const FxColor light = BandFill(t, kBorderLight, previous);
  const FxColor dark = BandFill(t, kBorderDark, light);
  DrawBands(group, x, y, w, h, b, light, dark);
}

void DrawTableCell(ArtHandle group, const LayoutElement& table, const LayoutElement& cell) {
  const TableElementData& t = table.table;
  const double e = t.cell_spacing / 2;
  const double x = cell.x, y = cell.y, w = cell.w, h = cell.h;
  const double b = t.border;
  FxColor fill{};
  if (cell.cell.background.kind != kColourNone)
    fill = HostColourOf(cell.cell.background);
  else if (b != 0 && t.border_color.kind != kColourNone)
    fill = GrayColour(0);  // cells cover the border colour
  if (fill.kind != kNoColor) DrawRectangle(group, x + e, y - e, x + w - e, y - h + e, fill);
  if (b == 0) return;
  const double f = b < 1 ? b : 1;
  const FxColor dark = BandFill(t, kCellDark, GrayColour(0));
  const FxColor light = BandFill(t, kCellLight, dark);
  DrawBands(group, x + e, y - e, w - 2 * e, h - 2 * e, f, dark, light);
}

ArtHandle DrawCirclePath(ArtHandle parent, RealPoint centre, double diameter) {
  const double r = diameter / 2, k = r * 0.552277, cx = centre.h, cy = centre.v;
  const PathSegment s[4] = {
      {{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}, 0},
      {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}, 0},
      {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}, 0},
      {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}, 0},
  };
  ArtHandle path = nullptr;
  if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, parent, &path) != 0 || path == nullptr) return nullptr;
  const PathStyle style = FilledPathStyle(GrayColour(1));
  if (sAIPath->SetPathSegments(path, 0, 4, s) != 0 || sAIPath->SetPathClosed(path, 1) != 0 ||
      sAIPathStyle->SetPathStyle(path, &style) != 0) {
    sAIArt->DisposeArt(path);
    return nullptr;
  }
  return path;
}
