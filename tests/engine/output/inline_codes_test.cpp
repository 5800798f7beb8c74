// Barcodes, two-dimensional codes and outside objects, made by the stand-in plug-ins.
#include <cmath>

#include "InlineObjectFixture.h"
#include "engine/output/CodeMakers.h"
#include "frame/Channels.h"
#include "sdk/FourCC.h"

namespace {

using host::StandinRecord;

class CodeTest : public InlineObjectTest {
 protected:
  // Lists key names in the order they were added to the record's parameter block.
  static std::vector<std::string> Keys(const StandinRecord& r) {
    std::vector<std::string> out;
    for (ActionKey k : r.block.Keys()) out.push_back(host::KeyName(k));
    return out;
  }
  // A missing key fails the test, and a static empty entry is returned so the caller can still
  // read from it.
  static const host::ParamEntry& Key(const StandinRecord& r, const char (&key)[5]) {
    const host::ParamEntry* e = r.block.Find(FourCC(key));
    EXPECT_NE(e, nullptr) << key;
    static const host::ParamEntry none{};
    return e != nullptr ? *e : none;
  }
  // Counts child paths with neither fill nor stroke, which is how a drawn bounds rectangle shows
  // up.
  static size_t UnpaintedPaths(ArtHandle code) {
    size_t n = 0;
    for (ArtHandle c : Children(code)) {
      const PathStyle s = Style(c);
      if (Type(c) == kPathArt && !s.fillPaint && !s.strokePaint) ++n;
    }
    return n;
  }
};

TEST_F(CodeTest, QrCodeSendsItsKeysInOrderAndIsMeasuredFromTheSymbol) {
  Start({host::kQrCodeStandin});
  const int16_t i = Object("BARCODE TYPE=QRCODE CELLSIZE=1 DATA=\"ABC\"");
  MeasureInlineGraphic(i, 100, 0);
  const auto records = Records(host::kQrCodeStandin);
  ASSERT_EQ(records.size(), 1u);
  const StandinRecord& r = records[0];
  EXPECT_EQ(r.request, "Dotquarry_QRCode");
  EXPECT_EQ(r.dialogStatus, 3);
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"plcx", "plcy", "eclv", "vers", "enmd", "divi", "corr", "crun",
                                               "shrt", "size", "data", "item"}));
  // CELLSIZE=1 is sent in points: 1 mm = 72 / 25.4 = 2.834646.
  EXPECT_NEAR(Key(r, "size").Real(), 2.834646, 1e-9);
  EXPECT_EQ(Key(r, "data").String(), "ABC");
  EXPECT_EQ(Key(r, "shrt").type, kActionTypeBoolean);
  ASSERT_NE(E(i).art, nullptr);
  EXPECT_EQ(LayerArt()[0], E(i).art);
  // The size is read from the symbol the maker drew, 21 cells of 2.834646 each, not from the
  // request.
  EXPECT_NEAR(E(i).w, 59.527566, 1e-4);
  EXPECT_NEAR(E(i).h, 59.527566, 1e-4);
  EXPECT_EQ(UnpaintedPaths(static_cast<ArtHandle>(E(i).art)), 1u) << "SHOWBOUNDS is set by default";
}

TEST_F(CodeTest, CodeTextsTravelInShiftJisAndTheFontOnlyWhenGiven) {
  Start({host::kQrCodeStandin});
  g().charset = 1;
  // With charset 1 the UTF-8 data is converted before sending, and the font key is sent only
  // because FONT is given.
  MeasureInlineGraphic(Object("BARCODE TYPE=QRCODE DATA=\"\xE6\xBC\xA2\xE5\xAD\x97\" FONT=\"Mono\""), 0, 0);
  const auto records = Records(host::kQrCodeStandin);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Key(records[0], "data").String(), "\x8A\xBF\x8E\x9A");
  EXPECT_EQ(Key(records[0], "font").String(), "Mono");
}

