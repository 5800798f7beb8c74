/*
 * Tests that the JSON document reader and writer carry a document through the host model intact. A
 * fixture builds art, tags, styles, text features, threaded frames and a hidden layer through the
 * suites. The first test saves that document, loads the text back and checks that the result is
 * current, spot-checks it and saves to the same bytes. The second loads art with handle values
 * given in the file and expects a second load of the same handles to be refused. The third feeds
 * malformed texts and expects each to fail with the named cause while the open documents and the
 * current one stay unchanged.
 */
#include <gtest/gtest.h>

#include "host/doc/DocSuites.h"
#include "host/io/JsonDocument.h"

namespace {

using host::io::LoadDocument;
using host::io::SaveDocument;

// Adds Build to the suite fixture, whose doc stays the current document unless a load replaces it.
class JsonDocumentTest : public DocFixture {
 protected:
  // A document with a nested group, a styled path, tags (one not UTF-8), point text
  // with character, paragraph and kerning features, and two threaded area frames.
  void Build() {
    ArtHandle g = NewArt(kGroupArt);
    ASSERT_EQ(tags->SetTag(g, "folix2_group", "string", "true"), kNoErr);
    // Placed inside the group, so the path is the group's first child, which is how the first test
    // finds it again.
    ArtHandle p = Rectangle({10, 20, 30, 5}, kPlaceInsideOnTop, g);
    PathStyle st{};
    st.fillPaint = 1;
    st.fill.color.kind = kFourColor;
    st.fill.color.cyan = 0.25;
    st.fill.color.black = 0.1;
    st.strokePaint = 1;
    st.stroke.color.kind = kGrayColor;
    st.stroke.color.gray = 1;
    st.stroke.width = 0.5;
    st.stroke.dash.length = 2;
    st.stroke.dash.array[0] = 3;
    st.stroke.dash.array[1] = 1.5;
    ASSERT_EQ(style->SetPathStyle(p, &st), kNoErr);
    // The locked attribute is read back after the reload.
    ASSERT_EQ(art->SetArtUserAttr(p, kArtLocked, kArtLocked), kNoErr);

    ArtHandle t = PointText({40, 300}, u"名前\r[Name] & <b>");
    // The tag value is kept as raw bytes, and the test expects the same bytes back after the
    // reload.
    ASSERT_EQ(tags->SetTag(t, "folix2_script", "string", "\xe5\x90\x8d\xe5"), kNoErr);
    ate::Story s = ate::Story::of(Range(t), ate);
    // Character features go on range(1, 4); the later reads of range(1, 4) and range(1, 2) look
    // inside it.
    ate::TextRange r = s.range(1, 4);
    ate::CharFeatures cf(ate);
    cf.setReal(kCharSize, 18.5);
    // The sum is 0.30000000000000004, so the reload compares equal only if the saved text keeps
    // all seventeen digits.
    cf.setReal(kCharHorizontalScale, 0.1 + 0.2);  // not exactly representable in short form
    FxColor c{};
    c.kind = kThreeColor;
    // 1.0 / 3 also needs full precision to compare exactly after the reload.
    c.red = 1.0 / 3;
    cf.setColor(kCharFillColor, c);
    Real dash[] = {1, 2, 3};
    cf.setRealArray(kCharLineDashArray, dash, 3);
    r.setLocalCharFeatures(cf);
    ate::ParaFeatures pf(ate);
    pf.setInt(kParaJustification, kCenterJustify);
    KinsokuRef k = nullptr;
    ASSERT_EQ(kinsoku->Item(kApplicationResources, 1, &k), kNoErr);
    pf.setKinsoku(k);
    // With 名 at 0, 前 at 1 and the return at 2, position 3 starts the second paragraph, and
    // range(4, 5) later reads from that same paragraph.
    ate::TextRange second = s.range(3, 4);
    second.setLocalParaFeatures(pf);
    // The kerning at position 5 reads back as a manual kern of -50.
    s.setKern(5, -50);

    ArtHandle a = nullptr, b = nullptr;
    ASSERT_EQ(frames->NewInPathText(kPlaceBelowAll, nullptr, kVerticalText, Rectangle({0, 100, 40, 0}), &a), kNoErr);
    // b is placed just above a, so the two frames sit together behind the rest of the art.
    ASSERT_EQ(frames->NewInPathText(kPlaceAbove, a, kVerticalText, Rectangle({50, 100, 90, 0}), &b), kNoErr);
    Range(a).insertAfter(u"縦書きのテキスト");
    // Linking threads a's story into b, so the saved file must record one story shared by two
    // frames.
    ASSERT_EQ(frames->Link(a, b), kNoErr);
    ArtHandle onPath = nullptr;
    // Placed above all, this becomes the frontmost art, which is the first child found after the
    // reload.
    ASSERT_EQ(frames->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalText, Rectangle({0, 500, 100, 400}), 0.5,
                                    2.5, &onPath),
              kNoErr);
    LayerHandle hidden = nullptr;
    // A second layer, so the reloaded document counts two layers.
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelow, &hidden), kNoErr);
    ASSERT_EQ(layers->SetLayerTitle(hidden, "Hidden"), kNoErr);
    ASSERT_EQ(layers->SetLayerVisible(hidden, 0), kNoErr);
  }
};

