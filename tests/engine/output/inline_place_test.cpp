// Placement of measured inline objects into the result group, the red mark of objects that could
// not be made, stored art, charts from markup, and the reload record of each placement.
#include <cmath>
#include <cstring>

#include "InlineObjectFixture.h"
#include "engine/artdb/ItemReference.h"
#include "engine/artdb/RecordBuilder.h"
#include "engine/output/RecolorPair.h"
#include "engine/requests/EngineMemory.h"
#include "host/suites/PngFiles.h"

namespace {

using artdb_test::RecordBuilder;
using artdb_test::ToFixed;

// Each test starts with pic.png (200 x 100) in the image folder and the art database seam reset,
// so no loader hook carries over. TearDown frees the stored-art blocks that a placement may have
// left in g().
class PlaceTest : public InlineObjectTest {
 protected:
  void SetUp() override {
    InlineObjectTest::SetUp();
    PutImage("pic.png", MakePng(200, 100));
    ResetArtDbSeam();
  }
  void TearDown() override {
    ResetArtDbSeam();
    FreeGlobalBlock(g().orba_record);
    FreeGlobalBlock(g().orba_item_list);
    g().orba_record = nullptr;
    g().orba_item_list = nullptr;
    InlineObjectTest::TearDown();
  }

  // The position is set after measuring, and placement reads x and y from the element. maxW is the
  // column width passed to the measure.
  int16_t Measured(const std::string& tag, float x, float y, double maxW = 100) {
    const int16_t i = Object(tag);
    MeasureInlineGraphic(i, maxW, 0);
    E(i).x = x;
    E(i).y = y;
    return i;
  }
  static RealPoint Centre(const RealRect& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }
  static RealRect Tree(ArtHandle a) {
    RealRect b = kEmptyBounds;
    GetArtTreeBounds(a, &b);
    return b;
  }
  // Corner 0 is the element's top-left (x, y) and corner 2 its bottom-right (x + w, y - h).
  // Because y grows upward, the box hangs down from y.
  void ExpectRedFrame(ArtHandle path, const LayoutElement& e) {
    ASSERT_EQ(Type(path), kPathArt);
    const PathStyle s = Style(path);
    EXPECT_FALSE(s.fillPaint);
    EXPECT_TRUE(s.strokePaint);
    ExpectRgb(s.stroke.color, 1, 0, 0);
    EXPECT_DOUBLE_EQ(s.stroke.width, 0.5);
    EXPECT_DOUBLE_EQ(s.stroke.miterLimit, 4);
    const auto c = Corners(path);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_DOUBLE_EQ(c[0].h, e.x);
    EXPECT_DOUBLE_EQ(c[0].v, e.y);
    EXPECT_DOUBLE_EQ(c[2].h, e.x + e.w);
    EXPECT_DOUBLE_EQ(c[2].v, e.y - e.h);
  }
  // "Parts.ORB" in the database folder with one item of the given stored bounds.
  void WriteParts(const char* item, double left, double top, double right, double bottom) {
    // Bounds are stored as fixed-point values in left, top, right, bottom order. The record holds
    // an opening group marker, one path and the closing marker.
    RecordBuilder b;
    b.name = item;
    b.bounds[0] = ToFixed(left);
    b.bounds[1] = ToFixed(top);
    b.bounds[2] = ToFixed(right);
    b.bounds[3] = ToFixed(bottom);
    b.Add(artdb_test::MarkerElement("/ GroupArt")).Add(artdb_test::PathElement(2)).Add(artdb_test::MarkerElement("GroupArt /"));
    PutFile(kDataFolder + "\\ORBA\\parts.ORB", artdb_test::RecordFile({b.Stored()}));
  }
  // Entries from frame_first up to frame_end belong to the frame being placed. All slots start
  // zeroed, so a slot that nothing paired with reads as null art.
  void Reload(int16_t count, int16_t first = 0) {
    ReloadTableData& t = g().ReloadTable;
    t.entries = static_cast<ComposeSlot*>(AllocMemory(sizeof(ComposeSlot) * count));
    std::memset(t.entries, 0, sizeof(ComposeSlot) * count);
    t.count = count;
    t.frame_first = first;
    t.frame_end = count;
    t.placed_count = 0;
  }
};

// The measure gave 100 x 50 at (10, -20), so the art's centre should be (10 + 50, -20 - 25) = (60,
// -45).
TEST_F(PlaceTest, MeasuredArtIsScaledIntoItsBoxAndCentred) {
  const int16_t i = Measured("IMG SRC=\"FILE://pic.png\"", 10, -20);
  ArtHandle art = static_cast<ArtHandle>(E(i).art);
  PlaceInlineObject(group, i);
  ASSERT_EQ(Children(group), std::vector<ArtHandle>{art});
  EXPECT_EQ(E(i).art, nullptr) << "the group owns it now";
  const RealRect b = Tree(art);
  EXPECT_NEAR(b.right - b.left, 100, 1e-6);
  EXPECT_NEAR(b.top - b.bottom, 50, 1e-6);
  EXPECT_NEAR(Centre(b).h, 60, 1e-6);
  EXPECT_NEAR(Centre(b).v, -45, 1e-6);
}

// In vertical writing the element holds the exchanged box of 50 x 100, yet the art keeps its 100 x
// 50 shape in the document. The layout centre (35, -70) is mapped into document space through the
// frame bounds set above.
TEST_F(PlaceTest, VerticalWritingScalesByTheExchangedBox) {
  g().writing_direction = 1;
  g().frame_bounds = {300, 400, 500, 0};
  const int16_t i = Measured("IMG SRC=\"FILE://pic.png\"", 10, -20);
  EXPECT_FLOAT_EQ(E(i).w, 50);
  EXPECT_FLOAT_EQ(E(i).h, 100);
  ArtHandle art = static_cast<ArtHandle>(E(i).art);
  PlaceInlineObject(group, i);
  const RealRect b = Tree(art);
  EXPECT_NEAR(b.right - b.left, 100, 1e-6);
  EXPECT_NEAR(b.top - b.bottom, 50, 1e-6);
  const RealPoint c = DocumentPointOf(10 + 25, -20 - 50);
  EXPECT_NEAR(Centre(b).h, c.h, 1e-6);
  EXPECT_NEAR(Centre(b).v, c.v, 1e-6);
}

TEST_F(PlaceTest, RotatedArtIsTurnedBeforeItIsFitted) {
  // Turned a quarter, 200 x 100 becomes 100 x 200, and WIDTH=25 then gives a height of 50. The
  // placed bounds match only if the turn comes before the fit.
  const int16_t i = Measured("IMG SRC=\"FILE://pic.png\" ROTATE=90 WIDTH=25", 0, 0);
  EXPECT_FLOAT_EQ(E(i).w, 25);
  EXPECT_FLOAT_EQ(E(i).h, 50);
  ArtHandle art = static_cast<ArtHandle>(E(i).art);
  PlaceInlineObject(group, i);
  const RealRect b = Tree(art);
  EXPECT_NEAR(b.right - b.left, 25, 1e-4);
  EXPECT_NEAR(b.top - b.bottom, 50, 1e-4);
}

TEST_F(PlaceTest, ObjectsThatCouldNotBeMadeAreMarkedWithARedFrame) {
  WriteParts("item1", 0, 20, 50, 0);
  // The cases are a missing file, a path that leaves the image folder, an absent item, a GRP with
  // no database file, and an item with no GRP. Each must leave exactly one red frame in its own
  // fresh group.
  for (const char* tag : {"IMG SRC=\"FILE://missing.png\" WIDTH=30 HEIGHT=20", "IMG SRC=\"FILE://..\\..\\x.png\"",
                          "IMG GRP=parts SRC=absent WIDTH=30 HEIGHT=20", "IMG GRP=nodb SRC=item1",
                          "IMG SRC=item1 WIDTH=5 HEIGHT=5"}) {
    SCOPED_TRACE(tag);
    ArtHandle into = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &into), kNoErr);
    const int16_t i = Measured(tag, 10, -20);
    PlaceInlineObject(into, i);
    const auto placed = Children(into);
    ASSERT_EQ(placed.size(), 1u);
    ExpectRedFrame(placed[0], E(i));
  }
  // An empty source marks nothing.
  const int16_t empty = Measured("IMG", 0, 0);
  PlaceInlineObject(group, empty);
  EXPECT_TRUE(Children(group).empty());
}

