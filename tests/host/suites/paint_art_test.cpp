// Spot colours, plug-in art, meshes and art styles: the suites, their JSON and their SVG.
#include <gtest/gtest.h>

#include "host/core/Failures.h"
#include "host/doc/Bounds.h"
#include "host/doc/PaintSuites.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"
#include "sdk/suites/ArtStyleSuite.h"

namespace {

using host::doc::Art;

class PaintArtTest : public PaintFixture {
 protected:
  // Besides the suites the fixture already provides, each test here also gets the art style suite.
  void SetUp() override {
    PaintFixture::SetUp();
    styles = Acquire<ArtStyleSuite>(kAIArtStyleSuite, 8);
  }

  // A four-colour custom colour flagged as a spot; a test that wants a process entry clears flags
  // afterwards.
  static CustomColor Cmyk(Real c, Real m, Real y, Real k) {
    CustomColor d{};
    d.kind = kCustomFourColor;
    d.cyan = c, d.magenta = m, d.yellow = y, d.black = k;
    d.flags = kCustomSpotColor;
    return d;
  }

  // A path style whose fill is on and painted with c; every other field, the stroke included,
  // stays zero.
  static PathStyle Filled(const FxColor& c) {
    PathStyle s{};
    s.fillPaint = 1;
    s.fill.color = c;
    return s;
  }

  // A paint that refers to the custom colour table entry h at the given tint rather than carrying
  // its own values.
  static FxColor Spot(CustomColorHandle h, Real tint) {
    FxColor c{};
    c.kind = kCustomColor;
    c.custom = h;
    c.tint = tint;
    return c;
  }