TEST_F(CodeTest, ABarcodeSendsOnlyTheOptionalKeysThatAreSet) {
  Start({host::kBarCodeStandin});
  // SHOWBOUNDS=FALSE leaves no unpainted path, COLOR=#FF0000 paints every bar pure red, and the
  // type name is sent upper-cased.
  const int16_t i = Object("BARCODE TYPE=jan_long DATA=\"490123456789\" SHOWBOUNDS=FALSE COLOR=#FF0000");
  MeasureInlineGraphic(i, 0, 0);
  const auto records = Records(host::kBarCodeStandin);
  ASSERT_EQ(records.size(), 1u);
  const StandinRecord& r = records[0];
  EXPECT_EQ(r.request, "Barquill_BarCode");
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"plcx", "plcy", "type", "toji", "size", "trnc", "data", "item", "shrt",
                                               "cdig", "mgnl", "mgnt", "mgnr", "mgnb", "corr", "crun"}));
  EXPECT_EQ(Key(r, "type").String(), "JAN_LONG");
  ArtHandle code = static_cast<ArtHandle>(E(i).art);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(UnpaintedPaths(code), 0u);
  const auto bars = Children(code);
  ASSERT_FALSE(bars.empty());
  for (ArtHandle bar : bars) ExpectRgb(Style(bar).fill.color, 1, 0, 0);
  EXPECT_GT(E(i).w, 0);
  EXPECT_GT(E(i).h, 0);
}

TEST_F(CodeTest, EveryOptionalBarcodeKeyIsSentWhenSet) {
  Start({host::kBarCodeStandin});
  const int16_t i = Object("BARCODE TYPE=CODE39 DATA=\"AB\"");
  // Each optional field that is set appends its keys at the end, in the listed order. Setting only
  // quiet_zone[2] still sends all four margins, with the others at 0, and a justify of 0 is still
  // sent.
  BarcodeParams& p = E(i).object.barcode;
  p.char_gap = 1;
  p.element_w[0] = p.element_w[1] = p.element_w[2] = 2;
  p.hr_text_position = 3;
  p.hr_text_height = 4;
  p.hr_text_justify = 0;
  p.hr_text_tracking = 5;
  p.quiet_zone[2] = 6;
  MeasureInlineGraphic(i, 0, 0);
  const auto records = Records(host::kBarCodeStandin);
  ASSERT_EQ(records.size(), 1u);
  const auto keys = Keys(records[0]);
  ASSERT_GE(keys.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 12, keys.end()),
            (std::vector<std::string>{"cgap", "elw1", "elw2", "elw3", "otxp", "otxh", "otxj", "otxt", "qznl", "qznt",
                                      "qznr", "qznb"}));
  EXPECT_EQ(Key(records[0], "qznl").Real(), 0);
  EXPECT_EQ(Key(records[0], "otxj").Integer(), 0);
}

TEST_F(CodeTest, CodesThatAreNotMadeKeepTheAskedSizeAndPlaceNothing) {
  const struct {
    const char* name;
    host::StandinBehaviour behaviour;
    bool load;
  } cases[] = {
      {"NotInstalled", host::StandinBehaviour::kNormal, false},
      {"MakesNothing", host::StandinBehaviour::kNothing, true},
      {"Fails", host::StandinBehaviour::kFail, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilding the fixture gives each case a fresh host, so a maker started in one case is not
    // seen by "NotInstalled".
    TearDown();
    SetUp();
    if (c.load) Start({host::kQrCodeStandin});
    host::SetStandinBehaviour(host::kQrCodeStandin, c.behaviour);
    const int16_t i = Object("BARCODE TYPE=QRCODE DATA=\"ABC\" WIDTH=20");
    MeasureInlineGraphic(i, 0, 0);
    // When the maker is missing, makes nothing or fails, the element keeps WIDTH 20 and height 0,
    // and placing it adds no placeholder.
    EXPECT_EQ(E(i).art, nullptr);
    EXPECT_FLOAT_EQ(E(i).w, 20);
    EXPECT_FLOAT_EQ(E(i).h, 0);
    PlaceInlineObject(group, i);
    EXPECT_TRUE(Children(group).empty()) << "no placeholder";
  }
}

TEST_F(CodeTest, ABarcodeWithoutDataIsNotAsked) {
  Start({host::kBarCodeStandin});
  MeasureInlineGraphic(Object("BARCODE TYPE=CODE39"), 0, 0);
  // Without DATA, no request reaches the barcode maker.
  EXPECT_TRUE(Records(host::kBarCodeStandin).empty());
}

using OutsideObjectTest = CodeTest;

TEST_F(OutsideObjectTest, MeasuredInModeZeroAndMadeInModeOneAtTheBoxCentre) {
  Start({host::kObjectMakerStandin});
  host::SetStandinObjectSize(host::ObjectChannel::kShape, "star", 40, 20);
  const int16_t i = Object("VRNSHAPE SRC=star");
  // Measuring sends mode 0 and only takes the size. Placing sends mode 1 with that size and
  // centres the art on the box: (10 + 40 / 2, -5 - 20 / 2) = (30, -15).
  MeasureInlineGraphic(i, 100, 0);
  EXPECT_FLOAT_EQ(E(i).w, 40);
  EXPECT_FLOAT_EQ(E(i).h, 20);
  EXPECT_EQ(E(i).art, nullptr);
  E(i).x = 10;
  E(i).y = -5;
  PlaceInlineObject(group, i);
  const auto records = Records(host::kObjectMakerStandin);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].request, ShapeObjectNotifierType);
  EXPECT_EQ(Keys(records[0]), (std::vector<std::string>{"name", "wdth", "heit", "mode"}));
  EXPECT_EQ(Key(records[0], "name").String(), "star");
  EXPECT_EQ(Key(records[0], "mode").Integer(), 0);
  EXPECT_EQ(Key(records[1], "mode").Integer(), 1);
  EXPECT_EQ(Key(records[1], "wdth").Real(), 40);
  EXPECT_EQ(Key(records[1], "heit").Real(), 20);
  const auto placed = Children(group);
  ASSERT_EQ(placed.size(), 1u);
  const RealRect b = Bounds(placed[0]);
  EXPECT_NEAR((b.left + b.right) / 2, 30, 1e-9);
  EXPECT_NEAR((b.top + b.bottom) / 2, -15, 1e-9);
  EXPECT_NEAR(b.right - b.left, 40, 1e-9);
}

