/*
 * Checks how inline objects (IMG tags and charts) get their width and height before they are
 * placed. A tag becomes an element through Object. MeasureInlineGraphic then reads its source and
 * sizes it against a column width, and E hands the element back for checks. ApplySizeRules is
 * driven directly from a table of natural bounds, limits and asked sizes. Image files are put into
 * the image folder first, and the g() settings for writing direction, linking and charset are set
 * before the measure they are meant to affect.
 */
#include <cmath>

#include "InlineObjectFixture.h"
#include "host/suites/PngFiles.h"
#include "sdk/FourCC.h"

namespace {

using SizeRulesTest = InlineObjectTest;
using ImageMeasureTest = InlineObjectTest;

// One row of the size rules: natural bounds, rotation, scale, the column and height limits (0 for
// none, as the Natural row shows), the asked width and height (0 for unasked), and the expected w
// and h.
struct SizeCase {
  const char* name;
  RealRect bounds;
  int16_t rotate;
  float scale;
  double maxW, maxH, askW, askH;
  double w, h;
};

// Worked rows against the 200 x 100 picture. A 100 column halves both sides to 100 x 50. An asked
// width of 300 gives 300 x 150, because an asked side is not capped by the column. A quarter turn
// gives 100 x 200, so the sides are exchanged before any limit. A scale of -25 gives 50 x 25,
// which is 25 percent of the natural size.
TEST_F(SizeRulesTest, FitTheNaturalSizeToLimitsAndAskedSizes) {
  const RealRect pic = {0, 100, 200, 0};  // 200 x 100
  const SizeCase cases[] = {
      {"Natural", pic, 0, 0, 0, 0, 0, 0, 200, 100},
      {"ColumnShrinksBoth", pic, 0, 0, 100, 0, 0, 0, 100, 50},
      {"HeightLimitShrinksBoth", pic, 0, 0, 0, 20, 0, 0, 40, 20},
      {"WidthOnly", pic, 0, 0, 100, 0, 50, 0, 50, 25},
      {"WidthOnlyBeyondColumn", pic, 0, 0, 100, 0, 300, 0, 300, 150},
      {"HeightOnly", pic, 0, 0, 100, 0, 0, 20, 40, 20},
      {"BothAsGiven", pic, 0, 0, 100, 0, 30, 70, 30, 70},
      {"QuarterTurn", pic, 90, 0, 0, 0, 0, 0, 100, 200},
      {"Scaled", pic, 0, 0.5f, 0, 0, 0, 0, 100, 50},
      {"ScalePercent", pic, 0, -25, 0, 0, 0, 0, 50, 25},
      // A flat natural size is never divided by: the asked size stays.
      {"FlatWithWidth", {0, 0, 200, 0}, 0, 0, 0, 0, 50, 0, 50, 0},
      {"FlatWithHeight", {0, 100, 0, 0}, 0, 0, 0, 0, 0, 20, 0, 20},
      {"FlatUnasked", {0, 0, 0, 0}, 0, 0, 100, 100, 0, 0, 0, 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutElement& e = E(Object("IMG"));
    e.object.rotate = c.rotate;
    e.object.scale = c.scale;
    // The element already holds the asked size, so the flat rows, whose natural side is zero, can
    // expect that size back untouched.
    e.w = static_cast<float>(c.askW);
    e.h = static_cast<float>(c.askH);
    ApplySizeRules(e, c.bounds, c.maxW, c.maxH, c.askW, c.askH);
    EXPECT_NEAR(e.w, c.w, 1e-4);
    EXPECT_NEAR(e.h, c.h, 1e-4);
  }
}

// Charts, and an IMG with no source, make no art. Each side is 32 unless WIDTH or HEIGHT gives it.
TEST_F(SizeRulesTest, ChartsAndEmptySourcesHaveADefaultSize) {
  const struct {
    const char* tag;
    double w, h;
  } cases[] = {
      {"RADARCHART", 32, 32},
      {"HISTOGRAM WIDTH=100", 100, 32},
      {"CHECKLIST HEIGHT=40", 32, 40},
      {"IMG", 32, 32},
      {"IMG WIDTH=10 HEIGHT=12", 10, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const int16_t i = Object(c.tag);
    MeasureInlineGraphic(i, 100, 0);
    EXPECT_EQ(E(i).art, nullptr);
    EXPECT_FLOAT_EQ(E(i).w, c.w);
    EXPECT_FLOAT_EQ(E(i).h, c.h);
  }
  // With vertical writing, the asked WIDTH of 100 lands in h and the default 32 in w, so W and H
  // are exchanged after sizing.
  g().writing_direction = 1;
  const int16_t v = Object("HISTOGRAM WIDTH=100");
  MeasureInlineGraphic(v, 0, 0);
  EXPECT_FLOAT_EQ(E(v).w, 32);
  EXPECT_FLOAT_EQ(E(v).h, 100);
}

// With a 100 column, the 200 x 100 picture shrinks to 100 x 50 unless an asked side fixes the
// size. The FILE scheme is recognised in either letter case.
TEST_F(ImageMeasureTest, AnImageIsPlacedFromTheImageFolderAndSized) {
  PutImage("pic.png", MakePng(200, 100));
  const struct {
    const char* tag;
    double w, h;
  } cases[] = {
      {"IMG SRC=\"FILE://pic.png\"", 100, 50},
      {"IMG SRC=\"file://pic.png\" WIDTH=50", 50, 25},
      {"IMG SRC=\"FILE://pic.png\" HEIGHT=20", 40, 20},
      {"IMG SRC=\"FILE://pic.png\" WIDTH=30 HEIGHT=70", 30, 70},
      {"IMG SRC=\"FILE://pic.png\" WIDTH=-50", 50, 25},  // half the column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const int16_t i = Object(c.tag);
    MeasureInlineGraphic(i, 100, 0);
    // Each new art is expected at index 0 of the current layer, the topmost place.
    ASSERT_NE(E(i).art, nullptr);
    EXPECT_EQ(LayerArt()[0], E(i).art) << "new art on top of the current layer";
    EXPECT_NEAR(E(i).w, c.w, 1e-4);
    EXPECT_NEAR(E(i).h, c.h, 1e-4);
  }
}

// The flinkimage value at the time of each measure picks the art kind: 1 makes placed art, 0 makes
// raster art.
TEST_F(ImageMeasureTest, TheLinkSettingChoosesPlacedOrEmbeddedArt) {
  PutImage("pic.png", MakePng(20, 10));
  g().flinkimage = 1;
  const int16_t linked = Object("IMG SRC=\"FILE://pic.png\"");
  MeasureInlineGraphic(linked, 0, 0);
  g().flinkimage = 0;
  const int16_t embedded = Object("IMG SRC=\"FILE://pic.png\"");
  MeasureInlineGraphic(embedded, 0, 0);
  EXPECT_EQ(Type(static_cast<ArtHandle>(E(linked).art)), kPlacedArt);
  EXPECT_EQ(Type(static_cast<ArtHandle>(E(embedded).art)), kRasterArt);
}

// PutFile stores the file outside the image folder, so this source has to be opened by its drive
// path. With no column limit, the natural 40 x 20 stays.
TEST_F(ImageMeasureTest, ADrivePathIsTakenAsItStands) {
  PutFile("D:\\img\\a.png", MakePng(40, 20));
  const int16_t i = Object("IMG SRC=\"file://D:\\img\\a.png\"");
  MeasureInlineGraphic(i, 0, 0);
  ASSERT_NE(E(i).art, nullptr);
  EXPECT_FLOAT_EQ(E(i).w, 40);
  EXPECT_FLOAT_EQ(E(i).h, 20);
}

// Every source carries WIDTH=30 HEIGHT=20, and the element keeps that asked size whether or not
// art is made. Only a made image adds exactly one art to the layer.
TEST_F(ImageMeasureTest, ImagesThatCantBePlacedKeepTheirAskedSizeAndMakeNothing) {
  PutImage("page.png", "<!DOCTYPE x><HTML><BODY>not found</BODY></HTML>");
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"></svg>";
  // The padding puts the HTML marker at byte 255, just past the bytes the sniff reads.
  PutImage("late.svg", svg + std::string(255 - svg.size(), ' ') + "<HTML>");
  PutImage("late2.svg", svg + std::string(1, '\0') + "<HTML>");
  PutImage("text.png", "just text");
  // A real x.png sits in the data folder, so the sources with .. below would find a file if they
  // were allowed out of the image folder.
  PutFile(kDataFolder + "\\x.png", MakePng(10, 10));
  PutImage("sub\\x.png", MakePng(10, 10));
  PutImage("年表\\x.png", MakePng(10, 10));
  // A name of 604 characters, which the measure is expected to refuse.
  const std::string longName = std::string(600, 'n') + ".png";
  const struct {
    std::string source;
    bool placed;
  } cases[] = {
      {"FILE://missing.png", false},
      {"FILE://page.png", false},
      {"FILE://late.svg", true},   // the sniff reads 255 bytes only
      {"FILE://late2.svg", true},  // and stops at a NUL
      {"FILE://text.png", false},  // the host refuses it
      {"FILE://..\\x.png", false},
      {"FILE://sub\\..\\..\\x.png", false},
      {"FILE://sub/../../x.png", false},
      {"FILE://sub\\x.png", true},
      // 年表.. is no ".." part (the second byte of 表 is 0x5C); Windows reads it as 年表.
      {"FILE://\x94\x4E\x95\x5C..\\x.png", true},
      {"FILE://" + longName, false},
      {"FILE://", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Counting the layer art before each case shows whether this case, not an earlier one, added
    // art.
    const size_t before = LayerArt().size();
    const int16_t i = Object("IMG WIDTH=30 HEIGHT=20 SRC=\"" + c.source + "\"");
    MeasureInlineGraphic(i, 100, 0);
    EXPECT_EQ(E(i).art != nullptr, c.placed);
    EXPECT_EQ(LayerArt().size(), before + (c.placed ? 1 : 0));
    EXPECT_FLOAT_EQ(E(i).w, 30);
    EXPECT_FLOAT_EQ(E(i).h, 20);
  }
  // Every file opened while sniffing or placing, refused ones included, must have been closed
  // again.
  EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
}

TEST_F(ImageMeasureTest, UnicodeSourcesAreConvertedFirst) {
  // With charset 1 the source text is converted before the file is looked up, so the file is found
  // under its UTF-8 name.
  g().charset = 1;
  PutImage("\xE7\x94\xBB.png", MakePng(10, 10));  // stored under its UTF-8 name
  const int16_t i = Object("IMG SRC=\"FILE://\xE7\x94\xBB.png\"");
  MeasureInlineGraphic(i, 0, 0);
  EXPECT_NE(E(i).art, nullptr);
}

// A table measures its cells again after narrowing them: the second answer starts from the
// asked size again, so the image shrinks and vertical writing exchanges W and H only once.
TEST_F(ImageMeasureTest, MeasuringAgainStartsFromTheAskedSize) {
  PutImage("pic.png", MakePng(200, 100));
  // In direction 1 the column limit bounds h, and the other side lands in w.
  for (int32_t direction : {0, 1}) {
    SCOPED_TRACE(direction);
    g().writing_direction = direction;
    const int16_t i = Object("IMG SRC=\"FILE://pic.png\"");
    MeasureInlineGraphic(i, 100, 0);
    void* art = E(i).art;
    MeasureInlineGraphic(i, 50, 0);
    EXPECT_EQ(E(i).art, art) << "the art is kept";
    EXPECT_FLOAT_EQ(direction ? E(i).h : E(i).w, 50);
    EXPECT_FLOAT_EQ(direction ? E(i).w : E(i).h, 25);
    // A third measure still gives 50 for the limited side; an extra exchange of W and H would have
    // turned it into 25.
    MeasureInlineGraphic(i, 50, 0);
    EXPECT_FLOAT_EQ(direction ? E(i).h : E(i).w, 50);
  }
}

// Measured art that is never placed stays in the layer beside the result group.
// DisposeUnplacedInlineArt removes it and clears the element's pointer.
TEST_F(ImageMeasureTest, ArtLeftUnplacedIsDisposed) {
  PutImage("pic.png", MakePng(20, 10));
  const int16_t i = Object("IMG SRC=\"FILE://pic.png\"");
  MeasureInlineGraphic(i, 0, 0);
  ASSERT_EQ(LayerArt().size(), 2u);  // the result group and the image
  DisposeUnplacedInlineArt();
  EXPECT_EQ(E(i).art, nullptr);
  EXPECT_EQ(LayerArt().size(), 1u);
}

}  // namespace
