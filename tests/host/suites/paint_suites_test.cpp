// Gradients, patterns, blend styles, raster grids and mesh node segments: the suites with their
// refusals and injected failures, their JSON round trip and the gradients in the SVG.
#include <gtest/gtest.h>

#include "host/core/Failures.h"
#include "host/doc/PaintSuites.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

namespace {

using host::doc::Art;

class PaintSuitesTest : public PaintFixture {
 protected:
  // The fixture's document is made current and its first layer the current layer before any test
  // code runs.
  void SetUp() override {
    PaintFixture::SetUp();
    host::doc::documents().setCurrent(doc);
    doc->currentLayer = doc->layers[0].get();
  }

  // A gray stop at the given ramp point, with midpoint 50, full opacity and an identity matrix.
  static GradientStop Stop(Real ramp, Real gray) {
    GradientStop s{};
    s.midPoint = 50;
    s.rampPoint = ramp;
    s.color.kind = kGrayColor;
    s.color.gray = gray;
    s.color.matrix = {1, 0, 0, 1, 0, 0};
    s.opacity = 1;
    return s;
  }

  // A gradient of the stops at 0, 25, 50, 100 with grays 0.1 .. 0.4, set as 0, last, then inserted.
  GradientHandle FourStops() {
    GradientHandle g = nullptr;
    EXPECT_EQ(gradients->NewGradient(&g), kNoErr);
    const GradientStop a = Stop(0, 0.1), b = Stop(25, 0.2), c = Stop(50, 0.3), d = Stop(100, 0.4);
    // Setting 0 and 1 gives [a, d]; inserting b at 1 gives [a, b, d]; inserting c at 2 gives [a,
    // b, c, d].
    EXPECT_EQ(gradients->SetNthGradientStop(g, 0, &a), kNoErr);
    EXPECT_EQ(gradients->SetNthGradientStop(g, 1, &d), kNoErr);
    EXPECT_EQ(gradients->InsertGradientStop(g, 1, &b), kNoErr);
    EXPECT_EQ(gradients->InsertGradientStop(g, 2, &c), kNoErr);
    return g;
  }
};

TEST_F(PaintSuitesTest, GradientStopsKeepTheOrderGiven) {
  GradientHandle g = FourStops();
  int16_t count = 0;
  EXPECT_EQ(gradients->GetGradientStopCount(g, &count), kNoErr);
  ASSERT_EQ(count, 4);
  for (int16_t k = 0; k < 4; ++k) {
    GradientStop s{};
    EXPECT_EQ(gradients->GetNthGradientStop(g, k, &s), kNoErr);
    // Stops stay in the positions given, so stop k has gray 0.1, 0.2, 0.3, 0.4 in turn.
    EXPECT_DOUBLE_EQ(s.color.gray, 0.1 * (k + 1));
  }
  EXPECT_EQ(gradients->SetGradientType(g, kRadialGradient), kNoErr);
  // Gradient type 7 is refused, as are an insertion at index 9 with only four stops and a stop
  // whose colour is itself a gradient.
  EXPECT_EQ(gradients->SetGradientType(g, 7), kBadParameterErr);
  GradientStop s = Stop(10, 0);
  EXPECT_EQ(gradients->InsertGradientStop(g, 9, &s), kBadParameterErr);
  s.color.kind = kGradientColor;
  EXPECT_EQ(gradients->SetNthGradientStop(g, 0, &s), kBadParameterErr);
  s = Stop(10, 0);
  // Inserting up to kMaxGradientStops succeeds; one more insertion is refused.
  for (int k = 4; k < kMaxGradientStops; ++k) EXPECT_EQ(gradients->InsertGradientStop(g, 1, &s), kNoErr);
  EXPECT_EQ(gradients->InsertGradientStop(g, 1, &s), kBadParameterErr);

  host::InjectFailure({kAIGradientSuite, "NewGradient", 0, 0, kFailErr});
  GradientHandle none = nullptr;
  // The injected failure adds no gradient, so the document still holds only the one from
  // FourStops.
  EXPECT_EQ(gradients->NewGradient(&none), kFailErr);
  EXPECT_EQ(doc->gradients.size(), 1u);
}

TEST_F(PaintSuitesTest, APatternKeepsACopyOfItsArt) {
  ArtHandle tile = NewArt(kGroupArt);
  Rectangle({0, 10, 10, 0}, kPlaceInsideOnTop, tile);
  PatternHandle p = nullptr;
  ASSERT_EQ(patterns->NewPattern(&p), kNoErr);
  ArtHandle copy = nullptr;
  // A new pattern has no art until SetPatternArt is called.
  EXPECT_EQ(patterns->GetPatternArt(p, &copy), kNoErr);
  EXPECT_EQ(copy, nullptr);
  ASSERT_EQ(patterns->SetPatternArt(p, tile), kNoErr);
  // Disposing the tile afterwards leaves the pattern's copy intact, with its one child and no
  // parent.
  EXPECT_EQ(art->DisposeArt(tile), kNoErr);
  ASSERT_EQ(patterns->GetPatternArt(p, &copy), kNoErr);
  ASSERT_NE(Found(copy), nullptr);
  EXPECT_EQ(Found(copy)->children.size(), 1u);
  EXPECT_EQ(Found(copy)->parent, nullptr);
  // A layer group can't become pattern art.
  EXPECT_EQ(patterns->SetPatternArt(p, LayerGroup()), kBadParameterErr);
}

TEST_F(PaintSuitesTest, PatternsAreFoundByNameAndKeepTheirNames) {
  PatternHandle first = nullptr, second = nullptr, found = nullptr;
  ASSERT_EQ(patterns->NewPattern(&first), kNoErr);
  ASSERT_EQ(patterns->NewPattern(&second), kNoErr);
  EXPECT_EQ(patterns->GetPatternByName("", &found), kMissingErr);  // a new pattern has no name
  ASSERT_EQ(patterns->SetPatternName(first, "Dots"), kNoErr);
  ASSERT_EQ(patterns->SetPatternName(second, "\x8e\xc5"), kNoErr);  // platform bytes
  ASSERT_EQ(patterns->GetPatternByName("\x8e\xc5", &found), kNoErr);
  EXPECT_EQ(found, second);
  // Names match byte for byte, so "dots" doesn't find "Dots".
  EXPECT_EQ(patterns->GetPatternByName("dots", &found), kMissingErr);
  EXPECT_EQ(patterns->SetPatternName(nullptr, "x"), kBadParameterErr);

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->patterns.size(), 2u);
  EXPECT_EQ(loaded->patterns[0].name, "Dots");
  // Both names come back in creation order, the platform bytes unchanged.
  EXPECT_EQ(loaded->patterns[1].name, "\x8e\xc5");
}