TEST_F(OutsideObjectTest, TextObjectsCarryTheirDataOnTheTextChannel) {
  Start({host::kObjectMakerStandin});
  host::SetStandinObjectSize(host::ObjectChannel::kText, "note", 30, 12);
  // VRNMLTEXT goes to the text notifier and carries its DATA as a "data" key.
  const int16_t i = Object("VRNMLTEXT SRC=note DATA=\"hello\"");
  MeasureInlineGraphic(i, 0, 0);
  const auto records = Records(host::kObjectMakerStandin);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].request, TextObjectNotifierType);
  EXPECT_EQ(Key(records[0], "data").String(), "hello");
  EXPECT_FLOAT_EQ(E(i).w, 30);
}

TEST_F(OutsideObjectTest, VerticalWritingAsksForAndCentresTheUnexchangedBox) {
  Start({host::kObjectMakerStandin});
  host::SetStandinObjectSize(host::ObjectChannel::kShape, "star", 40, 20);
  g().writing_direction = 1;
  const int16_t i = Object("VRNSHAPE SRC=star");
  MeasureInlineGraphic(i, 0, 0);
  // In vertical writing the element's box comes back swapped (20 by 40). The request still asks 40
  // by 20, and the placed art is 40 wide, centred on the document point of (10, -20).
  EXPECT_FLOAT_EQ(E(i).w, 20);
  EXPECT_FLOAT_EQ(E(i).h, 40);
  PlaceInlineObject(group, i);
  const auto records = Records(host::kObjectMakerStandin);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Key(records[1], "wdth").Real(), 40);
  EXPECT_EQ(Key(records[1], "heit").Real(), 20);
  const auto placed = Children(group);
  ASSERT_EQ(placed.size(), 1u);
  const RealRect b = Bounds(placed[0]);
  const RealPoint c = DocumentPointOf(10, -20);
  EXPECT_NEAR((b.left + b.right) / 2, c.h, 1e-6);
  EXPECT_NEAR((b.top + b.bottom) / 2, c.v, 1e-6);
  EXPECT_NEAR(b.right - b.left, 40, 1e-6);
}

TEST_F(OutsideObjectTest, WithoutAMakerNothingIsMadeAndNothingMarked) {
  // Without a maker, the given WIDTH is kept and placing adds nothing. With a maker running, a
  // source it does not know still keeps the given WIDTH and HEIGHT.
  const int16_t i = Object("VRNSHAPE SRC=star WIDTH=10 HEIGHT=10");
  MeasureInlineGraphic(i, 0, 0);
  EXPECT_FLOAT_EQ(E(i).w, 10);
  PlaceInlineObject(group, i);
  EXPECT_TRUE(Children(group).empty());
  Start({host::kObjectMakerStandin});
  const int16_t unknown = Object("QUDLSHAPE SRC=unknown WIDTH=10 HEIGHT=12");
  MeasureInlineGraphic(unknown, 0, 0);
  EXPECT_FLOAT_EQ(E(unknown).w, 10);
  EXPECT_FLOAT_EQ(E(unknown).h, 12);
}

}  // namespace
