// String tags, art-tree bounds and layer state through the stand-in host's suites.
#include "engine/requests/ArtServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/requests/EngineDefinition.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "engine/EngineHostFixture.h"

namespace {

class ArtServicesTest : public EngineHostTest {
 protected:

  // Creates art of the given type, placed by order relative to relative; by default it goes above
  // all other art.
  ArtHandle NewArt(int16_t type, int16_t order = kPlaceAboveAll, ArtHandle relative = nullptr) {
    ArtHandle art = nullptr;
    EXPECT_EQ(sAIArt->NewArt(type, order, relative, &art), kNoErr);
    return art;
  }

  // Builds a two-point open path whose control points sit on its anchor points. It goes inside
  // group when one is given and at top level otherwise.
  ArtHandle NewLine(RealPoint a, RealPoint b, ArtHandle group = nullptr) {
    ArtHandle path = group ? NewArt(kPathArt, kPlaceInsideOnTop, group) : NewArt(kPathArt);
    const PathSegment segments[2] = {{a, a, a, 1}, {b, b, b, 1}};
    EXPECT_EQ(sAIPath->SetPathSegments(path, 0, 2, segments), kNoErr);
    return path;
  }

  std::string Tag(ArtHandle art, const char* name, const char* type = kTagTypeString) {
    std::vector<char> value(8192);
    if (sAITag->GetTag(art, name, type, value.data(), 8192) != kNoErr) return "<none>";
    return value.data();
  }

};

// The destination's own string tags are dropped and the source's string tags copied, the
// 3000-character value whole. Integer tags are neither copied from the source nor removed from the
// destination, which leaves three tags.
TEST_F(ArtServicesTest, CopyStringTagsReplacesOnlyStringTags) {
  ArtHandle source = NewArt(kGroupArt);
  ArtHandle destination = NewArt(kGroupArt);
  const std::string longValue(3000, 'v');
  sAITag->SetTag(source, "folix2_script", kTagTypeString, "[name]");
  sAITag->SetTag(source, "folix2_script_1", kTagTypeString, longValue.c_str());
  sAITag->SetTag(source, "number", "integer", "7");
  sAITag->SetTag(destination, "old", kTagTypeString, "gone");
  sAITag->SetTag(destination, "folix2_script", kTagTypeString, "replaced");
  sAITag->SetTag(destination, "kept", "integer", "1");

  EXPECT_EQ(CopyStringTags(destination, source), 3);
  EXPECT_EQ(Tag(destination, "folix2_script"), "[name]");
  EXPECT_EQ(Tag(destination, "folix2_script_1"), longValue);
  EXPECT_EQ(Tag(destination, "old"), "<none>");
  EXPECT_EQ(Tag(destination, "number", "integer"), "<none>");
  EXPECT_EQ(Tag(destination, "kept", "integer"), "1");
  int32_t count = 0;
  sAITag->CountTags(destination, &count);
  EXPECT_EQ(count, 3);
}

TEST_F(ArtServicesTest, TreeBoundsMergeTheTreeAndLeaveOutGuides) {
  RealRect bounds;
  ArtHandle empty = NewArt(kGroupArt);
  // An empty tree reports no error but an inverted rectangle, with left greater than right and top
  // below bottom.
  EXPECT_EQ(GetArtTreeBounds(empty, &bounds), kNoErr);
  EXPECT_GT(bounds.left, bounds.right);
  EXPECT_LT(bounds.top, bounds.bottom);

  ArtHandle group = NewArt(kGroupArt);
  NewLine({0, 0}, {10, 20}, group);
  ArtHandle guide = NewLine({-100, -100}, {500, 500}, group);
  // The guide reaches far past the other lines; the expected bounds show it is left out.
  sAIPath->SetPathGuide(guide, 1);
  ArtHandle inner = NewArt(kGroupArt, kPlaceInsideOnTop, group);
  NewLine({5, -30}, {8, 4}, inner);
  ArtHandle frame = nullptr;
  // The text frame's path is made at top level and the frame is placed in the group. Its path from
  // (40, 60) to (50, 70) supplies the right and top.
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceInsideOnTop, group, 0,
                                        NewLine({40, 60}, {50, 70}), &frame),
            kNoErr);

  EXPECT_EQ(GetArtTreeBounds(group, &bounds), kNoErr);
  // In the union, left 0 comes from the first line, bottom -30 from the inner group's line, and
  // right 50 and top 70 from the text path, with y growing upward.
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 70);
  EXPECT_EQ(bounds.right, 50);
  EXPECT_EQ(bounds.bottom, -30);
}

// Only a layer that is both visible and editable gives 0; each other combination gives 1.
TEST_F(ArtServicesTest, LayerIsUsableOnlyWhenVisibleAndEditable) {
  LayerHandle layer = nullptr;
  ASSERT_EQ(sAILayer->GetNthLayer(0, &layer), kNoErr);
  const struct {
    uint8_t visible, editable;
    int32_t expected;
  } cases[] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 0, 1}};
  for (const auto& c : cases) {
    sAILayer->SetLayerVisible(layer, c.visible);
    sAILayer->SetLayerEditable(layer, c.editable);
    EXPECT_EQ(IsLayerHiddenOrLocked(layer), c.expected) << int(c.visible) << int(c.editable);
  }
}

}  // namespace
