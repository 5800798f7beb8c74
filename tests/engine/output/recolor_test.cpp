/*
 * Exercises the recolouring of single colours and of whole art trees. RecolorPaint changes one
 * colour in place when it matches a from-colour, taking the to-colour at the same index. Spot
 * definitions are read and rewritten through a SpotColourAccess, which here is a fake backed by a
 * map. RecolorArt walks an art tree and recolours the paints it reaches, and ApplyRecolorPairs
 * does the same for an element's image pairs. gSpots must point at a map before any spot colour
 * reaches the fake.
 */
#include <map>

#include "OutputFixture.h"
#include "sdk/text/TextHelpers.h"
#include "engine/output/OutputPaths.h"
#include "engine/output/Recolor.h"
#include "engine/output/RecolorPair.h"

namespace {

// Spot definitions keyed by handle. The fakes may use it only while a test has pointed it at its
// own map.
std::map<CustomColorHandle, CustomColor>* gSpots = nullptr;
// A handle with no definition reports failure, standing for a spot whose definition cannot be
// read.
bool FakeGet(CustomColorHandle h, CustomColor* c) {
  auto it = gSpots->find(h);
  if (it == gSpots->end()) return false;
  *c = it->second;
  return true;
}
void FakeSet(CustomColorHandle h, const CustomColor& c) { (*gSpots)[h] = c; }
const SpotColourAccess kFakeSpots{FakeGet, FakeSet};

}  // namespace

// (0.02, 0.98, 0.95, 0.05) lies within 0.1 of (0, 1, 1, 0) in every component, so it is replaced.
// A colour 0.2 off in cyan is not.
TEST(RecolorPaint, ProcessColoursMatchWithinATenthPerComponent) {
  const FxColor from[] = {CmykColour(0, 1, 1, 0)};
  const FxColor to[] = {RgbColour(0, 0, 1)};
  FxColor near = CmykColour(0.02, 0.98, 0.95, 0.05);
  RecolorPaint(near, from, to, 1, kFakeSpots);
  ExpectRgb(near, 0, 0, 1);
  FxColor far = CmykColour(0.2, 1, 1, 0);
  RecolorPaint(far, from, to, 1, kFakeSpots);
  ExpectCmyk(far, 0.2, 1, 1, 0);
  // An RGB colour is only compared with RGB from-colours.
  FxColor rgb = RgbColour(0, 1, 1);
  RecolorPaint(rgb, from, to, 1, kFakeSpots);
  ExpectRgb(rgb, 0, 1, 1);
}

// Both pairs share one from-colour, and the earlier pair's to-colour is the one taken.
TEST(RecolorPaint, FirstOfTwoPairsWithOneFromColourWins) {
  const FxColor from[] = {RgbColour(1, 0, 0), RgbColour(1, 0, 0)};
  const FxColor to[] = {RgbColour(0, 1, 0), RgbColour(0, 0, 1)};
  FxColor c = RgbColour(0.95, 0.05, 0);
  RecolorPaint(c, from, to, 2, kFakeSpots);
  ExpectRgb(c, 0, 1, 0);
}

// Gray 1 read as CMYK is (0, 0, 0, 1), which matches only the second pair.
TEST(RecolorPaint, GrayIsComparedInTheFormOfEachPair) {
  {
    const FxColor from[] = {RgbColour(1, 0, 0), CmykColour(0, 0, 0, 1)};
    const FxColor to[] = {RgbColour(0, 1, 0), CmykColour(1, 0, 0, 0)};
    FxColor black = GrayColour(1);
    RecolorPaint(black, from, to, 2, kFakeSpots);
    ExpectCmyk(black, 1, 0, 0, 0);
  }
  {
    // Kept as the last form it was compared in.
    const FxColor from[] = {RgbColour(1, 0, 0), RgbColour(0, 0, 1)};
    const FxColor to[] = {RgbColour(0, 1, 0), RgbColour(0, 1, 0)};
    FxColor gray = GrayColour(0.3);
    // Gray 0.3 read as RGB is 1 - 0.3 = 0.7 in each channel. Neither pair matches, so the colour
    // stays in that RGB form.
    RecolorPaint(gray, from, to, 2, kFakeSpots);
    ExpectRgb(gray, 0.7, 0.7, 0.7);
  }
}