TEST_F(PlaceTest, StoredArtIsRebuiltInATaggedGroupTurnedScaledAndRecoloured) {
  WriteParts("item1", 0, 20, 50, 0);
  // These are static so that the captureless loader below can write to them. They are reset first
  // because statics outlive a single run.
  static ArtHandle parent;
  static std::string database;
  static int32_t record;
  parent = nullptr;
  record = -1;
  // The loader records where and what it was asked to load, then draws its own 50 x 20 piece. The
  // final size must therefore come from fitting, not from what the loader drew.
  ArtDbCalls().LoadArt = [](ArtHandle into, const char* name, int32_t n) {
    parent = into;
    database = name;
    record = n;
    // A 50 x 20 piece centred on the origin, filled black.
    ArtHandle path = nullptr;
    sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, into, &path);
    const RealPoint p[4] = {{-25, 10}, {25, 10}, {25, -10}, {-25, -10}};
    PathSegment s[4];
    for (int k = 0; k < 4; ++k) s[k] = {p[k], p[k], p[k], 1};
    sAIPath->SetPathSegments(path, 0, 4, s);
    sAIPath->SetPathClosed(path, 1);
    PathStyle style = FilledPathStyle(RgbColour(0, 0, 0));
    sAIPathStyle->SetPathStyle(path, &style);
    return 0;
  };
  const std::string longType(100, 't');
  // Tags on the receiving group. The piece should copy both object types, cutting the
  // 100-character one to 79 characters, and should not copy the group flag.
  sAITag->SetTag(group, "vrn_object_type", kTagTypeString, longType.c_str());
  sAITag->SetTag(group, "qudl_object_type", kTagTypeString, "shape");
  sAITag->SetTag(group, "folix2_group", kTagTypeString, "true");
  Reload(1);

  // The stored bounds of 50 x 20 become 20 x 50 when turned a quarter, and WIDTH=40 doubles that
  // to 40 x 100.
  const int16_t i = Measured("IMG GRP=parts SRC=item1 ROTATE=90 WIDTH=40 RECOLOR=\"#000000,#FF0000\"", 10, -20);
  EXPECT_FLOAT_EQ(E(i).w, 40);
  EXPECT_FLOAT_EQ(E(i).h, 100);
  EXPECT_EQ(E(i).art, nullptr) << "stored art is only measured";
  PlaceInlineObject(group, i);

  const auto placed = Children(group);
  ASSERT_EQ(placed.size(), 1u);
  ArtHandle piece = placed[0];
  EXPECT_EQ(parent, piece);
  EXPECT_EQ(database, "parts");
  EXPECT_EQ(record, 0);
  EXPECT_EQ(g().orba_alignment, 4);
  EXPECT_EQ(g().orba_place_x, 0);
  EXPECT_EQ(g().orba_place_y, 0);
  char value[200] = {};
  ASSERT_EQ(sAITag->GetTag(piece, "vrn_object_type", kTagTypeString, value, sizeof value), kNoErr);
  EXPECT_EQ(std::string(value), longType.substr(0, 79));
  ASSERT_EQ(sAITag->GetTag(piece, "qudl_object_type", kTagTypeString, value, sizeof value), kNoErr);
  EXPECT_STREQ(value, "shape");
  EXPECT_NE(sAITag->GetTag(piece, "folix2_group", kTagTypeString, value, sizeof value), kNoErr);

  const RealRect b = Tree(piece);
  EXPECT_NEAR(b.right - b.left, 40, 1e-4);
  EXPECT_NEAR(b.top - b.bottom, 100, 1e-4);
  // The centre (30, -70) is (10 + 20, -20 - 50), the middle of the 40 x 100 box hung from (10,
  // -20).
  EXPECT_NEAR(Centre(b).h, 30, 1e-4);
  EXPECT_NEAR(Centre(b).v, -70, 1e-4);
  // The loader's black fill matched the RECOLOR pair and is now red.
  ExpectRgb(Style(Children(piece)[0]).fill.color, 1, 0, 0);

  // The reload slot records the placed piece and its 90 degree turn.
  const ComposeSlot& slot = g().ReloadTable.entries[0];
  EXPECT_EQ(slot.art, piece);
  EXPECT_EQ(slot.rotation, 90);
  EXPECT_EQ(slot.pair_count, 0) << "stored art hands no pairs down";
  EXPECT_EQ(E(i).art, nullptr);
}