TEST_F(PaintSuitesTest, BlendStyleIsKeptPerArt) {
  ArtHandle a = Rectangle({0, 10, 10, 0}), b = NewArt(kPathArt);
  EXPECT_EQ(blend->SetBlendingMode(a, 3), kNoErr);
  // Mode 3 is accepted but 16 is refused; opacity 1.5 is accepted and reads back as 1.
  EXPECT_EQ(blend->SetBlendingMode(a, 16), kBadParameterErr);
  EXPECT_EQ(blend->SetOpacity(a, 1.5), kNoErr);
  Real opacity = 0;
  EXPECT_EQ(blend->GetOpacity(a, &opacity), kNoErr);
  EXPECT_EQ(opacity, 1);
  EXPECT_EQ(blend->SetOpacity(a, 0.25), kNoErr);
  // Knockout 3 is refused, while new art b reads blending mode 0 and the layer group is refused as
  // a target.
  EXPECT_EQ(blend->SetKnockout(a, 3), kBadParameterErr);
  EXPECT_EQ(blend->SetIsolated(a, 1), kNoErr);
  int32_t mode = -1;
  EXPECT_EQ(blend->GetBlendingMode(b, &mode), kNoErr);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(blend->SetOpacity(LayerGroup(), 0.5), kBadParameterErr);
  host::InjectFailure({kAIBlendStyleSuite, "SetOpacity", 0, 0, kFailErr});
  EXPECT_EQ(blend->SetOpacity(b, 0.5), kFailErr);
  host::ClearFailures();

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  // b was made after a and comes first, so a is the child at index 1.
  const Art* path = loaded->layers[0]->group->children.at(1);
  EXPECT_EQ(path->blend->mode, 3);
  EXPECT_EQ(path->blend->opacity, 0.25);
  EXPECT_TRUE(path->blend->isolated);
  EXPECT_NE(host::io::ExportSvg(*doc).find("opacity=\"0.25\""), std::string::npos);
}

