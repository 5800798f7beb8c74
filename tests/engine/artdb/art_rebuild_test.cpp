// Stored records rebuilt as host art: the marker walk, placement, paint, rasters, meshes and
// plug-in art, and the bounds that keep a bad record from reaching past its elements.
#include "engine/artdb/ArtRebuild.h"

#include <gtest/gtest.h>

#include "RebuildFixture.h"
#include "host/core/Failures.h"

using namespace artdb_test;

namespace {

using ArtRebuildTest = RebuildTest;

TEST_F(ArtRebuildTest, MarkersAreWalkedLastToFirst) {
  for (const bool clip : {false, true}) {
    SCOPED_TRACE(clip);
    const std::string close = clip ? "GroupArt / Clipped=TRUE" : "GroupArt /";
    const ArtHandle outer = LayerGroup();
    // Each pass starts from an empty layer, so Top() holds only the art this pass placed.
    for (ArtHandle a : Top()) sAIArt->DisposeArt(a);
    ASSERT_EQ(Place({Marker(close), Square(), Marker("/ GroupArt")}), 0);
    const auto top = Top();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(Type(top[0]), kGroupArt);
    // Starts at 2, a value neither expectation accepts, so a call that leaves it unwritten fails.
    uint8_t clipped = 2;
    sAIGroup->GetGroupClipped(top[0], &clipped);
    EXPECT_EQ(clipped, clip ? 1 : 0);
    const auto inside = Children(top[0]);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(Type(inside[0]), kPathArt);
    // The rebuild must leave the layer group that receives art the same as it found it.
    EXPECT_EQ(outer, LayerGroup());
  }
}

// From the last element: the root-level "GroupArt /" closes nothing and is passed over. "/
// CompoundPathArt" opens a compound path that takes both squares, and its closing marker ends it.
// The first "GroupArt /" again finds nothing open, so one compound path with two children remains.
TEST_F(ArtRebuildTest, CompoundPathsAndAClosingMarkerAtTheRoot) {
  ASSERT_EQ(Place({Marker("GroupArt /"), Marker("CompoundPathArt /"), Square(), Square(20), Marker("/ CompoundPathArt"),
                   Marker("GroupArt /")}),
            0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(Type(top[0]), kCompoundPathArt);
  EXPECT_EQ(Children(top[0]).size(), 2u);
}

// Each case places the two-point path at offset (7, 3) under one alignment code, and x and y are
// the shift the code adds to that offset. For code 4 the first point lands at (-25 + 7, -50 + 3) =
// (-18, -47).
TEST_F(ArtRebuildTest, AlignmentMovesByTheStoredBounds) {
  // Judged by the cases, the second value (100) acts as the height and the third (50) as the
  // width: code 0 moves down by 100, code 8 moves left by 50, and code 4 moves by half of each.
  const int32_t bounds[4] = {0, ToFixed(100), ToFixed(50), 0};
  struct Case {
    int16_t alignment;
    double x, y;
  } cases[] = {{0, 0, -100}, {4, -25, -50}, {8, -50, 0}, {9, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    for (ArtHandle a : Top()) sAIArt->DisposeArt(a);
    ASSERT_EQ(Place({Path({{0, 0}, {5, 5}}, false)}, c.alignment, 7, 3, nullptr, bounds), 0);
    const auto s = Segments(Top().at(0));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[0].p.h, c.x + 7);
    EXPECT_DOUBLE_EQ(s[0].p.v, c.y + 3);
    // The second point's outgoing handle sits on its anchor at x = 5, so it moves with the points:
    // 5 + 7 plus the case's shift.
    EXPECT_DOUBLE_EQ(s[1].out.h, c.x + 12);
  }
}

// A non-null parent takes the placed art in place of the layer. After that, with the first layer
// hidden or locked in turn, a placement adds no art and beeps once.
TEST_F(ArtRebuildTest, AParentTakesTheArtAndAHiddenLayerOnlyBeeps) {
  ArtHandle parent = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &parent), kNoErr);
  ASSERT_EQ(Place({Square()}, 2, 0, 0, parent), 0);
  EXPECT_EQ(Children(parent).size(), 1u);