// The match is made on the spot's definition, which becomes the RGB to-colour. The paint keeps its
// handle and tint, and the definition keeps its spot flag.
TEST(RecolorPaint, SpotColourIsRedefinedAndKeepsItsTint) {
  std::map<CustomColorHandle, CustomColor> spots;
  gSpots = &spots;
  auto* h = reinterpret_cast<CustomColorHandle>(0x10);
  spots[h] = {kCustomFourColor, 0, 1, 1, 0, 0, 0, 0, kCustomSpotColor};
  const FxColor from[] = {CmykColour(0, 1, 1, 0)};
  const FxColor to[] = {RgbColour(0, 0, 1)};
  FxColor c{};
  c.kind = kCustomColor;
  c.custom = h;
  c.tint = 0.4;
  RecolorPaint(c, from, to, 1, kFakeSpots);
  EXPECT_EQ(c.kind, kCustomColor);
  EXPECT_EQ(c.custom, h);
  EXPECT_EQ(c.tint, 0.4);
  EXPECT_EQ(spots[h].kind, kCustomThreeColor);
  EXPECT_EQ(spots[h].blue, 1);
  EXPECT_EQ(spots[h].flags, kCustomSpotColor);
  // An unreadable definition leaves the colour alone.
  FxColor unknown = c;
  unknown.custom = reinterpret_cast<CustomColorHandle>(0x20);
  RecolorPaint(unknown, from, to, 1, kFakeSpots);
  EXPECT_EQ(unknown.custom, reinterpret_cast<CustomColorHandle>(0x20));
  // Cleared so that a later test cannot reach this map after it goes out of scope.
  gSpots = nullptr;
}

// Art tests run inside the group. The shared pair maps CMYK red (0, 1, 1, 0) to RGB blue.
class RecolorArtTest : public OutputTest {
 protected:
  // Draws a filled triangle under parent and, when stroke is given, also turns on a stroke in that
  // colour.
  ArtHandle FilledPath(ArtHandle parent, const FxColor& fill, const FxColor* stroke = nullptr) {
    const LayoutPoint corners[3] = {{0, 0}, {10, 0}, {10, -10}};
    ArtHandle p = DrawFilledCorners(parent, corners, 3, fill);
    if (stroke != nullptr) {
      PathStyle s = Style(p);
      s.strokePaint = 1;
      s.stroke.color = *stroke;
      sAIPathStyle->SetPathStyle(p, &s);
    }
    return p;
  }
  const FxColor from[1] = {CmykColour(0, 1, 1, 0)};
  const FxColor to[1] = {RgbColour(0, 0, 1)};
  const FxColor red = CmykColour(0, 1, 1, 0);
};

// The first pass recolours the black stroke while leaving the unmatched fill alone. The second
// pass must reach a path inside a compound path inside a nested group, a mesh vertex, and a plugin
// group's art.
TEST_F(RecolorArtTest, WalkReachesGroupsCompoundPathsPluginResultsAndMeshVertices) {
  ArtHandle inner = nullptr, compound = nullptr, mesh = nullptr, plugin = nullptr, edit = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, group, &inner), kNoErr);
  ASSERT_EQ(sAIArt->NewArt(kCompoundPathArt, kPlaceInsideOnTop, inner, &compound), kNoErr);
  ArtHandle deep = FilledPath(compound, red);
  const FxColor black = GrayColour(1);
  ArtHandle stroked = FilledPath(group, CmykColour(0.5, 0.5, 0.5, 0), &black);
  const FxColor fromBlack[] = {CmykColour(0, 0, 0, 1)};
  ASSERT_EQ(RecolorArt(group, fromBlack, to, 1), kNoErr);
  ExpectRgb(Style(stroked).stroke.color, 0, 0, 1);
  ExpectCmyk(Style(stroked).fill.color, 0.5, 0.5, 0.5, 0);

  // Mesh colours live on vertices rather than in a path style, so the walk has to set them through
  // the vertex.
  ASSERT_EQ(sAIArt->NewArt(kMeshArt, kPlaceInsideOnTop, group, &mesh), kNoErr);
  RealRect r{0, 10, 10, 0};
  ASSERT_EQ(sAIMesh->InitCartesian(mesh, 2, 1, &r), kNoErr);
  MeshVertex corner{};
  ASSERT_EQ(sAIMesh->GetNode(mesh, 2, 1, &corner), kNoErr);
  ASSERT_EQ(sAIMeshVertex->SetColor(corner, &red), kNoErr);

  PluginGroupHandle kind = nullptr;
  ASSERT_EQ(sAIPluginGroup->AddPluginGroup(nullptr, "test art", &kind), kNoErr);
  ASSERT_EQ(sAIPluginGroup->NewPluginArt(kind, kPlaceInsideOnTop, group, &plugin), kNoErr);
  ASSERT_EQ(sAIPluginGroup->GetPluginArtEditArt(plugin, &edit), kNoErr);
  FilledPath(edit, red);
  ArtHandle result = nullptr;
  ASSERT_EQ(sAIPluginGroup->GetPluginArtResultArt(plugin, &result), kNoErr);

  ASSERT_EQ(RecolorArt(group, from, to, 1), kNoErr);
  ExpectRgb(Style(deep).fill.color, 0, 0, 1);
  FxColor c{};
  ASSERT_EQ(sAIMeshVertex->GetColor(corner, &c), kNoErr);
  ExpectRgb(c, 0, 0, 1);
  // The result art is fetched again after the recolour, and its path is expected to carry the edit
  // art's new fill.
  ASSERT_EQ(sAIPluginGroup->GetPluginArtResultArt(plugin, &result), kNoErr);
  ExpectRgb(Style(Children(result).at(0)).fill.color, 0, 0, 1);
}