TEST_F(JsonDocumentTest, SavedDocumentLoadsBackEqualAndSavesByteIdentical) {
  Build();
  std::string first = SaveDocument(*doc);
  std::string error;
  host::doc::Document* loaded = LoadDocument(first, &error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(host::doc::documents().current(), loaded);
  // A second save that matches byte for byte shows the load lost nothing the writer records.
  EXPECT_EQ(SaveDocument(*loaded), first);

  // Spot checks of the loaded model through the suites.
  ArtHandle top = nullptr, g = nullptr, p = nullptr, t = nullptr;
  // The first child of the first layer's group is the frontmost art.
  ASSERT_EQ(art->GetArtFirstChild(LayerGroup(0), &top), kNoErr);
  // The order front to back is: on-path text, point text, group, the two area frames.
  ASSERT_EQ(art->GetArtSibling(top, &t), kNoErr);
  ASSERT_EQ(art->GetArtSibling(t, &g), kNoErr);
  ASSERT_EQ(art->GetArtFirstChild(g, &p), kNoErr);
  // Large enough for the four tag bytes plus the terminator.
  char value[16];
  EXPECT_EQ(tags->GetTag(t, "folix2_script", "string", value, sizeof value), kNoErr);
  EXPECT_STREQ(value, "\xe5\x90\x8d\xe5");
  int32_t attr = 0;
  EXPECT_EQ(art->GetArtUserAttr(p, kArtLocked, &attr), kNoErr);
  EXPECT_EQ(attr, kArtLocked);
  PathStyle st{};
  ASSERT_EQ(style->GetPathStyle(p, &st), kNoErr);
  EXPECT_EQ(st.fill.color.cyan, 0.25);
  EXPECT_EQ(st.stroke.dash.length, 2);
  EXPECT_EQ(Text(t), u"名前\r[Name] & <b>");
  ate::Story s = ate::Story::of(Range(t), ate);
  bool assigned = false;
  // An exact comparison, which holds only if the sum survived the save and load unrounded.
  EXPECT_EQ(s.range(1, 4).charFeatures().getReal(kCharHorizontalScale, &assigned), 0.1 + 0.2);
  EXPECT_TRUE(assigned);
  EXPECT_EQ(s.range(1, 2).charFeatures().getColor(kCharFillColor).red, 1.0 / 3);
  EXPECT_EQ(s.range(4, 5).paraFeatures().getInt(kParaJustification), kCenterJustify);
  EXPECT_NE(s.range(4, 5).paraFeatures().getKinsoku(), nullptr);
  EXPECT_EQ(s.kerning(5), std::make_pair(int32_t{kManualKern}, int32_t{-50}));
  int32_t count = 0;
  ASSERT_EQ(layers->CountLayers(&count), kNoErr);
  EXPECT_EQ(count, 2);
}

// Handles written in the file are taken as given rather than freshly assigned.
TEST_F(JsonDocumentTest, ForcedHandlesLoadAsGivenAndAreSavedAgain) {
  // A group and a path whose handles share their low half, which no earlier case of the
  // process has taken (handles stay used for the life of the process).
  uint64_t low = 1;
  while (host::doc::documents().used(low) || host::doc::documents().used(7ull << 32 | low)) ++low;
  const std::string group = std::to_string(7ull << 32 | low), path = std::to_string(low);
  const std::string text = R"({"format":"standin-document","version":1,"layers":[{"title":"L","art":[
      {"type":"group","handle":)" + group + R"(,"art":[{"type":"path","handle":)" + path + R"(,"segments":[]}]}]}]})";
  std::string error;
  host::doc::Document* d = LoadDocument(text, &error);
  ASSERT_NE(d, nullptr) << error;
  int16_t type = 0;
  // Handles are the integer values cast straight to ArtHandle.
  EXPECT_EQ(art->GetArtType(reinterpret_cast<ArtHandle>(7ull << 32 | low), &type), kNoErr);
  EXPECT_EQ(type, kGroupArt);
  EXPECT_EQ(art->GetArtType(reinterpret_cast<ArtHandle>(low), &type), kNoErr);
  EXPECT_EQ(type, kPathArt);
  std::string saved = SaveDocument(*d);
  // The writer puts one space after the colon, so the handle appears in the saved text in exactly
  // this form.
  EXPECT_NE(saved.find("\"handle\": " + group), std::string::npos) << saved;
  // The same handles cannot be had twice: a second load is refused as a whole.
  host::doc::Document* before = host::doc::documents().current();
  size_t open = host::doc::documents().list().size();
  // The saved text asks for the handles the first load already holds.
  EXPECT_EQ(LoadDocument(saved, &error), nullptr);
  EXPECT_NE(error.find("already in use"), std::string::npos) << error;
  EXPECT_EQ(host::doc::documents().current(), before);
  EXPECT_EQ(host::doc::documents().list().size(), open);
}