  // Each pass turns both flags back on before clearing just one, so each flag is tested on its
  // own.
  for (auto hide : {&host::doc::Layer::visible, &host::doc::Layer::editable}) {
    doc->layers[0]->visible = doc->layers[0]->editable = true;
    (*doc->layers[0]).*hide = false;
    const std::size_t before = Top().size();
    win::WinScript::Reset();
    Place({Square()});
    EXPECT_EQ(win::WinScript::Beeps(), std::vector<UINT>{0xFFFFFFFF});
    EXPECT_EQ(Top().size(), before);
  }
}

// A path filled with the gradient of stops A, B, C, D (grays 0.1 .. 0.4) and stroked with a
// gradient.
Bytes GradientPath(int16_t stops) {
  Bytes e = Square();
  // Both the fill kind (+4) and the stroke kind (+76) are set to 4; the rebuilt fill comes back as
  // a gradient while the stroke comes back gray.
  const std::size_t fill = kPathStyleOffset + 4, stroke = kPathStyleOffset + 76;
  StoreInt16(e.data(), fill, 4);
  // The fill matrix scales x by 2 and moves by (30, 40).
  PutMatrix(e, fill + 24, {2, 0, 0, 1, 30, 40});
  StoreInt32(e.data(), fill + 56, static_cast<int32_t>(0x80000000u));
  StoreInt32(e.data(), fill + 60, static_cast<int32_t>(0x80000000u));
  StoreInt16(e.data(), stroke, 4);
  // The stop table has a 1 at its start (the rebuilt gradient is radial), the stop count after it,
  // and the stops from half + 4.
  const std::size_t half = kPathGradientOffset + 2436;
  StoreInt16(e.data(), half, 1);
  StoreInt16(e.data(), half + 2, stops);
  // Writes at most 32 stops, so a count of 33 names one more stop than is stored and a negative
  // count stores none.
  for (int16_t k = 0; k < stops && k < 32; ++k) {
    const std::size_t at = half + 4 + static_cast<std::size_t>(k) * kStoredGradientStopSize;
    PutFixed(e, at, 50);
    // Four stops sit at 0, 33.3, 66.7 and 100, with grays 0.1 to 0.4.
    PutFixed(e, at + 4, 100.0 * k / 3);
    PutGray(e, at + 8, 0.1 * (k + 1));
  }
  return e;
}

TEST_F(ArtRebuildTest, GradientStopsKeepTheirOrderAndAGradientStrokeIsGray) {
  // The offset (5, 6) turns the stored translation (30, 40) into (35, 46).
  ASSERT_EQ(Place({GradientPath(4)}, 2, 5, 6), 0);
  const PathStyle style = Style(Top().at(0));
  ASSERT_TRUE(style.fillPaint);
  ASSERT_EQ(style.fill.color.kind, kGradientColor);
  const auto* gradient = host::doc::documents().gradient(host::doc::handleValue(style.fill.color.gradient));
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->type, kRadialGradient);
  ASSERT_EQ(gradient->stops.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(gradient->stops[k].color.gray, 0.1 * static_cast<double>(k + 1), 1e-4) << k;
    EXPECT_EQ(gradient->stops[k].opacity, 1.0);
  }
  // The stored matrix's translation plus the placement offset; its linear part as the rebuild
  // turns it.
  const RealMatrix& m = style.fill.color.matrix;
  EXPECT_DOUBLE_EQ(m.a, 2);
  EXPECT_DOUBLE_EQ(m.tx, 35);
  EXPECT_DOUBLE_EQ(m.ty, 46);
  EXPECT_EQ(style.stroke.color.kind, kGrayColor);
  EXPECT_EQ(style.stroke.color.gray, 0);
}