TEST_F(PaintSuitesTest, RasterTilesAreCopiedThroughTheirSlices) {
  ArtHandle r = NewArt(kRasterArt);
  RasterRecord info{0, 0, 0, 3, 2, 6, 0, 16, 0};  // 3 x 2 pixels of 2 bytes
  ASSERT_EQ(rasters->SetRasterInfo(r, &info), kNoErr);
  unsigned char tile[4 * 4 * 2];
  for (unsigned char i = 0; i < sizeof tile; ++i) tile[i] = i;
  RasterTile t{};
  t.data = tile;
  t.rowBytes = 8;
  t.colBytes = 2;
  t.bounds = {0, 0, 4, 4, 0, 1};
  // The tile holds a 4 by 4 block, but only the 3 by 2 grid part is stored: bytes 0..5 of row 0
  // and bytes 8..13 of row 1 (row stride 8).
  const RasterSlice slice = {0, 0, 4, 4, 0, 31};  // passes the grid: only its part is copied
  ASSERT_EQ(rasters->SetRasterTile(r, &slice, &t, &t.bounds), kNoErr);
  EXPECT_EQ(Found(r)->raster->pixels, std::string("\x00\x01\x02\x03\x04\x05\x08\x09\x0a\x0b\x0c\x0d", 12));
  unsigned char back[32] = {};
  t.data = back;
  ASSERT_EQ(rasters->GetRasterTile(r, &slice, &t, &t.bounds), kNoErr);
  // Reading back places pixels at the tile stride: back[11] is row 1 byte 3, value 11, while
  // back[6] is the fourth pixel of row 0, outside the three-pixel width, so it stays 0.
  EXPECT_EQ(back[11], 11);
  EXPECT_EQ(back[6], 0);  // outside the grid
  const RealMatrix m = {2, 0, 0, 2, 5, 6};
  EXPECT_EQ(rasters->SetRasterMatrix(r, &m), kNoErr);
  RasterRecord huge{0, 0, 0, 100000, 100000, 0, 1, 32, 1};
  // A 100000 by 100000 record is refused, as is raster info on a path.
  EXPECT_EQ(rasters->SetRasterInfo(r, &huge), kBadParameterErr);
  EXPECT_EQ(rasters->SetRasterInfo(NewArt(kPathArt), &info), kBadParameterErr);

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  const Art* copy = loaded->layers[0]->group->children.at(1);
  EXPECT_EQ(copy->raster->pixels, Found(r)->raster->pixels);
  EXPECT_EQ(copy->raster->record.bitsPerPixel, 16);
  // The matrix set above is kept with the raster, so its scale of 2 survives loading.
  EXPECT_EQ(copy->placed->matrix.a, 2);
}

TEST_F(PaintSuitesTest, MeshSegmentsHoldTangentsAndControls) {
  ArtHandle m = NewArt(kMeshArt);
  const RealRect bounds = {0, 10, 10, 0};
  ASSERT_EQ(meshes->InitCartesian(m, 1, 1, &bounds), kNoErr);
  MeshVertex v{};
  ASSERT_EQ(meshes->GetNode(m, 1, 0, &v), kNoErr);
  const RealPoint tangent = {1, 2};
  // Segment indices run 0..3, so index 4 is refused for tangents and -1 for segments.
  EXPECT_EQ(vertices->SetTangent(v, 3, &tangent), kNoErr);
  EXPECT_EQ(vertices->SetTangent(v, 4, &tangent), kBadParameterErr);
  EXPECT_EQ(vertices->SetSmooth(v, 3, 1), kNoErr);
  MeshSegment s{};
  ASSERT_EQ(vertices->GetSegment(v, 3, &s), kNoErr);
  EXPECT_EQ(vertices->GetSegment(v, -1, &s), kBadParameterErr);
  const RealPoint controls[2] = {{3, 4}, {5, 6}};
  EXPECT_EQ(segments->SetControls(s, 2, controls), kNoErr);
  // No more than kMeshSegmentControls controls fit in a segment.
  EXPECT_EQ(segments->SetControls(s, kMeshSegmentControls + 1, controls), kBadParameterErr);
  int32_t count = 0;
  EXPECT_EQ(segments->CountControls(s, &count), kNoErr);
  EXPECT_EQ(count, 2);
  // Moving the mesh moves its controls; a tangent only turns.
  const RealMatrix move = {1, 0, 0, 1, 100, 0};
  EXPECT_EQ(transform->TransformArt(m, &move, 1, kTransformObjects), kNoErr);
  RealPoint p{};
  EXPECT_EQ(segments->GetControl(s, 1, &p), kNoErr);
  // Control 1 was (5, 6), so the move by 100 gives h 105; the tangent (1, 2) keeps h 1.
  EXPECT_EQ(p.h, 105);
  EXPECT_EQ(vertices->GetTangent(v, 3, &p), kNoErr);
  EXPECT_EQ(p.h, 1);

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  const auto& node = loaded->layers[0]->group->children.at(0)->mesh->nodes.at(2);
  EXPECT_TRUE(node.segments[3].smooth);
  ASSERT_EQ(node.segments[3].controls.size(), 2u);
  // Control 0 was (3, 4); after the move its h is 3 + 100 = 103.
  EXPECT_EQ(node.segments[3].controls[0].h, 103);
}