  const ArtStyleSuite* styles = nullptr;
};

// The three refused NewCustomColor calls (a repeated name, an empty name, an unknown kind 7) must
// add nothing, which the count of 2 below relies on.
TEST_F(PaintArtTest, CustomColorTable) {
  CustomColorHandle gold = nullptr, sky = nullptr, h = nullptr;
  CustomColor rgb{};
  rgb.kind = kCustomThreeColor;
  rgb.blue = 1;
  ASSERT_EQ(colors->NewCustomColor(&rgb, "Sky", &sky), kNoErr);
  CustomColor c = Cmyk(0, 0.2, 1, 0);
  ASSERT_EQ(colors->NewCustomColor(&c, "金", &gold), kNoErr);
  EXPECT_EQ(colors->NewCustomColor(&c, "金", &h), kBadParameterErr);  // names are unique
  EXPECT_EQ(colors->NewCustomColor(&c, "", &h), kBadParameterErr);
  CustomColor bad = c;
  bad.kind = 7;
  EXPECT_EQ(colors->NewCustomColor(&bad, "Bad", &h), kBadParameterErr);

  int32_t count = 0;
  ASSERT_EQ(colors->CountCustomColors(&count), kNoErr);
  EXPECT_EQ(count, 2);
  // Entries keep their creation order, so Sky is index 0 and gold index 1; index 2 is one past the
  // end.
  ASSERT_EQ(colors->GetNthCustomColor(1, &h), kNoErr);
  EXPECT_EQ(h, gold);
  EXPECT_EQ(colors->GetNthCustomColor(2, &h), kBadParameterErr);
  ASSERT_EQ(colors->GetCustomColorByName("Sky", &h), kNoErr);
  EXPECT_EQ(h, sky);
  EXPECT_EQ(colors->GetCustomColorByName("Sea", &h), kMissingErr);
  // Four bytes are just enough for the three UTF-8 bytes of the name plus its terminator.
  char name[4];
  ASSERT_EQ(colors->GetCustomColorName(gold, name, sizeof name), kNoErr);
  EXPECT_STREQ(name, "金");

  // Redefining an entry changes every use of it.
  ArtHandle p = Rectangle({0, 10, 10, 0});
  PathStyle st = Filled(Spot(gold, 0.5));
  ASSERT_EQ(style->SetPathStyle(p, &st), kNoErr);
  CustomColor red = Cmyk(0, 1, 1, 0);
  // Replacing gold's definition with red is read back at once, and the half tint already on p now
  // renders from red: 0.5 * 255 = 127.5 rounds to 0x80 in green and blue.
  ASSERT_EQ(colors->SetCustomColor(gold, &red), kNoErr);
  CustomColor back{};
  ASSERT_EQ(colors->GetCustomColor(gold, &back), kNoErr);
  EXPECT_EQ(back.magenta, 1);
  // Tint 0.5 of (0, 1, 1, 0): half magenta and yellow over white.
  EXPECT_NE(host::io::ExportSvg(*doc).find("fill=\"#ff8080\""), std::string::npos);

  // The next SetCustomColor call fails with kFailErr; rereading gold still gives magenta 1, so the
  // failed call left the entry as it was.
  host::InjectFailure({kAICustomColorSuite, "SetCustomColor", 0, 0, kFailErr});
  EXPECT_EQ(colors->SetCustomColor(gold, &c), kFailErr);
  ASSERT_EQ(colors->GetCustomColor(gold, &back), kNoErr);
  EXPECT_EQ(back.magenta, 1);
  // A handle value that was never issued by NewCustomColor is refused instead of being read.
  EXPECT_EQ(colors->GetCustomColor(reinterpret_cast<CustomColorHandle>(99), &back), kBadParameterErr);
}

// B has its spot flag cleared, so the loaded table must keep that flag per entry, and both a path
// fill and a text fill refer to entries by handle.
TEST_F(PaintArtTest, SpotPaintsRoundTripToTheirTableEntry) {
  CustomColorHandle first = nullptr, second = nullptr;
  CustomColor a = Cmyk(1, 0, 0, 0), b = Cmyk(0, 0, 0, 1);
  b.flags = 0;
  ASSERT_EQ(colors->NewCustomColor(&a, "A", &first), kNoErr);
  ASSERT_EQ(colors->NewCustomColor(&b, "B", &second), kNoErr);
  ArtHandle p = Rectangle({0, 10, 10, 0});
  PathStyle st = Filled(Spot(second, 0.25));
  ASSERT_EQ(style->SetPathStyle(p, &st), kNoErr);
  ArtHandle t = PointText({0, 100}, u"spot");
  ate::CharFeatures cf(ate);
  cf.setColor(kCharFillColor, Spot(first, 1));
  Range(t).setLocalCharFeatures(cf);

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->customColors.size(), 2u);
  EXPECT_FALSE(loaded->customColors[1].color.flags & kCustomSpotColor);
  // The text, made after the rectangle, comes first among the layer's children, so the path is at
  // index 1.
  const Art* path = loaded->layers[0]->group->children[1];
  // The loaded fill must name the second loaded entry, so a spot reference keeps pointing at its
  // own table entry across saving.
  EXPECT_EQ(host::doc::handleValue(path->style->fill.color.custom), loaded->customColors[1].handle);
  EXPECT_EQ(path->style->fill.color.tint, 0.25);

  std::string error;
  // Each document must be refused: a spot fill naming index 0 with no customColors table, an entry
  // of kind "lab", and two entries sharing the name "A".
  for (const char* bad : {
           R"({"format":"standin-document","version":1,"layers":[{"art":[{"type":"path","segments":[],"style":{"fillPaint":true,"fill":{"color":{"kind":"spot","tint":1,"spot":0}}}}]}]})",
           R"({"format":"standin-document","version":1,"customColors":[{"name":"A","kind":"lab"}],"layers":[]})",
           R"({"format":"standin-document","version":1,"customColors":[{"name":"A","kind":"rgb","rgb":[0,0,0]},{"name":"A","kind":"rgb","rgb":[1,1,1]}],"layers":[]})",
       })
    EXPECT_EQ(host::io::LoadDocument(bad, &error), nullptr) << bad;
}