TEST_F(JsonDocumentTest, BadDocumentsGiveAClearErrorAndChangeNothing) {
  // The valid prefix shared by the cases that fail deeper in the document.
  const std::string head = R"({"format":"standin-document","version":1,)";
  struct Case {
    std::string text, expect;
  } cases[] = {
      {"{\"format\":", "not a JSON document"},
      {R"({"format":"other","version":1,"layers":[]})", "standin-document"},
      {R"({"format":"standin-document","version":2,"layers":[]})", "version"},
      {head + R"("layers":[{"art":[{"type":"spline"}]}]})", "layers[0].art[0]: unknown art type"},
      // The error names the art where it occurred.
      {head + R"("layers":[{},{"art":[{"type":"group"},{"type":"group","art":[{"type":"text","kind":"dot"}]}]}]})",
       "layers[1].art[1].art[0]: unknown text frame kind \"dot\""},
      {head + R"("layers":[{"art":[{"type":"path","segments":[[1,2,3]]}]}]})", "segment"},
      {head + R"("layers":[{"art":[{"type":"text","kind":"point","story":0}]}]})", "story index"},
      {head + R"("stories":[{"text":"ab","charRuns":[{"length":1}]}],"layers":[]})", "do not cover"},
      {head + R"("stories":[{"text":"a","charRuns":[{"length":1,"features":{"size":"big"}}]}],"layers":[]})",
       "expected a number"},
      {head + R"("stories":[{"text":"a","charRuns":[{"length":1,"features":{"weight":1}}]}],"layers":[]})",
       "unknown feature"},
      {head + R"("layers":[{"art":[{"type":"path","segments":[],"tags":[{"name":"n","type":"string","value":{"hex":"4"}}]}]}]})",
       "odd length"},
      {head + R"("stories":[{"text":"a"}],"layers":[]})", "has no frame"},
      // Counts are compared with the text before anything is made of them.
      {head + R"("stories":[{"text":"ab","charRuns":[{"length":1},{"length":1000000000}]}],"layers":[]})",
       "stories[0].charRuns[1]: character runs do not cover the text"},
      {head + R"("stories":[{},{"text":"a","paraRuns":[{"count":1000000000}]}],"layers":[]})", "stories[0]: "},
      {head + R"("stories":[{"text":"a"},{"text":"a\rb","paraRuns":[{"count":1000000000}]}],"layers":[]})",
       "stories[1].paraRuns[0]: paragraph runs do not cover the paragraphs"},
      {head + R"("stories":[{"text":"a","charRuns":[{"length":1,"features":{"fillColor":{"kind":"gradient","gradient":3,"origin":[0,0],"angle":0,"length":1}}}]}],"layers":[]})",
       "stories[0].charRuns[0]: gradient outside the gradients"},
      {head + R"("gradients":[{"type":"linear","stops":[{"mid":50,"ramp":0,"opacity":1,"color":{"kind":"gradient","gradient":1,"origin":[0,0],"angle":0,"length":1}}]}],"layers":[]})",
       "gradients[0]: gradient outside the gradients"},
  };
  // Each case must fail without adding a document, and the fixture's doc must stay current.
  for (const auto& c : cases) {
    std::string error;
    size_t open = host::doc::documents().list().size();
    EXPECT_EQ(LoadDocument(c.text, &error), nullptr) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
    EXPECT_EQ(host::doc::documents().list().size(), open);
    EXPECT_EQ(host::doc::documents().current(), doc);
  }
}

}  // namespace
