// A fixture for document tests: a fresh host with one open document of one layer,
// and every document, art and text suite acquired as a plug-in would.
#pragma once

#include <string>

#include "host/doc/Document.h"
#include "host/doc/Lookup.h"
#include "host/io/JsonDocument.h"
#include "host/testing/HostFixture.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/ArtSuite.h"
#include "sdk/suites/FontSuite.h"
#include "sdk/suites/GroupSuite.h"
#include "sdk/suites/LayerSuite.h"
#include "sdk/suites/MatchingArtSuite.h"
#include "sdk/suites/PathStyleSuite.h"
#include "sdk/suites/PathSuite.h"
#include "sdk/suites/RealMathSuite.h"
#include "sdk/suites/TagSuite.h"
#include "sdk/suites/TextFrameSuite.h"
#include "sdk/suites/TransformArtSuite.h"
#include "sdk/text/FeaturesSuite.h"
#include "sdk/text/StorySuite.h"
#include "sdk/text/TextHelpers.h"
#include "sdk/text/TextLayoutSuite.h"
#include "sdk/text/TextRangeSuite.h"
#include "sdk/text/TextResourcesSuite.h"

// Fixture base for document tests. SetUp acquires each suite at the version the tests expect, then
// creates a document with one layer named "Layer 1". The helpers wrap suite calls in EXPECT
// checks: a failing call fails the test but still returns, usually with a null handle, so callers
// should not assume success.
class DocFixture : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    art = Acquire<ArtSuite>(kAIArtSuite, 20);
    layers = Acquire<LayerSuite>(kAILayerSuite, 13);
    group = Acquire<GroupSuite>(kAIGroupSuite, 5);
    tags = Acquire<TagSuite>(kAITagSuite, 4);
    path = Acquire<PathSuite>(kAIPathSuite, 12);
    style = Acquire<PathStyleSuite>(kAIPathStyleSuite, 14);
    math = Acquire<RealMathSuite>(kAIRealMathSuite, 4);
    transform = Acquire<TransformArtSuite>(kAITransformArtSuite, 3);
    frames = Acquire<TextFrameSuite>(kAITextFrameSuite, 4);
    fonts = Acquire<FontSuite>(kAIFontSuite, 6);
    // The four text suites in ate are the ones ate::TextRange needs; Range hands them over with
    // each range.
    ate.range = Acquire<TextRangeSuite>(kATETextRangeSuite, 1);
    ate.story = Acquire<StorySuite>(kATEStorySuite, 1);
    ate.charFeatures = Acquire<CharFeaturesSuite>(kATECharFeaturesSuite, 102);
    ate.paraFeatures = Acquire<ParaFeaturesSuite>(kATEParaFeaturesSuite, 101);
    ateFrame = Acquire<ATETextFrameSuite>(kATETextFrameSuite, 101);
    lines = Acquire<TextLinesIteratorSuite>(kATETextLinesIteratorSuite, 1);
    line = Acquire<TextLineSuite>(kATETextLineSuite, 2);
    runs = Acquire<GlyphRunsIteratorSuite>(kATEGlyphRunsIteratorSuite, 1);
    run = Acquire<GlyphRunSuite>(kATEGlyphRunSuite, 1);
    kinsoku = Acquire<KinsokuSetSuite>(kATEKinsokuSetSuite, 1);
    mojikumi = Acquire<MojiKumiSetSuite>(kATEMojiKumiSetSuite, 1);
    // The document is made after the suites are acquired. Its single layer sits at index 0, the
    // one LayerGroup reads by default.
    doc = host::doc::documents().newDocument();
    doc->addLayer(0, "Layer 1");
  }

  // Returns the group that heads the layer at the given index, where 0 is the top. Art placed
  // inside a layer appears as this group's children. The result is null if either lookup fails.
  ArtHandle LayerGroup(int index = 0) {
    LayerHandle l = nullptr;
    EXPECT_EQ(layers->GetNthLayer(index, &l), kNoErr);
    ArtHandle g = nullptr;
    EXPECT_EQ(layers->GetFirstArtOfLayer(l, &g), kNoErr);
    return g;
  }

  // With the defaults, kPlaceAboveAll and no relative art, the new art goes to the front of the
  // current layer's group.
  ArtHandle NewArt(int16_t type, int16_t order = kPlaceAboveAll, ArtHandle relative = nullptr) {
    ArtHandle a = nullptr;
    EXPECT_EQ(art->NewArt(type, order, relative, &a), kNoErr);
    return a;
  }

  // A closed rectangle path (no curves).
  ArtHandle Rectangle(RealRect r, int16_t order = kPlaceAboveAll, ArtHandle relative = nullptr) {
    ArtHandle p = NewArt(kPathArt, order, relative);
    PathSegment s[4] = {};
    RealPoint pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i) s[i] = {pts[i], pts[i], pts[i], 1};
    EXPECT_EQ(path->SetPathSegments(p, 0, 4, s), kNoErr);
    EXPECT_EQ(path->SetPathClosed(p, 1), kNoErr);
    return p;
  }

  // The frame is created in front of all art, and the text is then appended through its range, so
  // an empty string leaves an empty frame.
  ArtHandle PointText(RealPoint anchor, const std::u16string& text, int16_t orientation = kHorizontalText) {
    ArtHandle f = nullptr;
    EXPECT_EQ(frames->NewPointText(kPlaceAboveAll, nullptr, orientation, anchor, &f), kNoErr);
    Range(f).insertAfter(text);
    return f;
  }

  // Each call asks the frame suite for a fresh text range and wraps it with the fixture's ate
  // suites.
  ate::TextRange Range(ArtHandle frame) {
    TextRangeRef r = nullptr;
    EXPECT_EQ(frames->GetTextRange(frame, &r), kNoErr);
    return ate::TextRange(ate, r);
  }

  std::u16string Text(ArtHandle frame) { return Range(frame).contents(); }

  const ArtSuite* art = nullptr;
  const LayerSuite* layers = nullptr;
  const GroupSuite* group = nullptr;
  const TagSuite* tags = nullptr;
  const PathSuite* path = nullptr;
  const PathStyleSuite* style = nullptr;
  const RealMathSuite* math = nullptr;
  const TransformArtSuite* transform = nullptr;
  const TextFrameSuite* frames = nullptr;
  const FontSuite* fonts = nullptr;
  // The range, story, character-feature and paragraph-feature suites, bundled so ate helpers can
  // reach them.
  ate::Suites ate;
  const ATETextFrameSuite* ateFrame = nullptr;
  const TextLinesIteratorSuite* lines = nullptr;
  const TextLineSuite* line = nullptr;
  const GlyphRunsIteratorSuite* runs = nullptr;
  const GlyphRunSuite* run = nullptr;
  const KinsokuSetSuite* kinsoku = nullptr;
  const MojiKumiSetSuite* mojikumi = nullptr;
  host::doc::Document* doc = nullptr;

  // Save, load, save again: the same bytes; the loaded document is current.
  host::doc::Document* RoundTrip() {
    // The second save runs only when the load succeeded. A null return means the load error has
    // already been printed with the failed check.
    const std::string saved = host::io::SaveDocument(*doc);
    std::string error;
    host::doc::Document* loaded = host::io::LoadDocument(saved, &error);
    EXPECT_NE(loaded, nullptr) << error;
    if (loaded) {
      EXPECT_EQ(host::io::SaveDocument(*loaded), saved);
    }
    return loaded;
  }

  // Maps a suite handle to the host's art object, so tests can check internals the suites do not
  // expose.
  static host::doc::Art* Found(ArtHandle h) { return host::doc::findArt(h); }
};
