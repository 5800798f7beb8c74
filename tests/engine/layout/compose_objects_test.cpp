// Inline objects composed end to end through ComposeFrame and the output's own measuring and
// placing: a picture sized by its column and centred in its box, and measured art that a refused
// result group would have left behind.
#include <filesystem>
#include <fstream>

#include "MergeFixture.h"
#include "engine/layout/ComposeFrame.h"
#include "engine/layout/LayoutOutput.h"
#include "host/core/Failures.h"
#include "win/testing/WinScript.h"
#include "engine/ArtChildren.h"

namespace {

class ComposeObjectsTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    ResetLayoutOutput();
    // A 200 x 100 point picture in the engine's IMAGE folder.
    const auto where = win::WinScript::HostPath("C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\IMAGE\\pic.svg");
    std::filesystem::create_directories(where.parent_path());
    std::ofstream(where) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                            "<rect width=\"200\" height=\"100\" fill=\"#336699\"/></svg>";
  }
  static int16_t Type(ArtHandle a) {
    int16_t t = 0;
    sAIArt->GetArtType(a, &t);
    return t;
  }
};

TEST_F(ComposeObjectsTest, APictureFrameBecomesThePictureFittedToTheColumn) {
  g().flinkimage = 1;
  ArtHandle f = AreaText({0, 200, 100, 0}, u"<HTML><BODY><IMG SRC=\"FILE://pic.svg\"></BODY></HTML>");
  ComposeFrame(f, 0, 0);
  const auto top = LayerArt();
  ASSERT_EQ(top.size(), 1u) << "the frame of nothing but markup is gone";
  const auto inGroup = Children(top[0]);
  ASSERT_EQ(inGroup.size(), 1u);
  ArtHandle picture = inGroup[0];
  EXPECT_EQ(Type(picture), kPlacedArt);
  RealRect b{};
  ASSERT_EQ(sAIArt->GetArtBounds(picture, &b), kNoErr);
  EXPECT_NEAR(b.right - b.left, 100, 1e-3);
  EXPECT_NEAR(b.top - b.bottom, 50, 1e-3);
  EXPECT_NEAR(b.left, 0, 1e-3);
  EXPECT_NEAR(b.top, 200, 1e-3);
}

TEST_F(ComposeObjectsTest, MeasuredArtIsDisposedWhenTheResultGroupIsRefused) {
  ArtHandle f = AreaText({0, 200, 100, 0}, u"<HTML><BODY><IMG SRC=\"FILE://pic.svg\"></BODY></HTML>");
  host::InjectFailure({"AI Art Suite", "NewArt"});
  ComposeFrame(f, 0, 0);
  host::ClearFailures();
  const auto top = LayerArt();
  ASSERT_EQ(top.size(), 1u) << "only the frame, which keeps its text";
  EXPECT_EQ(top[0], f);
}

}  // namespace