// Group names must be unique, and the edit group stays outside the art tree while the result group
// holds copies of its children.
TEST_F(PaintArtTest, PluginArtShowsACopyOfItsEditArt) {
  PluginGroupHandle radar = nullptr, found = nullptr;
  ASSERT_EQ(plugins->AddPluginGroup(nullptr, "Radar", &radar), kNoErr);
  EXPECT_EQ(plugins->AddPluginGroup(nullptr, "Radar", &found), kBadParameterErr);
  ASSERT_EQ(plugins->GetPluginGroupByName("Radar", &found), kNoErr);
  EXPECT_EQ(found, radar);
  EXPECT_EQ(plugins->GetPluginGroupByName("Star", &found), kMissingErr);

  ArtHandle p = nullptr, edit = nullptr, result = nullptr;
  ASSERT_EQ(plugins->NewPluginArt(radar, kPlaceAboveAll, nullptr, &p), kNoErr);
  ASSERT_EQ(plugins->GetPluginArtEditArt(p, &edit), kNoErr);
  // The parent starts non-null so the check below proves GetArtParent wrote nullptr.
  ArtHandle parent = reinterpret_cast<ArtHandle>(1);
  ASSERT_EQ(art->GetArtParent(edit, &parent), kNoErr);
  EXPECT_EQ(parent, nullptr);  // the edit group is no child in the tree
  // The rectangle reaches right edge 30, which the bounds of p report below through the result
  // copy.
  ArtHandle shape = Rectangle({0, 40, 30, 0}, kPlaceInsideOnTop, edit);

  ASSERT_EQ(plugins->GetPluginArtResultArt(p, &result), kNoErr);
  ArtHandle copy = nullptr;
  ASSERT_EQ(art->GetArtFirstChild(result, &copy), kNoErr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shape);
  RealRect b{};
  ASSERT_EQ(art->GetArtBounds(p, &b), kNoErr);
  EXPECT_EQ(b.right, 30);

  // A change of the result stays until the edit art changes.
  FxColor b1{};
  b1.kind = kThreeColor;
  b1.blue = 1;
  PathStyle blue = Filled(b1);
  ASSERT_EQ(style->SetPathStyle(copy, &blue), kNoErr);
  ArtHandle again = nullptr;
  ASSERT_EQ(plugins->GetPluginArtResultArt(p, &again), kNoErr);
  EXPECT_EQ(again, result);
  EXPECT_NE(host::io::ExportSvg(*doc).find("fill=\"#0000ff\""), std::string::npos);

  PathSegment s{};
  ASSERT_EQ(path->GetPathSegments(shape, 0, 1, &s), kNoErr);
  // Moving the first anchor and both its handles to (60, 40) widens the shape in the edit art to
  // right edge 60.
  s.p = s.in = s.out = {60, 40};
  ASSERT_EQ(path->SetPathSegments(shape, 0, 1, &s), kNoErr);
  ASSERT_EQ(art->GetArtBounds(p, &b), kNoErr);
  // The blue fill disappears from the SVG, and the next request for the result returns a new
  // group.
  EXPECT_EQ(b.right, 60);  // drawn from the edit art until the result is copied again
  EXPECT_EQ(host::io::ExportSvg(*doc).find("fill=\"#0000ff\""), std::string::npos);
  ASSERT_EQ(plugins->GetPluginArtResultArt(p, &again), kNoErr);
  EXPECT_NE(again, result);

  // The plug-in data is three bytes with no terminator; the loaded data must compare equal to
  // "abc".
  const char data[] = "abc";
  ASSERT_EQ(plugins->SetPluginArtData(p, data, 3), kNoErr);
  ASSERT_EQ(plugins->SetPluginArtVersion(p, 7, 3), kNoErr);
  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  const Art* back = loaded->layers[0]->group->children[0];
  ASSERT_EQ(back->type, kPluginArt);
  EXPECT_EQ(back->plugin->group, "Radar");
  EXPECT_EQ(back->plugin->data, "abc");
  EXPECT_EQ(back->plugin->version, 7);
  EXPECT_EQ(back->plugin->secondVersion, 3);
  ASSERT_NE(back->plugin->result, nullptr);
  // After loading, the saved result counts as current, and its bounds still show the widened shape
  // at 60.
  EXPECT_FALSE(loaded->pluginStale(*back));
  EXPECT_EQ(host::doc::artBounds(*back).right, 60);
}

