/*
 * Draws a layout element's chart objects as filled paths: a radar of nested triangles, a histogram
 * of bar rows and a checklist of circles. Each draws into a new group inside the result group;
 * radar and histogram store that group in e.art. When the document has a layer titled
 * "RADARCHART", the radar instead moves the corners of that layer's template path and makes no new
 * art.
 */
#include "engine/output/Charts.h"

#include <cmath>
#include <cstring>

#include "engine/output/Boxes.h"
#include "engine/output/DocumentPoint.h"
#include "engine/output/OutputPaths.h"
#include "engine/output/PathBounds.h"
#include "frame/Suites.h"

namespace {

// The two lower corners of each triangle lie at this angle from the upward vertical, on either
// side.
constexpr double kTheta = 1.0471973333333333;

// Linear in the item; e.g. item 2 at scale 1 gives 1.565 + 4.49 = 6.055, and scale 0 gives 1.565.
double Radius(double item, double scale) { return 1.565 + item * 2.245 * scale; }

ArtHandle NewChartGroup(ArtHandle group) {
  ArtHandle chart = nullptr;
  if (sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, group, &chart) != 0) return nullptr;
  return chart;
}

// The path of the "RADARCHART" layer: its first art's first child, or the first child of that
// one's edit art when it is plug-in art. Null when the chain does not end in a path.
ArtHandle RadarTemplate(LayerHandle layer) {
  ArtHandle top = nullptr, art = nullptr;
  if (sAILayer->GetFirstArtOfLayer(layer, &top) != 0 || top == nullptr) return nullptr;
  if (sAIArt->GetArtFirstChild(top, &art) != 0 || art == nullptr) return nullptr;
  int16_t type = kUnknownArt;
  if (sAIArt->GetArtType(art, &type) != 0) return nullptr;
  if (type == kPluginArt) {
    ArtHandle edit = nullptr;
    if (sAIPluginGroup->GetPluginArtEditArt(art, &edit) != 0 || edit == nullptr) return nullptr;
    if (sAIArt->GetArtFirstChild(edit, &art) != 0 || art == nullptr) return nullptr;
    if (sAIArt->GetArtType(art, &type) != 0) return nullptr;
  }
  return type == kPathArt ? art : nullptr;
}

void MoveTemplate(ArtHandle path, const double r[3]) {
  int16_t count = 0;
  // Fewer than three segments: there is nothing to move the corners into.
  if (sAIPath->GetPathSegmentCount(path, &count) != 0 || count < 3) return;
  RealRect b{};
  if (GetPathSegmentBounds(path, b) != 0) return;
  // Centred across the template's bounds and one third up from their bottom.
  const double cx = (b.left + b.right) / 2, cy = b.bottom + (b.top - b.bottom) / 3;
  const RealPoint p[3] = {{cx, cy + r[0]},
                          {cx - r[1] * std::sin(kTheta), cy - r[1] * std::cos(kTheta)},
                          {cx + r[2] * std::sin(kTheta), cy - r[2] * std::cos(kTheta)}};
  PathSegment s[3];
  // In and out handles sit on the anchor, so the sides are straight.
  for (int i = 0; i < 3; ++i) s[i] = {p[i], p[i], p[i], 1};
  // Only the first three segments are replaced; any later ones stay as they were.
  sAIPath->SetPathSegments(path, 0, 3, s);
}

// NaN and negatives draw nothing; the cast stays defined for any double.
int32_t BarCount(double item) {
  if (!(item > 0)) return 0;
  // E.g. 7.9 gives 7, and anything at or above the limit gives the limit.
  if (item >= kHistogramBarLimit) return kHistogramBarLimit;
  return static_cast<int32_t>(item);
}

}  // namespace

