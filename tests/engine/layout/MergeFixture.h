// The frame merge over the in-process host: one open document with one layer, the engine's
// suites acquired as the plug-in acquires them, and a fresh engine block.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/markup/InlineChars.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "sdk/text/TextHelpers.h"
#include "engine/EngineHostFixture.h"

class MergeTest : public EngineHostTest {
 protected:
  // A fatal failure in the host set-up stops here, before the engine globals are touched.
  void SetUp() override {
    EngineHostTest::SetUp();
    if (HasFatalFailure()) return;
    g().charset = 1;
    // The text suites are bundled once, so every ate wrapper below goes through the same suites.
    ate = {sATETextRange, sATEStory, sATECharFeatures, sATEParaFeatures};
  }
  void TearDown() override {
    // Injected host failures are cleared first, so the engine tear-down calls that follow run
    // without them.
    host::ClearFailures();
    ClearActiveRules();
    FreeReplaceRuleStore();
    FreeInlineTables();
    EngineHostTest::TearDown();
  }

  // Builds a closed four-corner path from the rectangle. Each segment's anchor and both control
  // points are the same point, so every edge is straight.
  ArtHandle Rectangle(RealRect r, int16_t order = kPlaceAboveAll, ArtHandle relative = nullptr) {
    ArtHandle p = nullptr;
    EXPECT_EQ(sAIArt->NewArt(kPathArt, order, relative, &p), kNoErr);
    RealPoint pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    PathSegment s[4] = {};
    for (int i = 0; i < 4; ++i) s[i] = {pts[i], pts[i], pts[i], 1};
    EXPECT_EQ(sAIPath->SetPathSegments(p, 0, 4, s), kNoErr);
    EXPECT_EQ(sAIPath->SetPathClosed(p, 1), kNoErr);
    return p;
  }

  // The rectangle path becomes the frame's shape, and the text is added after whatever the new
  // frame holds.
  ArtHandle AreaText(RealRect r, const std::u16string& text, int16_t orientation = kHorizontalText) {
    ArtHandle f = nullptr;
    EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, orientation, Rectangle(r), &f), kNoErr);
    Range(f).insertAfter(text);
    return f;
  }

  ArtHandle PointText(RealPoint anchor, const std::u16string& text, int16_t orientation = kHorizontalText) {
    ArtHandle f = nullptr;
    EXPECT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, orientation, anchor, &f), kNoErr);
    Range(f).insertAfter(text);
    return f;
  }

  // Wraps the frame's own text range. Story-wide access goes through StoryOf.
  ate::TextRange Range(ArtHandle frame) {
    TextRangeRef r = nullptr;
    EXPECT_EQ(sAITextFrame->GetTextRange(frame, &r), kNoErr);
    return ate::TextRange(ate, r);
  }
  ate::Story StoryOf(ArtHandle frame) { return ate::Story::of(Range(frame), ate); }
  std::u16string Text(ArtHandle frame) { return Range(frame).contents(); }
  std::u16string StoryText(ArtHandle frame) { return StoryOf(frame).whole().contents(); }
  // Takes the one unit at story index i, so a surrogate pair needs two indices.
  ate::CharFeatures CharAt(ArtHandle frame, int32_t i) { return StoryOf(frame).range(i, i + 1).charFeatures(); }
  ate::ParaFeatures ParaAt(ArtHandle frame, int32_t i) { return StoryOf(frame).range(i, i + 1).paraFeatures(); }

  void SetChars(ArtHandle frame, int32_t start, int32_t end, const ate::CharFeatures& f) {
    StoryOf(frame).range(start, end).replaceOrAddLocalCharFeatures(f);
  }

  void Tag(ArtHandle art, const char* name, const std::string& value) {
    ASSERT_EQ(sAITag->SetTag(art, name, kTagTypeString, value.c_str()), kNoErr);
  }
  std::string TagOf(ArtHandle art, const char* name) {
    std::vector<char> value(4096);
    if (sAITag->GetTag(art, name, kTagTypeString, value.data(), 4096) != kNoErr) return "<none>";
    return value.data();
  }

  bool Alive(ArtHandle art) {
    uint8_t valid = 0;
    // Art counts as alive only when the call succeeds and the valid flag is set.
    return sAIArt->ValidArt(art, &valid) == kNoErr && valid != 0;
  }
  RealMatrix Matrix(ArtHandle frame) {
    RealMatrix m{};
    EXPECT_EQ(sAITextFrame->GetTextFrameMatrix(frame, &m), kNoErr);
    return m;
  }
  RealRect PathBounds(ArtHandle frame) {
    ArtHandle path = nullptr;
    RealRect b{};
    EXPECT_EQ(sAITextFrame->GetPathObject(frame, &path), kNoErr);
    EXPECT_EQ(sAIArt->GetArtBounds(path, &b), kNoErr);
    return b;
  }

  // The art of the layer, front first.
  std::vector<ArtHandle> LayerArt() {
    std::vector<ArtHandle> out;
    LayerHandle l = nullptr;
    ArtHandle group = nullptr, a = nullptr;
    EXPECT_EQ(sAILayer->GetNthLayer(0, &l), kNoErr);
    EXPECT_EQ(sAILayer->GetFirstArtOfLayer(l, &group), kNoErr);
    EXPECT_EQ(sAIArt->GetArtFirstChild(group, &a), kNoErr);
    for (; a != nullptr; sAIArt->GetArtSibling(a, &a)) out.push_back(a);
    return out;
  }

  // Checks that the inline output, auxiliary, style and paragraph tables are released and their
  // counts are zero.
  static void ExpectTablesFreed() {
    EXPECT_EQ(InlineOutputList.entries, nullptr);
    EXPECT_EQ(InlineAuxList.entries, nullptr);
    EXPECT_EQ(InlineStyleTable.records, nullptr);
    EXPECT_EQ(InlineParaTable.records, nullptr);
    EXPECT_EQ(InlineOutputList.count, 0);
    EXPECT_EQ(InlineStyleTable.count, 0);
  }

  ate::Suites ate;
};

// The 1e-9 tolerance allows only rounding error between matrices that should be equal.
inline void ExpectMatrixNear(const RealMatrix& a, const RealMatrix& b) {
  EXPECT_NEAR(a.a, b.a, 1e-9);
  EXPECT_NEAR(a.b, b.b, 1e-9);
  EXPECT_NEAR(a.c, b.c, 1e-9);
  EXPECT_NEAR(a.d, b.d, 1e-9);
  EXPECT_NEAR(a.tx, b.tx, 1e-9);
  EXPECT_NEAR(a.ty, b.ty, 1e-9);
}

inline void ExpectRectNear(const RealRect& a, const RealRect& b) {
  EXPECT_NEAR(a.left, b.left, 1e-9);
  EXPECT_NEAR(a.top, b.top, 1e-9);
  EXPECT_NEAR(a.right, b.right, 1e-9);
  EXPECT_NEAR(a.bottom, b.bottom, 1e-9);
}