// The result is edited before saving while the edit group holds text too; the loaded plug-in art
// must not be stale and must keep that edit.
TEST_F(PaintArtTest, AChangedResultWithTextSurvivesSaving) {
  PluginGroupHandle g = nullptr;
  ASSERT_EQ(plugins->AddPluginGroup(nullptr, "Label", &g), kNoErr);
  ArtHandle p = nullptr, edit = nullptr, result = nullptr, frame = nullptr, first = nullptr;
  ASSERT_EQ(plugins->NewPluginArt(g, kPlaceAboveAll, nullptr, &p), kNoErr);
  ASSERT_EQ(plugins->GetPluginArtEditArt(p, &edit), kNoErr);
  Rectangle({0, 10, 10, 0}, kPlaceInsideOnTop, edit);
  ASSERT_EQ(frames->NewPointText(kPlaceInsideOnTop, edit, kHorizontalText, {0, 20}, &frame), kNoErr);
  Range(frame).insertAfter(u"label");
  ASSERT_EQ(plugins->GetPluginArtResultArt(p, &result), kNoErr);
  ASSERT_EQ(art->GetArtFirstChild(result, &first), kNoErr);
  ArtHandle box = nullptr;
  // The point text was made after the rectangle and comes first, so the sibling of the first child
  // is the rectangle's copy, which is index 1 after loading.
  ASSERT_EQ(art->GetArtSibling(first, &box), kNoErr);
  FxColor red{};
  red.kind = kThreeColor;
  red.red = 1;
  PathStyle st = Filled(red);
  ASSERT_EQ(style->SetPathStyle(box, &st), kNoErr);
  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  const Art* back = loaded->layers[0]->group->children[0];
  EXPECT_FALSE(loaded->pluginStale(*back));
  EXPECT_EQ(back->plugin->result->children[1]->style->fill.color.red, 1);
}

TEST_F(PaintArtTest, PluginArtEditGroupCanBeReplacedAndCopied) {
  PluginGroupHandle g = nullptr;
  ASSERT_EQ(plugins->AddPluginGroup(nullptr, "Star", &g), kNoErr);
  ArtHandle p = nullptr, mine = NewArt(kGroupArt);
  Rectangle({0, 5, 5, 0}, kPlaceInsideOnTop, mine);
  ASSERT_EQ(plugins->NewPluginArt(g, kPlaceAboveAll, nullptr, &p), kNoErr);
  // A plug-in art can't be its own edit group.
  EXPECT_EQ(plugins->SetPluginArtEditArt(p, p), kBadParameterErr);
  // mine is taken out of the layer when it becomes the edit group, which leaves p as the layer's
  // first child.
  ASSERT_EQ(plugins->SetPluginArtEditArt(p, mine), kNoErr);
  ArtHandle edit = nullptr, first = nullptr;
  ASSERT_EQ(plugins->GetPluginArtEditArt(p, &edit), kNoErr);
  EXPECT_EQ(edit, mine);
  ASSERT_EQ(art->GetArtFirstChild(LayerGroup(), &first), kNoErr);
  EXPECT_EQ(first, p);  // the group left the layer

  ArtHandle dup = nullptr, dupEdit = nullptr;
  // The duplicate gets its own copy of the edit group rather than sharing mine.
  ASSERT_EQ(art->DuplicateArt(p, kPlaceAboveAll, nullptr, &dup), kNoErr);
  ASSERT_EQ(plugins->GetPluginArtEditArt(dup, &dupEdit), kNoErr);
  EXPECT_NE(dupEdit, mine);
  // Disposing p also disposes its edit group; valid starts at 1 so reading 0 proves ValidArt wrote
  // it.
  ASSERT_EQ(art->DisposeArt(p), kNoErr);
  uint8_t valid = 1;
  art->ValidArt(mine, &valid);
  EXPECT_EQ(valid, 0);
  // The duplicate's copy keeps the 5 point tall rectangle, so its bounds still reach top 5.
  EXPECT_EQ(host::doc::artBounds(*Found(dup)).top, 5);
}