TEST_F(PlaceTest, ChartsFromMarkupAreDrawnIntoTheGroup) {
  const struct {
    const char* tag;
    size_t paths;
  } cases[] = {
      {"HISTOGRAM WIDTH=100 HEIGHT=10 ITEM1=7.9 ITEM3=20", 47},
      {"CHECKLIST COL=5 ROW=2 SIZE=10 DATA=1010110101 WIDTH=100 HEIGHT=40", 6},
      {"RADARCHART", 257},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    ArtHandle into = nullptr;
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &into), kNoErr);
    const int16_t i = Measured(c.tag, 0, 0);
    PlaceInlineObject(into, i);
    const auto chart = Children(into);
    ASSERT_EQ(chart.size(), 1u);
    EXPECT_EQ(Children(chart[0]).size(), c.paths);
  }
}

// IMG, HISTOGRAM, IMG ROTATE=90 RECOLOR=... in a frame composed at 300 degrees.
TEST_F(PlaceTest, EachPlacedObjectFillsItsReloadEntry) {
  // The frame is composed at 300 degrees, with three reload entries for the three objects.
  g().compose_rotation = 300;
  Reload(3);
  const int16_t a = Measured("IMG SRC=\"FILE://pic.png\"", 0, 0);
  const int16_t h = Measured("HISTOGRAM WIDTH=100 HEIGHT=10", 0, 0);
  const int16_t c = Measured("IMG SRC=\"FILE://pic.png\" ROTATE=90 RECOLOR=\"#000000,#FF0000|cyan,red\"", 0, 0);
  ArtHandle first = static_cast<ArtHandle>(E(a).art), third = static_cast<ArtHandle>(E(c).art);
  for (int16_t i : {a, h, c}) PlaceInlineObject(group, i);
  const ComposeSlot* e = g().ReloadTable.entries;
  EXPECT_EQ(e[0].art, first);
  EXPECT_EQ(e[0].rotation, 300);
  EXPECT_EQ(e[0].pair_count, 0);
  // The histogram yields no image art, so its slot stays null.
  EXPECT_EQ(e[1].art, nullptr);
  EXPECT_EQ(e[2].art, third);
  // The frame's 300 plus the image's 90 is 390, reported as 30.
  EXPECT_EQ(e[2].rotation, 30);
  // The two pairs separated by | go to the pair store from index 0. The second pair, written as
  // colour names, ends up with an RGB target.
  EXPECT_EQ(e[2].first_pair, 0);
  EXPECT_EQ(e[2].pair_count, 2);
  ASSERT_EQ(g().RecolorPairStore.count, 2);
  EXPECT_EQ(g().RecolorPairStore.pairs[1].to.kind, kColourRgb);
}