// The counts 1, 33 and -2 all fall outside 2..32; the path is still placed, but with its fill off.
TEST_F(ArtRebuildTest, AGradientOutsideTwoToThirtyTwoStopsFillsNothing) {
  for (const int16_t stops : {int16_t{1}, int16_t{33}, int16_t{-2}}) {
    for (ArtHandle a : Top()) sAIArt->DisposeArt(a);
    ASSERT_EQ(Place({GradientPath(stops)}), 0) << stops;
    EXPECT_FALSE(Style(Top().at(0)).fillPaint) << stops;
  }
  // None of the rejected counts left a gradient in the document.
  EXPECT_TRUE(doc->gradients.empty());
}

// Stores a dash count of 40 with the six values 1..6 after it; the rebuilt dash keeps six, the
// last being 6.
TEST_F(ArtRebuildTest, DashesAreCutToSix) {
  Bytes e = Square();
  StoreInt16(e.data(), kPathStyleOffset + 152, 40);
  for (std::size_t i = 0; i < 6; ++i) PutFixed(e, kPathStyleOffset + 160 + 4 * i, static_cast<double>(i + 1));
  ASSERT_EQ(Place({e}), 0);
  const PathStyle style = Style(Top().at(0));
  EXPECT_EQ(style.stroke.dash.length, 6);
  EXPECT_EQ(style.stroke.dash.array[5], 6);
}

// A path filled with pattern source n.
Bytes PatternPath(int32_t n) {
  Bytes e = Square();
  // Fill kind 2 at +4 with the source number at +8 comes back as a pattern fill.
  StoreInt16(e.data(), kPathStyleOffset + 4, 2);
  StoreInt32(e.data(), kPathStyleOffset + 8, n);
  return e;
}

// Declared here because its definition sits in the second anonymous namespace at the end of the
// file.
Bytes PointText(double x, double y);

TEST_F(ArtRebuildTest, PatternSourcesAndPatternMode) {
  // Walked last to first: the source opens, takes a path, a text, a mesh and a group, closes,
  // and the path that uses it comes last.
  const std::vector<Bytes> elements = {PatternPath(5), Marker("PatternArt /"), Marker("GroupArt /"),
                                       Square(1, 1), Marker("/ GroupArt"), PointText(0, 0), Square(0, 0),
                                       Marker("/ PatternArt    5")};
  // The offset (100, 200) shows which art moves: paths in the source keep their stored x, while
  // the text's matrix takes the 100.
  ASSERT_EQ(Place(elements, 2, 100, 200), 0);
  const auto top = Top();
  // The group opened in pattern mode went to the layer; paths and texts into the source.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(Type(top[0]), kPathArt);
  EXPECT_EQ(Type(top[1]), kGroupArt);
  // Square(1, 1) is handled while this group is open, yet it went into the source and left the
  // group empty.
  EXPECT_TRUE(Children(top[1]).empty());
  const PathStyle style = Style(top[0]);
  ASSERT_TRUE(style.fillPaint);
  ASSERT_EQ(style.fill.color.kind, kPatternColor);
  const auto* pattern = host::doc::documents().pattern(host::doc::handleValue(style.fill.color.pattern));
  ASSERT_NE(pattern, nullptr);
  ASSERT_NE(pattern->art, nullptr);
  const auto& source = pattern->art->children;
  ASSERT_EQ(source.size(), 3u);
  EXPECT_EQ(source[0]->segments.at(0).p.h, 1);  // a path is not offset in pattern mode
  EXPECT_EQ(source[1]->type, kTextFrameArt);
  EXPECT_DOUBLE_EQ(source[1]->text->matrix.tx, 100);  // a text is
  EXPECT_EQ(source[2]->segments.at(0).p.h, 0);
  // The source itself is gone.
  int count = 0;
  // Counts groups with neither a parent nor a layer; the source group must not remain as one.
  doc->walk([&](const host::doc::Art* a) { count += a->type == kGroupArt && a->parent == nullptr && !a->layer; });
  EXPECT_EQ(count, 0);
}

