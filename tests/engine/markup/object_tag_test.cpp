// The inline-object tags of the layout parser: common attributes and the source, barcode and
// two-dimensional code parameters with their units, an image's colour pairs, the charts, and the
// release of everything a record owns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "LayoutTagFixture.h"
#include "engine/markup/ObjectTag.h"
#include "engine/output/RecolorPair.h"
#include "engine/requests/EngineMemory.h"

namespace layout_tag_test {
namespace {

// TearDown frees the recolour pair store that SetStore allocated and resets it to empty. Object
// returns a reference into record_, which the next Parse overwrites, so each test reads the fields
// it needs before parsing again.
class ObjectTagTest : public LayoutTagTest {
 protected:
  void TearDown() override {
    LayoutTagTest::TearDown();
    FreeMemory(g().RecolorPairStore.pairs);
    g().RecolorPairStore = {nullptr, 0};
  }
  const ObjectTagBody& Object(const std::string& tag) {
    Parse(tag);
    EXPECT_EQ(record_.code, kTagObject) << tag;
    return record_.object;
  }
  // A store of n pairs, pair i from gray level i to white, with the slice [first, first + count).
  void SetStore(int n, int16_t first, int16_t count) {
    auto* pairs = static_cast<RecolorPair*>(AllocMemory(sizeof(RecolorPair) * n));
    for (int i = 0; i < n; ++i) {
      pairs[i] = RecolorPair{};
      pairs[i].from.kind = kColourCmyk;
      pairs[i].from.value[3] = static_cast<uint16_t>(i);
      pairs[i].to.kind = kColourRgb;
    }
    // The store and the slice [recolor_first, recolor_first + recolor_count) are global. The
    // parser copies that slice into every image record it builds.
    g().RecolorPairStore = {pairs, n};
    g().recolor_first = first;
    g().recolor_count = count;
  }
};

// GRP prefixes the source with the group and a colon. The source keeps its case even from a
// lower-case tag. WIDTH=50% is stored as -50, and 10MM is 28.3465 points. An eight-digit colour is
// read as CMYK. bounds=1 is the barcode default unless SHOWBOUNDS=FALSE. TYPE=18, an absent TYPE,
// and RSS_14_OMNIDIRCTIONAL are rows whose barcode field is shown as given.
TEST_F(ObjectTagTest, CommonAttributesAndTheSourceText) {
  const struct {
    const char* tag;
    const char* record;
  } cases[] = {
      {"IMG SRC=a.png GRP=parts", "code=17 align=-1 scale=1 source=\"parts:a.png\""},
      {"IMG SRC=a.png", "code=17 align=-1 scale=1 source=\"a.png\""},
      {"img src=Dir/Mixed.PNG", "code=17 align=-1 scale=1 source=\"Dir/Mixed.PNG\""},
      {"IMG WIDTH=50% HEIGHT=10MM ALIGN=bottom ROTATE=90 SCALE=2 COLOR=#FF000000",
       "code=17 align=5 color=cmyk(FF000000) width=-50 height=28.3465 rotate=90 scale=2"},
      {"VRNSHAPE SRC=star", "code=17 align=-1 scale=1 source=\"star\" object=1"},
      {"QUDLSHAPE SRC=star", "code=17 align=-1 scale=1 source=\"star\" object=1"},
      {"VRNMLTEXT SRC=box", "code=17 align=-1 scale=1 source=\"box\" object=2"},
      {"QUDLMLTEXT SRC=box", "code=17 align=-1 scale=1 source=\"box\" object=2"},
      {"RADARCHART", "code=17 align=-1 scale=1 chart=1"},
      {"HISTOGRAM", "code=17 align=-1 scale=1 chart=2"},
      {"CHECKLIST", "code=17 align=-1 scale=1 chart=3"},
      {"BARCODE TYPE=jan_long DATA=123", "code=17 align=-1 scale=1 barcode=1 bounds=1"},
      {"BARCODE TYPE=QRCODE SHOWBOUNDS=FALSE", "code=17 align=-1 scale=1 barcode=101"},
      {"BARCODE TYPE=18", "code=17 align=-1 scale=1 bounds=1"},
      {"BARCODE TYPE=RSS_14_OMNIDIRCTIONAL", "code=17 align=-1 scale=1 barcode=29 bounds=1"},
      {"BARCODE", "code=17 align=-1 scale=1 bounds=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.tag), c.record) << c.tag;
}

// Without SCALE, the scale is the current mmur value, here 0.5. A written SCALE replaces it.
TEST_F(ObjectTagTest, ScaleDefaultsToTheMillimetreUnitFactor) {
  g().mmur = 0.5;
  EXPECT_FLOAT_EQ(Object("IMG SRC=a").scale, 0.5f);
  EXPECT_FLOAT_EQ(Object("IMG SRC=a SCALE=3").scale, 3.0f);
}

// A numeric TYPE=18 selects no parameter block, while CODE39 and qrcode select theirs. VRNSHAPE
// has no block, unlike VRNMLTEXT and HISTOGRAM.
TEST_F(ObjectTagTest, ParameterBlockFollowsTheBarcodeType) {
  EXPECT_EQ(Object("BARCODE TYPE=18").block, ObjectBlock::kNone);
  EXPECT_EQ(Object("BARCODE TYPE=CODE39").block, ObjectBlock::kBarcode);
  EXPECT_EQ(Object("BARCODE TYPE=qrcode").block, ObjectBlock::kQrCode);
  EXPECT_EQ(Object("IMG SRC=a").block, ObjectBlock::kImage);
  EXPECT_EQ(Object("VRNMLTEXT").block, ObjectBlock::kText);
  EXPECT_EQ(Object("HISTOGRAM").block, ObjectBlock::kChart);
  EXPECT_EQ(Object("VRNSHAPE").block, ObjectBlock::kNone);
}

// The defaults are ecc 1, version 0, mode 0 and division 0. ECCLEVEL maps low to 0, Q to 2 and
// HIGH to 3, and a digit is taken as written. ENCODEMODE maps * to 0, A to 2, BINARY to 3, kanji
// to 4 and M to 5. AUTO for VERSION or DIVISION gives 0.
TEST_F(ObjectTagTest, TwoDimensionalCodeWords) {
  const struct {
    const char* attrs;
    int32_t ecc, version, mode, division;
  } cases[] = {
      {"", 1, 0, 0, 0},
      {"ECCLEVEL=Q ENCODEMODE=M", 2, 0, 5, 0},
      {"ECCLEVEL=low ENCODEMODE=*", 0, 0, 0, 0},
      {"ECCLEVEL=HIGH ENCODEMODE=kanji VERSION=7 DIVISION=3", 3, 7, 4, 3},
      {"ECCLEVEL=2 ENCODEMODE=BINARY VERSION=AUTO DIVISION=auto", 2, 0, 3, 0},
      {"ENCODEMODE=A", 1, 0, 2, 0},
  };
  for (const auto& c : cases) {
    const QrCodeParams& qr = Object(std::string("BARCODE TYPE=QRCODE ") + c.attrs).qr;
    EXPECT_EQ(std::to_string(qr.ecc_level) + " " + std::to_string(qr.version) + " " + std::to_string(qr.encode_mode) +
                  " " + std::to_string(qr.division),
              std::to_string(c.ecc) + " " + std::to_string(c.version) + " " + std::to_string(c.mode) + " " +
                  std::to_string(c.division))
        << c.attrs;
  }
}

// QR cell sizes are kept in millimetres: a bare number and "MM" both give 0.5, and 1INCH gives
// 25.4. CORRECT=5% stores 5 with unit 1, while a millimetre value stores unit 0.
TEST_F(ObjectTagTest, CodeLengthsAreMillimetres) {
  g().mmur = 3;  // unit factors do not touch millimetre values
  EXPECT_DOUBLE_EQ(Object("BARCODE TYPE=QRCODE CELLSIZE=0.5").qr.cell_size, 0.5);
  EXPECT_NEAR(Object("BARCODE TYPE=QRCODE CELLSIZE=0.5MM").qr.cell_size, 0.5, 1e-12);
  EXPECT_NEAR(Object("BARCODE TYPE=QRCODE cellsize=0.5mm").qr.cell_size, 0.5, 1e-12);
  EXPECT_NEAR(Object("BARCODE TYPE=QRCODE CELLSIZE=1INCH").qr.cell_size, 25.4, 1e-9);
  const QrCodeParams& qr = Object("BARCODE TYPE=QRCODE CORRECT=5%").qr;
  EXPECT_DOUBLE_EQ(qr.correct, 5);
  EXPECT_EQ(qr.correct_unit, 1);
  const BarcodeParams& bc = Object("BARCODE TYPE=CODE39 CORRECT=0.1MM TRUNCHEIGHT=12").barcode;
  EXPECT_NEAR(bc.correct, 0.1, 1e-12);
  EXPECT_EQ(bc.correct_unit, 0);
  EXPECT_DOUBLE_EQ(bc.trunc_height, 12);
}

// Data, item and font texts keep their case, and a text that is not given stays an empty string.
TEST_F(ObjectTagTest, CodeTextsAreReadAsWritten) {
  const QrCodeParams& qr = Object("BARCODE TYPE=QRCODE DATA=\"Mixed Case\" ITEM=Id FONT=Gothic").qr;
  EXPECT_STREQ(qr.data, "Mixed Case");
  EXPECT_STREQ(qr.item, "Id");
  EXPECT_STREQ(qr.font, "Gothic");
  const BarcodeParams& bc = Object("BARCODE TYPE=CODE128 DATA=abc JFONT=Mincho").barcode;
  EXPECT_STREQ(bc.data, "abc");
  EXPECT_STREQ(bc.jfont, "Mincho");
  EXPECT_STREQ(bc.item, "");
  EXPECT_STREQ(bc.font, "");
}

// A bare ELEMENTSIZE is a factor of the module. A millimetre value is converted to points and
// divided by the symbology's module in points: 1.91 mm is 5.414 points, and 5.414 / 2.70707 gives
// 2.0 for CODE39.
TEST_F(ObjectTagTest, ElementSizeIsAFactorOfTheModule) {
  EXPECT_DOUBLE_EQ(Object("BARCODE TYPE=CODE39").barcode.element_size, 1);
  EXPECT_DOUBLE_EQ(Object("BARCODE TYPE=CODE39 ELEMENTSIZE=2").barcode.element_size, 2);
  // 1.91 mm over the 0.955 mm module of the symbology.
  EXPECT_NEAR(Object("BARCODE TYPE=CODE39 ELEMENTSIZE=1.91MM").barcode.element_size, 2.0, 0.001);
  EXPECT_NEAR(Object("BARCODE TYPE=JAN_LONG ELEMENTSIZE=0.33MM").barcode.element_size, 0.33 * 2.834645669291339 / 0.9354279, 1e-9);
}

TEST_F(ObjectTagTest, HumanReadableTextSizesFollowTheirFormulas) {
  // s / m x 0.75 / e - h and o / m / e - k, per symbology family.
  const struct {
    const char* type;
    double m, h, k;
  } cases[] = {
      {"JAN_LONG", 0.9354279, 8.33, 1}, {"JAN_ISBN", 0.9354279, 9.62, 1}, {"CODE39", 2.70707165, 5, 2},
      {"UPC_ITF", 2.83463, 6, 1},        {"POSTAL", 4.251945, 5, 2},        {"RSS_14", 0.7086575, 6, 2},
  };
  // For CODE39 with e = 2: 10 / 2.70707 × 0.75 / 2 − 5 = −3.6147 for the height, and 3 / 2.70707 /
  // 2 − 2 = −1.4459 for the position.
  for (const auto& c : cases) {
    const BarcodeParams& bc =
        Object(std::string("BARCODE TYPE=") + c.type + " ELEMENTSIZE=2 HRTEXTSIZE=10 HRTEXTOFFSET=3").barcode;
    EXPECT_NEAR(bc.hr_text_height, 10 / c.m * 0.75 / 2 - c.h, 1e-9) << c.type;
    EXPECT_NEAR(bc.hr_text_position, 3 / c.m / 2 - c.k, 1e-9) << c.type;
  }
}

// HRTEXTSIZE overrides HRTEXTHEIGHT whichever comes first. HRTEXTHEIGHT alone is stored as
// written. HRTEXTPOSITION=1MM is converted to 2.8346 points and not divided by the module.
TEST_F(ObjectTagTest, HrTextSizeWinsOverHrTextHeightInEitherOrder) {
  const double want = 10 / 2.70707165 * 0.75 - 5;
  EXPECT_NEAR(Object("BARCODE TYPE=CODE39 HRTEXTHEIGHT=4 HRTEXTSIZE=10").barcode.hr_text_height, want, 1e-9);
  EXPECT_NEAR(Object("BARCODE TYPE=CODE39 HRTEXTSIZE=10 HRTEXTHEIGHT=4").barcode.hr_text_height, want, 1e-9);
  EXPECT_DOUBLE_EQ(Object("BARCODE TYPE=CODE39 HRTEXTHEIGHT=4").barcode.hr_text_height, 4);
  EXPECT_DOUBLE_EQ(Object("BARCODE TYPE=CODE39 HRTEXTPOSITION=1MM").barcode.hr_text_position, 2.834645669291339);
}

// A size of zero or less falls back to the factor 1, so the divisions by it stay finite.
// QUIETZONE's 1MM becomes 2.8346 points over the 2.70707 module, which is 1.0471.
TEST_F(ObjectTagTest, ZeroOrNegativeElementSizeCountsAsAbsent) {
  for (const char* size : {"0", "-2", "0MM"}) {
    const BarcodeParams& bc = Object(std::string("BARCODE TYPE=CODE39 ELEMENTSIZE=") + size +
                                     " HRTEXTSIZE=10 HRTEXTOFFSET=3 QUIETZONE=(1MM,2MM,3MM,4MM)")
                                  .barcode;
    EXPECT_DOUBLE_EQ(bc.element_size, 1) << size;
    EXPECT_TRUE(std::isfinite(bc.hr_text_height)) << size;
    EXPECT_TRUE(std::isfinite(bc.hr_text_position)) << size;
    for (double q : bc.quiet_zone) EXPECT_TRUE(std::isfinite(q)) << size;
    EXPECT_NEAR(bc.quiet_zone[0], 2.834645669291339 / 2.70707165, 1e-9) << size;
  }
}

// The defaults are hr_text_justify -1 and toji 0. TOJI=LEFT gives 1, RIGHT gives 0, and a number
// is kept. Parenthesised lists fill their arrays in order.
TEST_F(ObjectTagTest, BarcodeWordsListsAndDefaults) {
  const BarcodeParams& plain = Object("BARCODE TYPE=CODE39").barcode;
  EXPECT_EQ(plain.hr_text_justify, -1);
  EXPECT_EQ(plain.toji, 0);
  const BarcodeParams& bc =
      Object("BARCODE TYPE=CODE39 TOJI=LEFT SHOWHRTEXT=TRUE CHECKDIGIT=1 HRTEXTJUSTIFY=CENTER HRTEXTTRACKING=2 "
             "MARGIN=(1,2,3,4) QUIETZONE=(10,0,10,0) CHARGAP=1 ELEMENTW1=2 ELEMENTW2=3 ELEMENTW3=50%")
          .barcode;
  EXPECT_EQ(bc.toji, 1);
  EXPECT_EQ(bc.show_hr_text, 1);
  EXPECT_EQ(bc.check_digit, 1);
  EXPECT_EQ(bc.hr_text_justify, 1);
  EXPECT_DOUBLE_EQ(bc.hr_text_tracking, 2);
  EXPECT_DOUBLE_EQ(bc.margin[3], 4);
  EXPECT_DOUBLE_EQ(bc.quiet_zone[0], 10);  // no unit: module units as written
  EXPECT_DOUBLE_EQ(bc.char_gap, 1);
  EXPECT_DOUBLE_EQ(bc.element_w[1], 3);
  EXPECT_DOUBLE_EQ(bc.element_w[2], 50);  // a percentage as it stands
  EXPECT_EQ(Object("BARCODE TYPE=CODE39 TOJI=RIGHT").barcode.toji, 0);
  EXPECT_EQ(Object("BARCODE TYPE=CODE39 TOJI=3").barcode.toji, 3);
}

TEST_F(ObjectTagTest, ImagePairsStartWithTheFramesSlice) {
  // With a store of 4 and slice [1, 3), pairs 1 and 2 come first. Then come the RECOLOR items,
  // where "nosuchcolour,red" is dropped because its first colour does not parse, leaving 3 pairs.
  SetStore(4, 1, 2);
  const ObjectTagBody& img = Object("IMG SRC=a RECOLOR=\"#FF000000,#0000FF|nosuchcolour,red\"");
  ASSERT_EQ(img.image.pair_count, 3);
  EXPECT_EQ(img.image.pairs[0].from.value[3], 1);
  EXPECT_EQ(img.image.pairs[1].from.value[3], 2);
  EXPECT_EQ(ColourText(img.image.pairs[2].from), "cmyk(FF000000)");
  EXPECT_EQ(ColourText(img.image.pairs[2].to), "rgb(0000FF)");
}

// Items are split at '|', and each item at its first comma outside parentheses, so "#(0,0,0,100)"
// stays whole. "red" with no comma and ",blue" with an empty first colour are dropped, leaving 2.
// An empty RECOLOR gives 0 pairs, and no RECOLOR with no store leaves pairs null.
TEST_F(ObjectTagTest, RecolorItemsSplitAtTheFirstCommaOutsideParentheses) {
  const ObjectTagBody& img = Object("IMG RECOLOR=\"#(0,0,0,100), #( 100,0,0 )|black,white|red|,blue\"");
  ASSERT_EQ(img.image.pair_count, 2);
  EXPECT_EQ(ColourText(img.image.pairs[0].from), "cmyk(000000FF)");
  EXPECT_EQ(ColourText(img.image.pairs[0].to), "rgb(FF0000)");
  EXPECT_EQ(ColourText(img.image.pairs[1].to), "rgb(FFFFFF)");
  EXPECT_EQ(Object("IMG RECOLOR=").image.pair_count, 0);
  EXPECT_EQ(Object("IMG").image.pairs, nullptr);
}

// The slice is clipped to the 3-entry store: {2, 5} copies only index 2, {-1, 2} only index 0, and
// a start at or past 3 or a count of zero or less copies nothing.
TEST_F(ObjectTagTest, SliceReachingPastTheStoreCopiesOnlyPairsThatExist) {
  const struct {
    int16_t first, count;
    int16_t copied;
  } cases[] = {{0, 3, 3}, {2, 5, 1}, {3, 1, 0}, {7, 2, 0}, {-1, 2, 1}, {1, 0, 0}, {0, -4, 0}};
  for (const auto& c : cases) {
    // SetStore replaces the store pointer, so the previous iteration's store is freed first.
    FreeMemory(g().RecolorPairStore.pairs);
    SetStore(3, c.first, c.count);
    EXPECT_EQ(Object("IMG SRC=a").image.pair_count, c.copied) << c.first << "+" << c.count;
  }
}

TEST_F(ObjectTagTest, RecolorColourTextsAreCutOnCharacterBoundaries) {
  // 70 bytes of name with a three-byte character across byte 63: cut before it, unreadable.
  std::string name(62, 'a');
  name += "\xE3\x81\x8B" "bbbbb";
  EXPECT_EQ(Object("IMG RECOLOR=\"" + name + ",red|black,red\"").image.pair_count, 1);
  // Blanks inside and after the first colour text do not stop the pair from being read.
  std::string padded = "r e d" + std::string(10, ' ');
  EXPECT_EQ(Object("IMG RECOLOR=\"" + padded + ",blue\"").image.pair_count, 1);
}

// A chart item is stored as written, negated when it is a percentage, converted to points when it
// has a unit, and left at 0 when absent. Checklist data is upper-cased and holds at most 55 bytes.
// "11" followed by three-byte characters keeps 2 + 51 = 53 bytes, since 56 would pass the limit.
TEST_F(ObjectTagTest, ChartsAndChecklist) {
  const ObjectTagBody& radar = Object("RADARCHART ITEM1=10 ITEM2=20% ITEM5=1MM");
  EXPECT_DOUBLE_EQ(radar.chart_items[0], 10);
  EXPECT_DOUBLE_EQ(radar.chart_items[1], -20);
  EXPECT_DOUBLE_EQ(radar.chart_items[2], 0);
  EXPECT_NEAR(radar.chart_items[4], 2.834645669291339, 1e-6);
  const ObjectTagBody& list = Object("CHECKLIST COL=5 ROW=2 SIZE=8 DATA=1x01");
  EXPECT_EQ(list.checklist.columns, 5);
  EXPECT_EQ(list.checklist.rows, 2);
  EXPECT_DOUBLE_EQ(list.checklist.size, 8);
  EXPECT_STREQ(list.checklist.data, "1X01");
  const std::string marks(80, '1');
  EXPECT_EQ(std::string(Object("CHECKLIST DATA=" + marks).checklist.data), std::string(55, '1'));
  std::string kana = "11";
  for (int i = 0; i < 30; ++i) kana += "\xE3\x81\x8B";
  EXPECT_EQ(std::string(Object("CHECKLIST DATA=" + kana).checklist.data), kana.substr(0, 53));
}

TEST_F(ObjectTagTest, MultiLineTextDataIsReadAsWritten) {
  EXPECT_STREQ(Object("VRNMLTEXT SRC=frame DATA=\"Two words\"").text_data, "Two words");
  // Without DATA, the text data is an empty string rather than null.
  EXPECT_STREQ(Object("QUDLMLTEXT SRC=frame").text_data, "");
}

// Run under the address sanitizer, whose leak check fails the run when any of these is not freed.
TEST_F(ObjectTagTest, EveryOwnedTextIsReleased) {
  SetStore(2, 0, 2);
  const char* const tags[] = {
      "IMG SRC=a GRP=b RECOLOR=\"red,blue|black,white\"",
      "BARCODE TYPE=QRCODE SRC=s DATA=d ITEM=i FONT=f",
      "BARCODE TYPE=CODE39 SRC=s DATA=d ITEM=i FONT=f JFONT=j",
      "BARCODE TYPE=99 SRC=s DATA=d",
      "VRNSHAPE SRC=s", "QUDLSHAPE SRC=s",
      "VRNMLTEXT SRC=s DATA=d", "QUDLMLTEXT SRC=s DATA=d",
      "RADARCHART SRC=s ITEM1=1", "HISTOGRAM SRC=s", "CHECKLIST SRC=s DATA=101",
  };
  for (const char* tag : tags) {
    // Each tag gets a fresh record. ReleaseTagRecord frees what the record owns and nulls the
    // pointers it frees, which is why the second call below finds nothing left to free.
    TagRecord record{};
    ParseMarkupTag(&context_, tag, &record);
    ASSERT_EQ(record.code, kTagObject) << tag;
    ReleaseTagRecord(&record);
    EXPECT_EQ(record.object.source, nullptr) << tag;
    ReleaseTagRecord(&record);  // a second release frees nothing twice
  }
}

}  // namespace
}  // namespace layout_tag_test
