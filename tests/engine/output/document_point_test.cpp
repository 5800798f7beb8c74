// Layout points to document points, and the anchor of a character inside its line height, in
// both writing directions.
#include "engine/output/DocumentPoint.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/output/TextAnchor.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"

namespace {

class DocumentPointTest : public ::testing::Test {
 protected:
  // Installs a new block as the plug-in globals, with frame bounds {100, 500, 300, 200} and line
  // spacing 2, for the point and anchor functions to read.
  void SetUp() override {
    block_ = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*block_);
    block_->frame_bounds = {100, 500, 300, 200};
    block_->linespacing = 2;
    gPluginGlobals = block_.get();
  }
  // Clears the pointer so no later test reaches the block freed with this fixture.
  void TearDown() override { gPluginGlobals = nullptr; }
  std::unique_ptr<EngineGlobals> block_;
};

TEST_F(DocumentPointTest, PointsAndAnchorsInBothDirections) {
  struct Case {
    int direction;
    RealPoint document, anchor;
  } cases[] = {{0, {110, 480}, {10, -31.2}}, {1, {280, 490}, {10, -27}}};
  for (const Case& c : cases) {
    block_->writing_direction = c.direction;
    RealPoint p{10, -20};
    ToDocumentPoint(&p);
    EXPECT_DOUBLE_EQ(p.h, c.document.h) << c.direction;
    EXPECT_DOUBLE_EQ(p.v, c.document.v) << c.direction;
    const RealPoint a = TextAnchor(10, -20, 14);
    EXPECT_DOUBLE_EQ(a.h, c.anchor.h) << c.direction;
    EXPECT_NEAR(a.v, c.anchor.v, 1e-9) << c.direction;
  }
}

}  // namespace