// The closing marker names source 1024, which is out of range, so no source 5 is built. The path
// that asks for source 5 loses its fill, and the square meant for the source stays on the layer at
// its stored x of 3.
TEST_F(ArtRebuildTest, AMissingOrOutOfRangeSourceTurnsTheFillOff) {
  ASSERT_EQ(Place({PatternPath(5), Marker("PatternArt /"), Square(3, 3), Marker("/ PatternArt 1024")}), 0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_FALSE(Style(top[0]).fillPaint);
  EXPECT_EQ(Segments(top[1]).at(0).p.h, 3);
}

// The 1100 opening markers nest only 1023 groups, and the extra opens and closes change nothing.
// Square(50), handled first, stays at the root.
TEST_F(ArtRebuildTest, OpensPastTheStackDepthAreIgnored) {
  std::vector<Bytes> elements;
  for (int i = 0; i < 1100; ++i) elements.push_back(Marker("GroupArt /"));
  elements.push_back(Square());
  for (int i = 0; i < 1100; ++i) elements.push_back(Marker("/ GroupArt"));
  elements.push_back(Square(50));
  ASSERT_EQ(Place(elements), 0);
  // The square handled first stands at the root behind the one outer group.
  const auto top = Top();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(Type(top[1]), kPathArt);
  int depth = 0;
  // Follows the first child down while it is a group, counting one level per group.
  for (ArtHandle a = top[0]; Type(a) == kGroupArt; a = Children(a).at(0)) ++depth;
  EXPECT_EQ(depth, 1023);
}

// Markers are read from the last. The one naming "first" is read first but is replaced by the
// next, so only the marker met last before the square counts. Of its two lines, the square keeps
// only the string tag "note" with the value "second"; the "number" line gives no tag.
TEST_F(ArtRebuildTest, TagsGoToTheNextArtAndOnlyTheLastMarkerCounts) {
  ASSERT_EQ(Place({Square(), Marker("Tag = \"second\", \"string\", \"note\"\rTag = \"x\", \"number\", \"count\""),
                   Marker("Tag = \"first\", \"string\", \"note\"\rTag = \"y\", \"string\", \"other\"")}),
            0);
  const host::doc::Art* path = Model(Top().at(0));
  ASSERT_EQ(path->tags.size(), 1u);
  EXPECT_EQ(path->tags[0].name, "note");
  EXPECT_EQ(path->tags[0].value, "second");
}

Bytes Raster(int16_t width, int16_t height, std::size_t tiles) {
  // Room is made for the given number of 4096-byte tiles after kRasterTiles. The width, height, a
  // row length of width * 4 bytes, a matrix moving by (10, 20), and the fixed height and width go
  // at fixed offsets.
  Bytes e = Element(kRasterElement, kRasterTiles + tiles * 4096);
  StoreInt16(e.data(), 24 + 8, width);
  StoreInt16(e.data(), 24 + 10, height);
  StoreInt32(e.data(), 24 + 12, width * 4);
  StoreInt16(e.data(), 24 + 16, 1);
  StoreInt16(e.data(), 24 + 18, 32);
  PutMatrix(e, 48, {1, 0, 0, 1, 10, 20});
  PutFixed(e, 72 + 4, height);
  PutFixed(e, 72 + 8, width);
  for (std::size_t t = 0; t < tiles; ++t) {
    // Byte b of tile t holds t * 16 + b % 7, so a pixel's value shows which tile and which byte it
    // came from.
    for (std::size_t b = 0; b < 4096; ++b) e[kRasterTiles + t * 4096 + b] = static_cast<unsigned char>(t * 16 + b % 7);
  }
  return e;
}

TEST_F(ArtRebuildTest, RasterTilesFillTheGridLeftToRightTopToBottom) {
  // A 40 x 33 raster needs a 2 x 2 grid of 32 x 32-pixel tiles (32 * 32 * 4 = 4096 bytes each);
  // the offset (1, 2) moves the matrix's x from 10 to 11.
  ASSERT_EQ(Place({Raster(40, 33, 4)}, 2, 1, 2), 0);
  const host::doc::Art* raster = Model(Top().at(0));
  ASSERT_EQ(raster->type, kRasterArt);
  EXPECT_EQ(raster->raster->record.right, 40);
  EXPECT_DOUBLE_EQ(raster->placed->matrix.tx, 11);
  EXPECT_DOUBLE_EQ(raster->placed->natural.right, 40);
  const std::string& pixels = raster->raster->pixels;
  // Pixels are packed row by row with no tile padding: 40 * 33 * 4 = 5280 bytes.
  ASSERT_EQ(pixels.size(), 40u * 33u * 4u);
  auto pixel = [&](int x, int y, int c) { return static_cast<unsigned char>(pixels[(y * 40 + x) * 4 + c]); };
  EXPECT_EQ(pixel(0, 0, 1), 1);                    // tile 0, byte 1
  EXPECT_EQ(pixel(32, 0, 0), 16);                  // tile 1, byte 0
  EXPECT_EQ(pixel(0, 32, 0), 32);                  // tile 2, byte 0
  EXPECT_EQ(pixel(33, 32, 0), 48 + (4 % 7));       // tile 3, byte 4
}

TEST_F(ArtRebuildTest, ARasterFailureIsOverriddenByTheNextElement) {
  // With SetRasterInfo failing, the result is that of the element handled last. A raster handled
  // first fails, but the square after it succeeds and gives 0; a raster handled last leaves a
  // nonzero result.
  host::InjectFailure({"AI Raster Suite", "SetRasterInfo", 0, 0, kFailErr});
  EXPECT_EQ(Place({Square(), Raster(8, 8, 1)}), 0);
  EXPECT_NE(Place({Raster(8, 8, 1), Square()}), 0);
  host::ClearFailures();
  // A failed raster leaves no art behind, so every remaining top art is a path.
  for (ArtHandle a : Top()) EXPECT_EQ(Type(a), kPathArt);
  // Tiles the element does not hold: the raster is skipped.
  EXPECT_NE(Place({Raster(40, 40, 3)}), 0);
  for (ArtHandle a : Top()) EXPECT_EQ(Type(a), kPathArt);
}

// Unlike a raster failure, a failing path style ends the walk: its error code is returned and one
// beep sounds.
TEST_F(ArtRebuildTest, AFailingPathStopsTheRebuildWithABeep) {
  host::InjectFailure({"AI Path Style Suite", "SetPathStyle", 0, 1, kFailErr});
  EXPECT_EQ(Place({Square(0), Square(10), Square(20)}), kFailErr);
  EXPECT_EQ(win::WinScript::Beeps().size(), 1u);
  // The square handled first stays, with no style; the first stored one was never reached.
  EXPECT_EQ(Top().size(), 1u);
}

// A mesh of I x J whose nodes sit on a 10-point grid; node (0, 0) has one segment with one A
// point and two B points.
Bytes Mesh(int32_t kind, int32_t i, int32_t j, int32_t storedNodes) {
  // Has one entry per stored node; only node 0 is given a segment, described by the {1, 2} pair.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> nodes(static_cast<std::size_t>(storedNodes));
  if (storedNodes > 0) nodes[0] = {{1, 2}};
  Bytes e = MeshElement(i, j, nodes);
  // Clears header bytes 8..24, then writes a fixed 1.0 at 12 and the mesh kind at 24.
  std::fill(e.begin() + 8, e.begin() + 24, 0);
  PutFixed(e, 12, 1.0);
  StoreInt32(e.data(), 24, kind);
  std::size_t at = kMeshNodes;
  for (int32_t n = 0; n < storedNodes; ++n) {
    std::fill(e.begin() + static_cast<long>(at) + 4, e.begin() + static_cast<long>(at) + 80, 0);
    PutRgb(e, at + 4, 1, 0, 0);
    // Nodes sit row by row on the 10-point grid, j + 1 to a row: with i = j = 1, node 1 is (10, 0)
    // and node 3 is (10, 10).
    PutPoint(e, at + 72, 10.0 * (n % (j + 1)), 10.0 * (n / (j + 1)));
    if (n == 0) {
      const std::size_t s = at + kMeshNodeSegments;
      // Node 0's segment holds tangent (3, 4), a smooth flag of 1, the A point (99, 99) and the B
      // points (1, 2) and (5, 6).
      PutPoint(e, s + 4, 3, 4);
      StoreInt16(e.data(), s + 12, 1);
      PutPoint(e, s + 24, 99, 99);
      PutPoint(e, s + 32, 1, 2);
      PutPoint(e, s + 40, 5, 6);
    }
    // Each node begins with its own byte length, which gives the step to the next node.
    at += static_cast<std::size_t>(LoadInt32(e.data(), at));
  }
  return e;
}

TEST_F(ArtRebuildTest, MeshNodesTakeThePlacementOffset) {
  // With offset (100, 0), node 1 moves to (110, 0) and the first B point to x = 1 + 100 = 101. The
  // tangent stays at 3, and the A point is not kept.
  ASSERT_EQ(Place({Mesh(0, 1, 1, 4)}, 2, 100, 0), 0);
  const host::doc::Art* mesh = Model(Top().at(0));
  ASSERT_EQ(mesh->type, kMeshArt);
  ASSERT_EQ(mesh->mesh->nodes.size(), 4u);
  EXPECT_DOUBLE_EQ(mesh->mesh->nodes[1].point.h, 110);
  EXPECT_DOUBLE_EQ(mesh->mesh->nodes[3].point.v, 10);
  EXPECT_EQ(mesh->mesh->nodes[0].color.kind, kThreeColor);
  const host::doc::MeshNodeSegment& s = mesh->mesh->nodes[0].segments[0];
  EXPECT_DOUBLE_EQ(s.tangent.h, 3);  // tangents are not offset
  EXPECT_TRUE(s.smooth);
  ASSERT_EQ(s.controls.size(), 2u);  // the B points only
  EXPECT_DOUBLE_EQ(s.controls[0].h, 101);
  EXPECT_DOUBLE_EQ(s.controls[1].v, 6);
}

TEST_F(ArtRebuildTest, AMeshPastItsElementIsSkippedAndAnUnknownKindStops) {
  EXPECT_NE(Place({Mesh(0, 1, 1, 1)}), 0);  // names 4 nodes, holds 1
  EXPECT_TRUE(Top().empty());
  // For the unknown kind 2, the mesh, handled first, is still placed; the walk then stops and the
  // square is never made.
  EXPECT_NE(Place({Square(), Mesh(2, 1, 1, 4)}), 0);
  ASSERT_EQ(Top().size(), 1u);
  EXPECT_EQ(Type(Top()[0]), kMeshArt);
}

// The closing plug-in marker: name at 56, versions at 120 and 124, data length at 128, data at 132.
Bytes PluginClose(const std::string& name, const std::string& data, int32_t length) {
  // The marker is made 132 + data bytes long, so a stored length above data.size() reaches past
  // its end.
  Bytes e = Marker("PluginArt /", 132 + data.size());
  std::memcpy(e.data() + 56, name.data(), name.size());
  StoreInt32(e.data(), 120, 3);
  StoreInt32(e.data(), 124, 1);
  StoreInt32(e.data(), 128, length);
  std::memcpy(e.data() + 132, data.data(), data.size());
  return e;
}

TEST_F(ArtRebuildTest, PluginArtTakesTheFirstGroupAsItsEditArt) {
  // Registers the name the closing marker carries, so it can be found.
  host::doc::documents().pluginGroup("Twirl");
  // From the last: "/ PluginArt" opens, and the group with its square is built inside. The closing
  // "PluginArt /" then turns this into plug-in art whose edit art is that group.
  ASSERT_EQ(Place({PluginClose("Twirl", "DATA", 4), Marker("GroupArt /"), Square(), Marker("/ GroupArt"),
                   Marker("/ PluginArt")}),
            0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 1u);
  const host::doc::Art* plugin = Model(top[0]);
  ASSERT_EQ(plugin->type, kPluginArt);
  EXPECT_EQ(plugin->plugin->group, "Twirl");
  EXPECT_EQ(plugin->plugin->data, "DATA");
  EXPECT_EQ(plugin->plugin->version, 3);
  EXPECT_EQ(plugin->plugin->secondVersion, 1);
  ASSERT_NE(plugin->plugin->edit, nullptr);
  EXPECT_EQ(plugin->plugin->edit->children.size(), 1u);
}

TEST_F(ArtRebuildTest, PluginDataPastTheMarkerMakesNoPluginArt) {
  host::doc::documents().pluginGroup("Twirl");
  // A data length of 5000 runs past the 136-byte marker, so no plug-in art is made and the group
  // it held stays at the root.
  ASSERT_EQ(Place({PluginClose("Twirl", "DATA", 5000), Marker("GroupArt /"), Square(), Marker("/ GroupArt"),
                   Marker("/ PluginArt")}),
            0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(Type(top[0]), kGroupArt);
}

TEST_F(ArtRebuildTest, ElementsAreCopiedOneByOne) {
  RecordBuilder b;
  b.Add(Square()).Add(Marker("/ GroupArt"));
  const Bytes native = b.Native();
  void* record = AllocGlobalBlock(native.size(), 0);
  std::memcpy(record, native.data(), native.size());
  void* block = AllocGlobalBlock(kElementHeaderSize, 0);
  // GetORBAObj copies the element at a zero-based index into the block: index 1 is the marker and
  // 0 the square, while 2 and -1 lie outside the two elements and return -1.
  ASSERT_EQ(GetORBAObj(record, 1, &block), 0);
  EXPECT_EQ(LoadInt32(block, kElementType), kMarkerElement);
  ASSERT_EQ(GetORBAObj(record, 0, &block), 0);
  EXPECT_EQ(LoadInt32(block, kElementType), kPathElement);
  EXPECT_EQ(GetORBAObj(record, 2, &block), -1);
  EXPECT_EQ(GetORBAObj(record, -1, &block), -1);
  // An element count past the list finds nothing beyond it.
  StoreInt32(record, kRecordElementCount, 9);
  EXPECT_EQ(GetORBAObj(record, 5, &block), -1);
  FreeGlobalBlock(block);
  FreeGlobalBlock(record);
}

// The stored element count only bounds the walk: a count far past the list rebuilds the elements
// the record holds, at once.
TEST_F(ArtRebuildTest, AnElementCountPastTheListRebuildsWhatTheListHolds) {
  // Counts of 2, 1000 and 0x7FFFFFFF all place exactly the two squares the record holds.
  for (const int32_t count : {2, 1000, 0x7FFFFFFF}) {
    for (ArtHandle a : Top()) sAIArt->DisposeArt(a);
    RecordBuilder b;
    b.name = "Logo";
    b.Add(Square(0, 0)).Add(Square(20, 0));
    WriteSandboxFile(kOrba + "\\Parts.ORB", RecordFile({b.Stored([&](unsigned char* r) {
      // The stored record holds the count byte-swapped, so the value is swapped before it replaces
      // the builder's own.
      StoreInt32(r, kRecordElementCount, SwapInt32(count));
    })}));
    ASSERT_EQ(OrbaPlaceArt(nullptr, "Parts", "Logo", 2, 0, 0), 0) << count;
    EXPECT_EQ(Top().size(), 2u) << count;
  }
}

}  // namespace

namespace {

// A point text of one run "X" whose block matrix translates by (x, y).
Bytes PointText(double x, double y) {
  // The element holds one run from kTextRuns, then the block matrix, then the block's segments;
  // the block's offset is stored so it can be found.
  const std::size_t blocks = kTextRuns + kTextRunSize;
  Bytes e = Element(kTextElement, blocks + kTextBlockSegments);
  StoreInt32(e.data(), kTextBlockOffset, static_cast<int32_t>(blocks));
  StoreInt16(e.data(), kTextBlockCount, 1);
  StoreInt16(e.data(), kTextRunCount, 1);
  // Stores a run size of 12 at run + 568 and the run's one character at run + 5632.
  PutFixed(e, kTextRuns + 568, 12);
  e[kTextRuns + 5632] = 'X';
  PutMatrix(e, blocks, {1, 0, 0, 1, x, y});
  return e;
}

}  // namespace