TEST_F(PaintSuitesTest, GradientAndPatternPaintsRoundTripAndGradientsAreDrawn) {
  GradientHandle g = FourStops();
  ArtHandle filled = Rectangle({0, 50, 100, 0});
  PathStyle st{};
  st.fillPaint = 1;
  st.fill.color.kind = kGradientColor;
  st.fill.color.gradient = g;
  st.fill.color.gradientOrigin = {0, 25};
  st.fill.color.gradientLength = 100;
  st.fill.color.matrix = {1, 0, 0, 1, 0, 0};
  ASSERT_EQ(style->SetPathStyle(filled, &st), kNoErr);
  ArtHandle tile = NewArt(kGroupArt);
  Rectangle({0, 10, 10, 0}, kPlaceInsideOnTop, tile);
  PatternHandle p = nullptr;
  ASSERT_EQ(patterns->NewPattern(&p), kNoErr);
  ASSERT_EQ(patterns->SetPatternArt(p, tile), kNoErr);
  // The pattern keeps its own copy, so disposing the tile here leaves the pattern fill intact.
  art->DisposeArt(tile);
  ArtHandle patterned = Rectangle({0, 10, 10, 0});
  st.fill.color = FxColor{};
  st.fill.color.kind = kPatternColor;
  st.fill.color.pattern = p;
  st.fill.color.matrix = {1, 0, 0, 1, 0, 0};
  ASSERT_EQ(style->SetPathStyle(patterned, &st), kNoErr);

  const std::string svg = host::io::ExportSvg(*doc);
  const std::size_t ramp = svg.find("<linearGradient");
  ASSERT_NE(ramp, std::string::npos);
  // Gray g is drawn as (1 - g) * 255 rounded: 0.1 gives 229.5, written as e6, and 0.4 gives 153,
  // written as 99; each colour is searched after the previous one, so the stop order is checked
  // too.
  const char* colors[] = {"#e6e6e6", "#cccccc", "#b3b3b3", "#999999"};
  std::size_t at = ramp;
  for (const char* c : colors) {
    at = svg.find(std::string("stop-color=\"") + c, at);
    EXPECT_NE(at, std::string::npos) << c;
  }
  EXPECT_NE(svg.find("fill=\"url(#gradient1)\""), std::string::npos);

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->gradients.size(), 1u);
  EXPECT_EQ(loaded->gradients[0].stops.size(), 4u);
  // The patterned rectangle was made later and comes first, so the gradient fill is the child at
  // index 1.
  const Art* first = loaded->layers[0]->group->children.at(1);
  // The loaded gradient fill must name the handle of the loaded gradient, and the pattern fill the
  // loaded pattern.
  EXPECT_EQ(first->style->fill.color.gradient, host::doc::toHandle<GradientHandle>(loaded->gradients[0].handle));
  ASSERT_EQ(loaded->patterns.size(), 1u);
  ASSERT_NE(loaded->patterns[0].art, nullptr);
  EXPECT_EQ(loaded->layers[0]->group->children.at(0)->style->fill.color.pattern,
            host::doc::toHandle<PatternHandle>(loaded->patterns[0].handle));
}

}  // namespace
