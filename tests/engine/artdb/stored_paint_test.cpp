// A stored item whose paint the host keeps whole: a clipping group, a radial gradient with a
// highlight, a pattern with a transform and a spot colour. It rebuilds with every field, keeps
// them through the document's JSON, and its picture shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "RebuildFixture.h"
#include "engine/artdb/ArtRebuild.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

using namespace artdb_test;

namespace {

constexpr std::size_t kFill = kPathStyleOffset + 4;

// A path through the anchors with neither fill nor stroke.
Bytes Bare(const std::vector<RealPoint>& anchors) {
  Bytes e = Path(anchors);
  StoreInt16(e.data(), kPathStyleOffset + 0, 0);
  StoreInt16(e.data(), kPathStyleOffset + 2, 0);
  return e;
}

Bytes Box(double left, double bottom, double right, double top) {
  return Path({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

// The clipping path: a diamond, its clip and lock-clip set, resolution 800.
Bytes ClipPath() {
  Bytes e = Bare({{100, 0}, {200, 100}, {100, 200}, {0, 100}});
  StoreInt16(e.data(), kPathStyleOffset + 192, 1);
  StoreInt16(e.data(), kPathStyleOffset + 194, 1);
  PutFixed(e, kPathStyleOffset + 200, 800);
  return e;
}

// Red in the middle to blue, a radial ramp about (50, 150) of radius 50 whose highlight lies
// up and to the right.
Bytes HighlightedGradient() {
  Bytes e = Box(0, 100, 100, 200);
  StoreInt16(e.data(), kFill, 4);
  PutPoint(e, kFill + 8, 50, 150);
  PutFixed(e, kFill + 20, 50);
  PutMatrix(e, kFill + 24, {1, 0, 0, 1, 0, 0});
  PutFixed(e, kFill + 48, 45);
  PutFixed(e, kFill + 52, 0.6);
  StoreInt32(e.data(), kFill + 56, static_cast<int32_t>(0x80000000u));
  StoreInt32(e.data(), kFill + 60, static_cast<int32_t>(0x80000000u));
  const std::size_t half = kPathGradientOffset + 2436;
  StoreInt16(e.data(), half, kRadialGradient);
  StoreInt16(e.data(), half + 2, 2);
  PutFixed(e, half + 4 + 4, 0);
  PutRgb(e, half + 4 + 8, 1, 0, 0);
  PutFixed(e, half + 4 + kStoredGradientStopSize + 4, 100);
  PutRgb(e, half + 4 + kStoredGradientStopSize + 8, 0, 0, 1);
  return e;
}

// Pattern 1 turned by 30 degrees, with the values the user gave for it.
Bytes TurnedPattern() {
  Bytes e = Box(100, 100, 200, 200);
  StoreInt16(e.data(), kFill, 2);
  StoreInt32(e.data(), kFill + 4, 1);
  PutFixed(e, kFill + 8, 3);
  PutFixed(e, kFill + 12, 60);
  PutPoint(e, kFill + 16, 1.5, 0.5);
  PutFixed(e, kFill + 24, 30);
  StoreInt16(e.data(), kFill + 28, 1);
  PutFixed(e, kFill + 32, 90);
  PutFixed(e, kFill + 36, 10);
  PutFixed(e, kFill + 40, 20);
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  PutMatrix(e, kFill + 44, {c, s, -s, c, 0, 0});
  return e;
}

// A spot colour: the record keeps its kind and no values, so its tint is 0.
Bytes Spot() {
  Bytes e = Box(0, 0, 200, 100);
  StoreInt16(e.data(), kFill, 3);
  StoreInt16(e.data(), kFill + 2, 0x0128);
  return e;
}

// The pattern's tile: an unpainted 12-point square holding a green dot.
std::vector<Bytes> PatternSource() {
  Bytes dot = Box(3, 3, 9, 9);
  PutRgb(dot, kFill, 0, 0.6, 0);
  StoreInt16(dot.data(), kPathStyleOffset + 2, 0);
  return {Marker("PatternArt /"), dot, Bare({{0, 0}, {12, 0}, {12, 12}, {0, 12}}), Marker("/ PatternArt    1")};
}

class StoredPaintTest : public RebuildTest {
 protected:
  // Walked last to first: the pattern source, then the clipping group with its clipping path
  // made last (on top).
  void PlaceItem() {
    std::vector<Bytes> elements = {Marker("GroupArt / Clipped=TRUE"), ClipPath(), HighlightedGradient(),
                                   TurnedPattern(), Spot(), Marker("/ GroupArt")};
    for (Bytes& b : PatternSource()) elements.push_back(b);
    ASSERT_EQ(Place(elements, 2, 150, 450), 0);
  }

  static void ExpectEveryField(const host::doc::Art& group) {
    ASSERT_EQ(group.type, kGroupArt);
    EXPECT_TRUE(group.clipped);
    ASSERT_EQ(group.children.size(), 4u);
    const PathStyle& clip = group.children[0]->style;
    EXPECT_TRUE(clip.clip);
    EXPECT_TRUE(clip.lockClip);
    EXPECT_EQ(clip.resolution, 800);
    const FxColor& gradient = group.children[1]->style->fill.color;
    ASSERT_EQ(gradient.kind, kGradientColor);
    EXPECT_EQ(gradient.highlightAngle, 45);
    EXPECT_NEAR(gradient.highlightLength, 0.6, 1e-4);
    const FxColor& pattern = group.children[2]->style->fill.color;
    ASSERT_EQ(pattern.kind, kPatternColor);
    EXPECT_EQ(pattern.shiftDistance, 3);
    EXPECT_EQ(pattern.shiftAngle, 60);
    EXPECT_EQ(pattern.scale.h, 1.5);
    EXPECT_EQ(pattern.scale.v, 0.5);
    EXPECT_EQ(pattern.rotation, 30);
    EXPECT_TRUE(pattern.reflect);
    EXPECT_EQ(pattern.reflectAngle, 90);
    EXPECT_EQ(pattern.shearAngle, 10);
    EXPECT_EQ(pattern.shearAxis, 20);
    EXPECT_NEAR(pattern.matrix.b, 0.5, 1e-4);
    const FxColor& spot = group.children[3]->style->fill.color;
    ASSERT_EQ(spot.kind, kCustomColor);
    EXPECT_EQ(spot.tint, 0);
  }
};

TEST_F(StoredPaintTest, EveryFieldIsRebuiltAndKeptThroughTheDocument) {
  PlaceItem();
  ASSERT_EQ(Top().size(), 1u);
  ExpectEveryField(*Model(Top()[0]));

  const std::string saved = host::io::SaveDocument(*doc);
  std::string error;
  host::doc::Document* loaded = host::io::LoadDocument(saved, &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(host::io::SaveDocument(*loaded), saved);
  ASSERT_EQ(loaded->layers[0]->group->children.size(), 1u);
  ExpectEveryField(*loaded->layers[0]->group->children[0]);
}

TEST_F(StoredPaintTest, ThePictureShowsTheClipTheHighlightThePatternAndTheFullSpot) {
  PlaceItem();
  const std::string svg = host::io::ExportSvg(*doc);
  if (const char* out = std::getenv("FOLIX_STORED_PAINT_SVG")) std::ofstream(out) << svg;
  // The diamond clips the rest and is not painted itself.
  const std::size_t clip = svg.find("<clipPath id=\"clip1\">");
  ASSERT_NE(clip, std::string::npos);
  EXPECT_NE(svg.find("<g clip-path=\"url(#clip1)\">", clip), std::string::npos);
  ASSERT_NE(svg.find("<path d=\"M250 392", clip), std::string::npos);
  EXPECT_EQ(svg.find("<path d=\"M250 392"), svg.rfind("<path d=\"M250 392"));  // once: in the clip
  // The ramp starts at its highlight: 0.6 of 50 points out along 45 degrees from (200, 600).
  const double out = 0.6 * 50 / std::sqrt(2.0);
  char focus[64];
  std::snprintf(focus, sizeof focus, "fx=\"%.3f\" fy=\"%.3f\"", 200 + out, 842 - (600 + out));
  EXPECT_NE(svg.find(focus), std::string::npos) << focus;
  // The tile turned by 30 degrees (y flipped for the picture).
  EXPECT_NE(svg.find("<pattern id=\"pattern1\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"830\" width=\"12\" height=\"12\""),
            std::string::npos);
  EXPECT_NE(svg.find("<g transform=\"translate(0 -830)\">"), std::string::npos);  // drawn from the tile's corner
  EXPECT_NE(svg.find("patternTransform=\"matrix(0.866 -0.5 0.5 0.866 "), std::string::npos);
  EXPECT_NE(svg.find("fill=\"url(#pattern1)\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#009900\""), std::string::npos);  // the dot inside the tile
  // Tint 0 is the spot at full strength; this one has no definition in the document: black ink.
  EXPECT_NE(svg.find("fill=\"#000000\""), std::string::npos);
}

}  // namespace