// Only the entries recorded while this frame was merged pair with its objects: one the merge
// did not record (an unprepared frame's code, an IMG outside BODY) can't take another's entry.
TEST_F(PlaceTest, AFramesObjectsPairOnlyWithItsOwnEntries) {
  Reload(3, 1);  // entry 0 belongs to an earlier frame
  const int16_t a = Measured("IMG SRC=\"FILE://pic.png\"", 0, 0);
  const int16_t b = Measured("IMG SRC=\"FILE://pic.png\"", 0, 0);
  const int16_t c = Measured("IMG SRC=\"FILE://pic.png\"", 0, 0);
  ArtHandle artA = static_cast<ArtHandle>(E(a).art), artB = static_cast<ArtHandle>(E(b).art);
  for (int16_t i : {a, b, c}) PlaceInlineObject(group, i);
  const ComposeSlot* e = g().ReloadTable.entries;
  // a takes entry 1, the frame's first entry, and b takes entry 2. c finds no entry left and pairs
  // with nothing, yet placed_count counts all three placements.
  EXPECT_EQ(e[0].art, nullptr);
  EXPECT_EQ(e[1].art, artA);
  EXPECT_EQ(e[2].art, artB);
  EXPECT_EQ(g().ReloadTable.placed_count, 3);

  // A frame that recorded nothing pairs with nothing.
  FreeMemory(g().ReloadTable.entries);
  // frame_first and frame_end are both 2, an empty range.
  Reload(2, 2);
  const int16_t d = Measured("IMG SRC=\"FILE://pic.png\"", 0, 0);
  PlaceInlineObject(group, d);
  EXPECT_EQ(g().ReloadTable.entries[0].art, nullptr);
  EXPECT_EQ(g().ReloadTable.entries[1].art, nullptr);
}

}  // namespace