TEST_F(PaintArtTest, MeshVertices) {
  ArtHandle m = NewArt(kMeshArt);
  RealRect r{0, 20, 30, 0};
  // A mesh with zero cells in one direction is refused.
  EXPECT_EQ(meshes->InitCartesian(m, 0, 2, &r), kBadParameterErr);
  ASSERT_EQ(meshes->InitCartesian(m, 2, 3, &r), kNoErr);
  int32_t i = 0, j = 0, n = 0;
  ASSERT_EQ(meshes->GetSize(m, &i, &j), kNoErr);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 3);
  ASSERT_EQ(meshes->CountVertices(m, &n), kNoErr);
  EXPECT_EQ(n, 12);  // rows and columns 0 .. size inclusive
  MeshVertex v{};
  // With size 2 by 3, node indices run 0..2 and 0..3, so (3, 0) is out of range and (2, 3) is the
  // corner at the rectangle's right and top, (30, 20).
  EXPECT_EQ(meshes->GetNode(m, 3, 0, &v), kBadParameterErr);
  ASSERT_EQ(meshes->GetNode(m, 2, 3, &v), kNoErr);
  RealPoint pt{};
  ASSERT_EQ(vertices->GetPoint(v, &pt), kNoErr);
  EXPECT_EQ(pt.h, 30);
  EXPECT_EQ(pt.v, 20);
  FxColor c{};
  c.kind = kFourColor;
  c.cyan = 0.5;
  ASSERT_EQ(vertices->SetColor(v, &c), kNoErr);
  FxColor back{};
  ASSERT_EQ(vertices->GetColor(v, &back), kNoErr);
  EXPECT_EQ(back.cyan, 0.5);
  // A vertex with index -1 is refused even though it names a real mesh.
  EXPECT_EQ(vertices->GetColor(MeshVertex{m, -1, 0}, &back), kBadParameterErr);

  RealMatrix move{1, 0, 0, 1, 5, 5};
  // Translating by (5, 5) moves the right edge from 30 to 35 and the top from 20 to 25.
  ASSERT_EQ(transform->TransformArt(m, &move, 1, 0x7F), kNoErr);
  RealRect b{};
  ASSERT_EQ(art->GetArtBounds(m, &b), kNoErr);
  EXPECT_EQ(b.right, 35);
  EXPECT_EQ(b.top, 25);

  host::doc::Document* loaded = RoundTrip();
  ASSERT_NE(loaded, nullptr);
  const Art* back2 = loaded->layers[0]->group->children[0];
  ASSERT_EQ(back2->mesh->nodes.size(), 12u);
  // The last of the twelve stored nodes is the (2, 3) corner coloured above.
  EXPECT_EQ(back2->mesh->nodes[11].color.cyan, 0.5);
  EXPECT_NE(host::io::ExportSvg(*loaded).find("class=\"mesh\""), std::string::npos);
}

TEST_F(PaintArtTest, ArtStylesAreNeverFound) {
  ArtHandle p = Rectangle({0, 1, 1, 0});
  ArtStyleHandle s = nullptr;
  // An art with no style reports kMissingErr, and an injected failure returns kFailErr in its
  // place.
  EXPECT_EQ(styles->GetArtStyle(p, &s), kMissingErr);
  host::InjectFailure({kAIArtStyleSuite, "GetArtStyle", 0, 1, kFailErr});
  EXPECT_EQ(styles->GetArtStyle(p, &s), kFailErr);
}

}  // namespace