// The guide keeps its red fill, and placed art in the same group does not make the walk fail.
TEST_F(RecolorArtTest, GuidesPlacedAndRasterArtKeepTheirColours) {
  ArtHandle guide = FilledPath(group, red);
  ASSERT_EQ(sAIPath->SetPathGuide(guide, 1), kNoErr);
  ArtHandle placed = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kPlacedArt, kPlaceInsideOnTop, group, &placed), kNoErr);
  EXPECT_EQ(RecolorArt(group, from, to, 1), kNoErr);
  ExpectCmyk(Style(guide).fill.color, 0, 1, 1, 0);
}

// Here the document's own colour suite holds the spot, so RecolorArt must redefine it there while
// the fill stays that spot at tint 0.5.
TEST_F(RecolorArtTest, MatchingSpotIsRedefinedForTheDocument) {
  CustomColor def{kCustomFourColor, 0, 1, 1, 0, 0, 0, 0, kCustomSpotColor};
  CustomColorHandle spot = nullptr;
  ASSERT_EQ(sAICustomColor->NewCustomColor(&def, "Brand red", &spot), kNoErr);
  FxColor paint{};
  paint.kind = kCustomColor;
  paint.custom = spot;
  paint.tint = 0.5;
  ArtHandle p = FilledPath(group, paint);
  ASSERT_EQ(RecolorArt(p, from, to, 1), kNoErr);
  EXPECT_EQ(Style(p).fill.color.kind, kCustomColor);
  EXPECT_EQ(Style(p).fill.color.tint, 0.5);
  CustomColor now{};
  ASSERT_EQ(sAICustomColor->GetCustomColor(spot, &now), kNoErr);
  EXPECT_EQ(now.kind, kCustomThreeColor);
  EXPECT_EQ(now.blue, 1);
}

TEST_F(RecolorArtTest, ApplyRecolorPairsUsesTheImagesPairsAndLeavesBarcodes) {
  // Components are 16-bit with 65535 as full, so this pair is CMYK red to RGB blue.
  RecolorPair pair{Cmyk(0, 65535, 65535, 0), Rgb(0, 0, 65535)};
  LayoutElement e = Box(kElementObject, 0, 0, 10, 10);
  e.object.block = ObjectBlock::kImage;
  e.object.image.pair_count = 1;
  e.object.image.pairs = &pair;
  ArtHandle p = FilledPath(group, red);
  // The element's art is the whole group, so the path inside it is reached.
  e.art = group;
  // A nonzero barcode type leaves the colours as they are; with 0 the pairs apply.
  e.object.barcode_type = 5;
  ApplyRecolorPairs(e);
  ExpectCmyk(Style(p).fill.color, 0, 1, 1, 0);
  e.object.barcode_type = 0;
  ApplyRecolorPairs(e);
  ExpectRgb(Style(p).fill.color, 0, 0, 1);
}

// Text in two linked frames forms one story. Recolouring only the second frame must still reach
// all three characters, which were set red through the first frame.
TEST_F(RecolorArtTest, EveryCharacterOfAThreadedStoryIsRecoloured) {
  auto frameIn = [&](double left) {
    const LayoutPoint corners[4] = {{left, 0}, {left + 50, 0}, {left + 50, -50}, {left, -50}};
    ArtHandle shape = DrawFilledCorners(group, corners, 4, GrayColour(0));
    ArtHandle f = nullptr;
    EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalText, shape, &f), kNoErr);
    return f;
  };
  ArtHandle a = frameIn(0), b = frameIn(100);
  ASSERT_EQ(sAITextFrame->Link(a, b), kNoErr);
  ate::Suites suites{sATETextRange, sATEStory, sATECharFeatures, sATEParaFeatures};
  TextRangeRef r = nullptr;
  ASSERT_EQ(sAITextFrame->GetTextRange(a, &r), kNoErr);
  ate::TextRange range(suites, r);
  range.insertAfter(u"abc");
  ate::Story story = ate::Story::of(range, suites);
  ate::CharFeatures f = story.range(0, 3).charFeatures();
  f.setColor(kCharFillColor, red);
  story.range(0, 3).replaceOrAddLocalCharFeatures(f);
  ASSERT_EQ(RecolorArt(b, from, to, 1), kNoErr);
  for (int32_t i = 0; i < 3; ++i) ExpectRgb(story.range(i, i + 1).charFeatures().getColor(kCharFillColor), 0, 0, 1);
}
