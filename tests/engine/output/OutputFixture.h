// The vector output over the in-process host: one open document with one layer, the engine's
// suites acquired, a fresh engine block whose frame has its top-left corner at the origin, and
// a result group to draw into.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/layout/LayoutElements.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Registry.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "engine/ArtChildren.h"
#include "engine/EngineHostFixture.h"

// A failing ASSERT on the kind returns from this helper only, so the value checks are skipped but
// the test goes on. Values must match within 1e-9.
inline void ExpectGray(const FxColor& c, double g) {
  ASSERT_EQ(c.kind, kGrayColor);
  EXPECT_NEAR(c.gray, g, 1e-9);
}
// Follows the same pattern for four-component colours.
inline void ExpectCmyk(const FxColor& c, double cy, double m, double y, double k) {
  ASSERT_EQ(c.kind, kFourColor);
  EXPECT_NEAR(c.cyan, cy, 1e-9);
  EXPECT_NEAR(c.magenta, m, 1e-9);
  EXPECT_NEAR(c.yellow, y, 1e-9);
  EXPECT_NEAR(c.black, k, 1e-9);
}
inline void ExpectRgb(const FxColor& c, double r, double g, double b) {
  ASSERT_EQ(c.kind, kThreeColor);
  EXPECT_NEAR(c.red, r, 1e-9);
  EXPECT_NEAR(c.green, g, 1e-9);
  EXPECT_NEAR(c.blue, b, 1e-9);
}

class OutputTest : public EngineHostTest {
 public:
  // Drawing order: backmost first.
  static std::vector<ArtHandle> Drawn(ArtHandle art) {
    // Children lists art topmost first, so reversing that list gives the order the art was drawn
    // in.
    auto c = Children(art);
    return {c.rbegin(), c.rend()};
  }

  static std::vector<PathSegment> Segments(ArtHandle path) {
    // The count is read first so the vector can be sized. When there are no segments, the fetch is
    // skipped.
    int16_t n = 0;
    sAIPath->GetPathSegmentCount(path, &n);
    std::vector<PathSegment> s(static_cast<size_t>(n));
    if (n > 0) sAIPath->GetPathSegments(path, 0, n, s.data());
    return s;
  }
  static std::vector<RealPoint> Corners(ArtHandle path) {
    std::vector<RealPoint> out;
    for (const auto& s : Segments(path)) out.push_back(s.p);
    return out;
  }
  static PathStyle Style(ArtHandle path) {
    PathStyle s{};
    sAIPathStyle->GetPathStyle(path, &s);
    return s;
  }

 protected:
  void SetUp() override {
    EngineHostTest::SetUp();
    // If the base setup failed, there is no document to draw in, and group stays null.
    if (HasFatalFailure()) return;
    // The result group is placed above all other art.
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
  }
  static LayoutElement Box(int16_t kind, float x, float y, float w, float h) {
    LayoutElement e;
    // Zeroing the whole element first leaves every kind-specific field, colours included, at zero,
    // so each test sets only the fields it checks.
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    return e;
  }

  // The RGB spec leaves its first word at 0 and puts the channels in the other three; CMYK uses
  // all four words.
  static ColourSpec Rgb(uint16_t r, uint16_t gr, uint16_t b) { return {kColourRgb, {0, r, gr, b}}; }
  static ColourSpec Cmyk(uint16_t c, uint16_t m, uint16_t y, uint16_t k) { return {kColourCmyk, {c, m, y, k}}; }

  ArtHandle group = nullptr;
};