void DrawRadarChart(ArtHandle group, LayoutElement& e) {
  const double* items = e.object.chart_items;
  LayerHandle layer = nullptr;
  if (sAILayer->GetLayerByTitle(&layer, "RADARCHART") == 0 && layer != nullptr) {
    ArtHandle path = RadarTemplate(layer);
    const double r[3] = {Radius(items[0], 1), Radius(items[1], 1), Radius(items[2], 1)};
    if (path != nullptr) MoveTemplate(path, r);
    // Returns even when no template path is found, so nothing is drawn then.
    return;
  }
  ArtHandle chart = NewChartGroup(group);
  if (chart == nullptr) return;
  e.art = chart;
  const double cx = e.x + e.w / 2.0, cy = e.y - e.h / 2.0;
  // 257 triangles shrinking from full size to scale 0, the largest first so each smaller one lies
  // on top.
  for (int i = 0; i <= 256; ++i) {
    const double s = (256 - i) / 256.0;
    const double r1 = Radius(items[0], s), r2 = Radius(items[1], s), r3 = Radius(items[2], s);
    const LayoutPoint corners[3] = {{cx, cy + r1},
                                    {cx - r2 * std::sin(kTheta), cy - r2 * std::cos(kTheta)},
                                    {cx + r3 * std::sin(kTheta), cy - r3 * std::cos(kTheta)}};
    // The cyan and black amounts grow as the triangles shrink toward the centre.
    const FxColor fill = CmykColour(0.5 + 0.3 * (1 - s), 0, 1, 0.8 * (1 - s));
    ArtHandle path = DrawFilledCorners(chart, corners, 3, fill);
    if (path == nullptr) continue;
    PathStyle style{};
    if (sAIPathStyle->GetPathStyle(path, &style) != 0) continue;
    style.stroke.color = fill;
    style.stroke.width = 0.5;
    sAIPathStyle->SetPathStyle(path, &style);
  }
}

void DrawHistogram(ArtHandle group, LayoutElement& e) {
  ArtHandle chart = NewChartGroup(group);
  if (chart == nullptr) return;
  e.art = chart;
  // Twenty bars and three gaps fill e.w; e.g. e.w 100.831 gives bars 5 wide.
  const double gap = 0.277, b = (e.w - 3 * gap) / 20;
  const double* items = e.object.chart_items;
  const struct {
    int32_t bars;
    FxColor fill;
  } series[4] = {{20, CmykColour(0, 0, 0, 0.85)},
                 {BarCount(items[2]), CmykColour(0.05, 0.05, 0.15, 0.05)},
                 {BarCount(items[1]), CmykColour(0.2, 0, 1, 0)},
                 {BarCount(items[0]), CmykColour(0.5, 0, 1, 0)}};
  for (const auto& one : series) {
    double x = e.x;
    for (int32_t j = 0; j < one.bars; ++j) {
      const LayoutPoint corners[4] = {{x, e.y}, {x + b, e.y}, {x + b, e.y - e.h}, {x, e.y - e.h}};
      ArtHandle bar = DrawFilledCorners(chart, corners, 4, one.fill);
      if (bar != nullptr) {
        PathStyle style{};
        if (sAIPathStyle->GetPathStyle(bar, &style) == 0) {
          style.strokePaint = 1;
          style.stroke.color = CmykColour(0.3, 0.3, 0.3, 1);
          style.stroke.width = 0.4;
          sAIPathStyle->SetPathStyle(bar, &style);
        }
      }
      // A gap after the 5th, 10th and 15th bar splits the row into groups of five.
      if (j == 4 || j == 9 || j == 14) x += gap;
      x += b;
    }
  }
}

void DrawChecklist(ArtHandle group, LayoutElement& e) {
  ArtHandle chart = NewChartGroup(group);
  if (chart == nullptr) return;
  const auto& list = e.object.checklist;
  if (list.columns <= 0 || list.rows <= 0) return;
  // strnlen stops at the array's end when data has no terminator.
  const size_t length = strnlen(list.data, sizeof list.data);
  const double cellW = e.w / list.columns, cellH = e.h / list.rows;
  for (int32_t r = 0; r < list.rows; ++r) {
    for (int32_t c = 0; c < list.columns; ++c) {
      const int32_t index = r * list.columns + c;
      // Row-major index; only the first 50 cells exist, and a cell is marked only by '1'.
      if (index >= 50 || static_cast<size_t>(index) >= length || list.data[index] != '1') continue;
      // Offsetting by half the diameter puts the circle's top-left at the cell's corner.
      DrawCirclePath(chart, DocumentPointOf(e.x + list.size / 2 + c * cellW, e.y - list.size / 2 - r * cellH),
                     list.size);
    }
  }
}
