// The stand-ins for the outside plug-ins, loaded from <build>/standin-plugins and driven the way
// the engine drives them: events played with parameter blocks, notifications on the object
// channels.
#include <gtest/gtest.h>

#include <qrencode.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/Channels.h"
#include "host/core/Events.h"
#include "host/core/Notifiers.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Scenario.h"
#include "host/core/Standins.h"
#include "host/doc/Bounds.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "sdk/FourCC.h"
#include "sdk/suites/ActionManagerSuite.h"

namespace {

using host::doc::Art;

// Points in one millimetre. Sizes given in mm are multiplied by it before they go into a block, so
// a code of 21 modules with 1 mm cells spans 21 × 2.834646 = 59.527566 points.
constexpr double kMm = 2.834646;

// Each test gets a new document with one layer and the action manager suite. Blocks made through
// Block are kept until TearDownBlocks deletes them, and every test calls TearDownBlocks itself as
// its last step.
class StandinTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // addLayer(0, …) gives the document the layers[0] that Top reads. Every maker's art lands in
    // that layer's group.
    doc = host::doc::documents().newDocument();
    doc->addLayer(0, "Layer 1");
    // The suite is acquired at version 5, and TearDown releases the same name and version. Change
    // both together.
    actions = Acquire<ActionManagerSuite>(kAIActionManagerSuite, 5);
  }
  void TearDown() override {
    // Released before HostFixture::TearDown, the reverse of the order SetUp used.
    host::ReleaseSuite(kAIActionManagerSuite, 5);
    HostFixture::TearDown();
  }

  // Loads the named plug-ins first and starts them after, so StartPlugins sees them all. A maker
  // that is not named here is not loaded and answers its event with kUnknownEventErr.
  void Start(std::initializer_list<const char*> names) {
    for (const char* n : names) LoadStandinPlugin(n);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
  }

  // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
  // returns a value. The block is kept even if creation failed.
  ActionParamBlock Block() {
    ActionParamBlock b = nullptr;
    EXPECT_EQ(actions->NewParamBlock(&b), kNoErr);
    blocks.push_back(b);
    return b;
  }
  // The key string must have at least four characters. Only the first four form the key.
  void Real(ActionParamBlock b, const char* k, double v) { actions->SetReal(b, FourCC(k[0], k[1], k[2], k[3]), v); }
  void Int(ActionParamBlock b, const char* k, int32_t v) { actions->SetInteger(b, FourCC(k[0], k[1], k[2], k[3]), v); }
  void Text(ActionParamBlock b, const char* k, const char* v) {
    actions->SetString(b, FourCC(k[0], k[1], k[2], k[3]), v);
  }

  // Fills every key the QR maker reads: place point at the origin, eclv 1, enmd 0 (automatic mode
  // in the tests below), no caption. Tests overwrite single keys afterwards. The cell size is
  // converted to points, so cellMm 0.5 gives 1.417323.
  ActionParamBlock QrBlock(const char* data, double cellMm = 1) {
    ActionParamBlock b = Block();
    Real(b, "plcx", 0);
    Real(b, "plcy", 0);
    Int(b, "eclv", 1);
    Int(b, "vers", 0);
    Int(b, "enmd", 0);
    Int(b, "divi", 0);
    Real(b, "corr", 0);
    Int(b, "crun", 0);
    // shrt false leaves the code without its data shown underneath. Tests that want the caption
    // set it to true afterwards.
    actions->SetBoolean(b, FourCC("shrt"), false);
    Real(b, "size", cellMm * kMm);
    Text(b, "data", data);
    Text(b, "item", "");
    return b;
  }

  // trnc is the bar height in millimetres, and 0 gives 10 mm. size scales the module width, so
  // size 2 doubles the width of a code.
  ActionParamBlock BarBlock(const char* type, const char* data, double size = 1, double trunc = 0) {
    ActionParamBlock b = Block();
    Real(b, "plcx", 0);
    Real(b, "plcy", 0);
    Text(b, "type", type);
    Int(b, "toji", 0);
    Real(b, "size", size);
    Real(b, "trnc", trunc);
    Text(b, "data", data);
    return b;
  }

  // Returns a copy of the first layer's children, newest first. Call it again after each play,
  // because the copy does not follow later changes.
  std::vector<Art*> Top() { return doc->layers[0]->group->children; }

  // Clears the list after deleting, so a second call deletes nothing twice.
  void TearDownBlocks() {
    for (ActionParamBlock b : blocks) actions->DeleteParamBlock(b);
    blocks.clear();
  }

  host::doc::Document* doc = nullptr;
  const ActionManagerSuite* actions = nullptr;
  std::vector<ActionParamBlock> blocks;
};

// The unpainted path is the box each maker puts first in its group.
bool Unpainted(const Art* a) { return a->type == kPathArt && !a->style->fillPaint && !a->style->strokePaint; }
// A bar or a run of dark modules: a closed path filled with CMYK black (all of cyan, magenta and
// yellow at 0, black at 1) and no stroke.
bool Black(const Art* a) {
  const FxColor& c = a->style->fill.color;
  return a->type == kPathArt && a->closed && a->style->fillPaint && !a->style->strokePaint && c.kind == kFourColor &&
         c.cyan == 0 && c.magenta == 0 && c.yellow == 0 && c.black == 1;
}

TEST_F(StandinTest, QrCodeIsARealSymbolOfBlackRuns) {
  Start({host::kQrCodeStandin});
  ActionParamBlock b = QrBlock("ABC");
  // Overwriting plcx and plcy after QrBlock moves the place point to (100, 50).
  Real(b, "plcx", 100);
  Real(b, "plcy", 50);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, b), kNoErr);
  ASSERT_EQ(Top().size(), 1u);
  Art* g = Top()[0];
  ASSERT_EQ(g->type, kGroupArt);
  // More than 20 children means the box plus many runs, so the code is drawn module run by module
  // run, not as one shape.
  ASSERT_GT(g->children.size(), 20u);
  EXPECT_TRUE(Unpainted(g->children[0]));
  for (size_t i = 1; i < g->children.size(); ++i) EXPECT_TRUE(Black(g->children[i])) << i;
  RealRect r = host::doc::artBounds(*g);
  // The place point becomes the lower-left corner of the code.
  EXPECT_NEAR(r.left, 100, 1e-9);
  EXPECT_NEAR(r.bottom, 50, 1e-9);
  EXPECT_NEAR(r.right - r.left, 59.527566, 1e-6);  // 21 modules of 1 mm
  EXPECT_NEAR(r.top - r.bottom, 59.527566, 1e-6);
  // The finder pattern's top row is one run of seven modules at the top-left.
  const Art* firstRun = g->children[1];
  // children[0] is the box, so children[1] is the first run, the top row's leftmost.
  RealRect f = host::doc::artBounds(*firstRun);
  EXPECT_NEAR(f.right - f.left, 7 * kMm, 1e-6);
  EXPECT_NEAR(f.top, r.top, 1e-9);

  // One play, one record. The record holds the block the maker was sent.
  ASSERT_EQ(host::StandinRecords().size(), 1u);
  const auto& rec = host::StandinRecords()[0];
  EXPECT_EQ(rec.dialogStatus, kActionDialogOff);
  // plcx is the first key QrBlock sets, and it still leads the recorded block after being set
  // again.
  EXPECT_EQ(host::KeyName(rec.block.entries.front().key), "plcx");
  EXPECT_EQ(rec.block.Find(FourCC("data"))->String(), "ABC");
  TearDownBlocks();
}

TEST_F(StandinTest, QrCodeKanjiModeReadsShiftJis) {
  Start({host::kQrCodeStandin});
  // 漢字 four times in CP932: eight kanji fit version 1 at level M in kanji mode (13 bits each),
  // not in byte mode (16 bytes over 14).
  const char kanji[] = "\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a";
  // enmd 4 is the kanji mode here. The block named bytes uses mode 3 and must come out larger.
  ActionParamBlock k = QrBlock(kanji);
  Int(k, "enmd", 4);
  ActionParamBlock bytes = QrBlock(kanji);
  Int(bytes, "enmd", 3);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, k), kNoErr);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, bytes), kNoErr);
  ASSERT_EQ(Top().size(), 2u);
  // Top()[1] is the first played code, the kanji one. With the place point at the origin, each
  // code's right edge is its side.
  double kanjiSide = host::doc::artBounds(*Top()[1]).right, byteSide = host::doc::artBounds(*Top()[0]).right;
  EXPECT_NEAR(kanjiSide, 21 * kMm, 1e-6);
  EXPECT_GT(byteSide, kanjiSide);
  TearDownBlocks();
}

// The modules of a drawn code, row by row from the top ('#' dark), read from its black runs.
std::vector<std::string> CodeModules(const Art& code, double cell) {
  // The side in modules is the box width over the cell, rounded: 59.527566 / 2.834646 = 21.
  const RealRect box = host::doc::artBounds(code);
  const int side = static_cast<int>(std::lround((box.right - box.left) / cell));
  std::vector<std::string> rows(side, std::string(side, '.'));
  for (const Art* run : code.children) {
    if (!Black(run)) continue;
    const RealRect r = host::doc::artBounds(*run);
    // Rounding absorbs floating error. A run whose top is one cell below the box's top lands in
    // row 1.
    const int row = static_cast<int>(std::lround((box.top - r.top) / cell));
    // Marks columns from the run's left edge up to, not including, its right edge. A run of seven
    // modules at the left marks columns 0 to 6. at() throws std::out_of_range for a run outside
    // the box.
    for (long c = std::lround((r.left - box.left) / cell); c < std::lround((r.right - box.left) / cell); ++c)
      rows.at(row).at(c) = '#';
  }
  return rows;
}

// Reads libqrencode's matrix, where bit 0 of each byte is a dark module.
std::vector<std::string> CodeModules(const QRcode& code) {
  std::vector<std::string> rows;
  for (int r = 0; r < code.width; ++r) {
    rows.emplace_back(code.width, '.');
    for (int c = 0; c < code.width; ++c)
      if (code.data[r * code.width + c] & 1) rows.back()[c] = '#';
  }
  return rows;
}

// In automatic mode the encoder chooses kanji mode for the kanji runs of the Shift-JIS data, as
// in kanji mode, so that a reader gets the text back; data without kanji is encoded as it always
// was, each run in the densest of numeric, alphanumeric and byte mode.
TEST_F(StandinTest, QrCodeAutomaticModeEncodesKanjiRunsInKanjiMode) {
  Start({host::kQrCodeStandin});
  const double cell = 1 * kMm;
  // Plays one block and reads back the newest code, which is always Top()[0].
  auto draw = [&](const char* data, int mode) {
    ActionParamBlock b = QrBlock(data);
    Int(b, "enmd", mode);
    EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, b), kNoErr);
    return CodeModules(*Top()[0], cell);
  };
  // Eight kanji fit version 1 at level M only in kanji mode.
  const char eightKanji[] = "\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a";
  // 21 rows is version 1, the smallest, so automatic mode chose kanji mode for this data.
  EXPECT_EQ(draw(eightKanji, 0).size(), 21u);
  struct Case {
    const char* name;
    const char* data;  // Shift-JIS
  };
  const Case japanese[] = {
      {"a name", "\x8E\x52\x93\x63 \x91\xBE\x98\x59"},                     // 山田 太郎
      {"kanji among digits and letters", "No.123 \x8E\x52\x93\x63 ABC-9"},  // No.123 山田 ABC-9
  };
  for (const Case& c : japanese) {
    SCOPED_TRACE(c.name);
    // For Japanese data, automatic mode (0) must give exactly the modules of mode 4 and mode 5.
    const std::vector<std::string> automatic = draw(c.data, 0), mixed = draw(c.data, 5);
    EXPECT_EQ(automatic, draw(c.data, 4));
    EXPECT_EQ(mixed, automatic);
  }
  const Case others[] = {
      {"digits", "4901234567894"},
      {"a web address", "https://example.com/item/1001"},
      {"letters and digits", "ABC-123 $%*+./:"},
      {"half-width kana", "\xB6\xC5 \xC0\xDE 123"},
  };
  for (const Case& c : others) {
    SCOPED_TRACE(c.name);
    // libqrencode's own encoding with the smallest fitting version, level M, byte-mode hint and
    // case kept. Automatic mode must match it module by module for data without kanji.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> before(QRcode_encodeString(c.data, 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                           QRcode_free);
    ASSERT_TRUE(before);
    EXPECT_EQ(draw(c.data, 0), CodeModules(*before));
  }
  TearDownBlocks();
}

TEST_F(StandinTest, MakersRefuseWithoutDialogsOffOrData) {
  Start({host::kQrCodeStandin, host::kBarCodeStandin});
  for (const char* event : {host::kQrCodeStandin, host::kBarCodeStandin}) {
    // A valid block with a dialog status other than kActionDialogOff must be cancelled.
    ActionParamBlock ok = event == host::kQrCodeStandin ? QrBlock("1") : BarBlock("CODE39", "1");
    EXPECT_EQ(host::PlayEvent(event, 1, ok), kCanceledErr) << event;
    // A block with a type but no data is refused, as is no block at all.
    ActionParamBlock none = Block();
    Text(none, "type", "CODE39");
    EXPECT_EQ(host::PlayEvent(event, kActionDialogOff, none), kBadParameterErr) << event;
    EXPECT_EQ(host::PlayEvent(event, kActionDialogOff, nullptr), kBadParameterErr) << event;
  }
  // An unknown type is refused, and so are letters in JAN_LONG data.
  EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("AZTEC", "1")), kBadParameterErr);
  EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("JAN_LONG", "ABC")), kBadParameterErr);
  // 8000 bytes are more than version 40 holds.
  ActionParamBlock tooLong = QrBlock(std::string(8000, 'x').c_str());  // past version 40
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, tooLong), kBadParameterErr);
  EXPECT_TRUE(Top().empty());
  // Three plays for each of the two makers in the loop, plus the three plays after it, make 9
  // plays in all. The test expects one record for each play.
  EXPECT_EQ(host::StandinRecords().size(), 9u);  // each recorded what it was sent
  TearDownBlocks();
}

TEST_F(StandinTest, BarcodeModulesAndHeight) {
  Start({host::kBarCodeStandin});
  // Default size 1 and trnc 0, then size 2 with trnc 5.
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("JAN_LONG", "490123456789")), kNoErr);
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("JAN_LONG", "490123456789", 2, 5)),
            kNoErr);
  ASSERT_EQ(Top().size(), 2u);
  // Newest first, so Top()[1] is the first, normal code.
  Art* normal = Top()[1];
  Art* big = Top()[0];
  EXPECT_TRUE(Unpainted(normal->children[0]));
  EXPECT_EQ(normal->children.size(), 1u + 30u);  // EAN-13 has 30 bars
  for (size_t i = 1; i < normal->children.size(); ++i) EXPECT_TRUE(Black(normal->children[i]));
  RealRect n = host::doc::artBounds(*normal), b = host::doc::artBounds(*big);
  // 95 modules of 0.9354279 points each at size 1, about 88.87 points, with nothing outside the
  // bars.
  EXPECT_NEAR(n.right - n.left, 95 * 0.9354279, 1e-3);  // 95 modules, no quiet zone
  EXPECT_NEAR(n.top - n.bottom, 10 * kMm, 1e-3);         // 10 mm when trnc is 0
  EXPECT_NEAR(b.right - b.left, 2 * 95 * 0.9354279, 1e-3);
  // trnc 5 gives bars 5 mm high, 5 × 2.834646 = 14.17 points.
  EXPECT_NEAR(b.top - b.bottom, 5 * kMm, 1e-3);
  TearDownBlocks();
}

TEST_F(StandinTest, EveryBarcodeFamilyEncodes) {
  Start({host::kBarCodeStandin});
  struct Case {
    const char* type;
    const char* data;
  } cases[] = {
      {"JAN_SHORT", "4901234"},     {"JAN_ISBN", "9784101010014"}, {"UPC_A", "01234567890"},
      {"UPC_E", "0123456"},         {"UPC_ADDON", "12"},           {"IDENTICON_INDUSTRIAL", "1234"},
      {"IATA_WALLACE", "1234"},     {"COMPUTER_IDENTICS", "1234"}, {"MATRIX_2OF5", "1234"},
      {"INTERLEAVED_2OF5", "1234"}, {"NEC_2OF5", "1234"},          {"UPC_ITF", "1234567890123"},
      {"ANSI_CODABAR", "A1234B"},   {"CODE39", "ABC-12"},          {"CODE11", "123-45"},
      {"CODE93", "ABC"},            {"CODE128", "Abc123"},         {"EAN128", "(01)04912345123459"},
      {"POSTAL", "15400233-16-4-205"}, {"RSS_14", "0491234512345"}, {"RSS_LIMITED", "0491234512345"},
      {"RSS_EXPANDED", "[01]04912345123459"}, {"RSS_14_TRUNCATED", "0491234512345"},
      {"RSS_14_STACKED", "0491234512345"},    {"RSS_14_OMNIDIRCTIONAL", "0491234512345"},
  };
  for (const Case& c : cases) {
    // Count before each play, since every case adds one group to the same layer.
    size_t before = Top().size();
    EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock(c.type, c.data)), kNoErr) << c.type;
    ASSERT_EQ(Top().size(), before + 1) << c.type;
    // More than two children: the box plus at least two black bars.
    EXPECT_GT(Top()[0]->children.size(), 2u) << c.type;
  }
  TearDownBlocks();
}

// The texts of a group's point texts, front first, with the first character's features.
struct Caption {
  // Story text of one point text.
  std::u16string text;
  // The translation of the text matrix.
  RealPoint anchor;
  // Font key of the first character, with the document's character defaults filled in.
  uint64_t font;
  Real size;
  // The fill colour, copied out of the shared colour.
  FxColor fill;
};
// Only text frames are taken, in the group's order. The features are those of character 0 only.
std::vector<Caption> Captions(const host::doc::Document& doc, const Art& group) {
  std::vector<Caption> out;
  for (const Art* a : group.children) {
    if (a->type != kTextFrameArt) continue;
    const auto& story = *a->text->thread->story;
    const host::doc::FeatureSet f = story.effectiveChar(0, doc.charDefaults);
    auto get = [&](int32_t id) { return f.find(id); };
    out.push_back({story.text(), {a->text->matrix.tx, a->text->matrix.ty}, std::get<uint64_t>(*get(kCharFont)),
                   std::get<Real>(*get(kCharSize)), std::get<host::doc::SharedColor>(*get(kCharFillColor)).get()});
  }
  return out;
}

// The bounds of the black paths of a code: its bars or modules without the box or the text.
RealRect BlackBounds(const Art& group) {
  // Starts inverted, so the first black path replaces it. A group with no black path returns this
  // inverted rectangle.
  RealRect bounds{1e300, -1e300, -1e300, 1e300};
  for (const Art* a : group.children)
    if (Black(a)) {
      const RealRect r = host::doc::artBounds(*a);
      bounds = {std::min(bounds.left, r.left), std::max(bounds.top, r.top), std::max(bounds.right, r.right),
                std::min(bounds.bottom, r.bottom)};
    }
  return bounds;
}

// The dark modules of the main row as 0 and 1 from its left edge, read from the bars (the bars
// of one row all start at its top) with the given module.
std::string Modules(const Art& group, double module) {
  // First pass: the leftmost edge and the highest top of all black paths. That top is the main
  // row's.
  double left = 1e300, top = -1e300;
  for (const Art* a : group.children)
    if (Black(a)) {
      const RealRect r = host::doc::artBounds(*a);
      left = std::min(left, r.left);
      top = std::max(top, r.top);
    }
  std::string row;
  for (const Art* a : group.children) {
    if (!Black(a)) continue;
    const RealRect r = host::doc::artBounds(*a);
    // Only bars whose top is the main row's top are counted. Paths starting lower, such as other
    // rows, are skipped.
    if (std::fabs(r.top - top) > 1e-6) continue;
    // Edges in whole modules from the left: a bar from left + 2m to left + 4m sets positions 2 and
    // 3.
    const size_t from = static_cast<size_t>(std::lround((r.left - left) / module));
    const size_t to = static_cast<size_t>(std::lround((r.right - left) / module));
    // The row grows to the last bar's right edge, so it ends in a '1', as ZintModules does after
    // trimming.
    if (row.size() < to) row.resize(to, '0');
    for (size_t i = from; i < to; ++i) row[i] = '1';
  }
  return row;
}

// libzint's own row for the data, without quiet zones.
std::string ZintModules(int symbology, const std::string& data, int checkOption = 0) {
  zint_symbol* s = ZBarcode_Create();
  s->symbology = symbology;
  // option_2 is passed through as the check option. 1 is used below to ask for a check digit.
  s->option_2 = checkOption;
  std::string row;
  // A result below ZINT_ERROR counts as encoded. Otherwise the row stays empty. Bit i of row 0 is
  // read from bit (i & 7) of byte (i >> 3).
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) < ZINT_ERROR)
    for (int i = 0; i < s->width; ++i) row += (s->encoded_data[0][i >> 3] >> (i & 7)) & 1 ? '1' : '0';
  ZBarcode_Delete(s);
  while (!row.empty() && row.back() == '0') row.pop_back();
  return row;
}

TEST_F(StandinTest, BarcodeDigitsSitUnderTheBarsInTheGothicFontAndTheBarsStillRead) {
  Start({host::kBarCodeStandin});
  // Bars 12 mm high at size 1.
  ActionParamBlock b = BarBlock("JAN_LONG", "490123456789", 1, 12);
  // shrt true asks for the digits under the bars.
  actions->SetBoolean(b, FourCC("shrt"), true);
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, b), kNoErr);
  ASSERT_EQ(Top().size(), 1u);
  const Art& g = *Top()[0];
  const double m = 0.9354279;
  // The bars read as libzint's EAN encoding of the same twelve digits.
  EXPECT_EQ(Modules(g, m), ZintModules(BARCODE_EANX, "490123456789"));
  const auto captions = Captions(*doc, g);
  // One caption for the leading digit and one for each group of six.
  ASSERT_EQ(captions.size(), 3u);
  std::set<std::u16string> texts;
  for (const auto& c : captions) texts.insert(c.text);
  EXPECT_EQ(texts, (std::set<std::u16string>{u"4", u"901234", u"567894"}));  // the check digit too
  // Caption size from the module: 8.33 × 0.9354279 / 0.75 ≈ 10.389 points.
  const double size = 8.33 * m / 0.75;
  for (const auto& c : captions) {
    EXPECT_EQ(c.font, doc->store().config.fontByName("StandinGothic-Medium")->key);
    EXPECT_NEAR(c.size, size, 1e-9);
    // CMYK black like the bars, so that a COLOR recolours the digits with them.
    EXPECT_EQ(c.fill.kind, kFourColor);
    EXPECT_EQ(c.fill.black, 1);
    // One module under the 12 mm bars (the guards reach further down between the groups).
    EXPECT_NEAR(c.anchor.v, host::doc::artBounds(g).top - 12 * kMm - m - 0.75 * size, 1e-6);
  }
  // The box holds the leading digit left of the bars.
  const RealRect box = host::doc::artBounds(*g.children[0]);
  // No caption starts left of the box, so the box also holds the leading digit.
  for (const auto& c : captions) EXPECT_GE(c.anchor.h, box.left - 1e-9);
  TearDownBlocks();
}

TEST_F(StandinTest, QuietZonesMarginsTextSizeOffsetAndJustify) {
  Start({host::kBarCodeStandin});
  // Module width in points, used to turn quiet zones into distances: qznl 10 must give 27.07
  // points.
  const double m = 2.70707165;  // CODE39's module at ELEMENTSIZE 1
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, double>> reals;
    int justify;
    double left, right, bottom, top;  // the box's distance out from the bars, points
    double textSize, gap;             // of the caption, when shown
  } cases[] = {
      {"bars alone", {}, -1, 0, 0, 0, 0, 0, 0},
      {"quiet zones in modules", {{"qznl", 10}, {"qznt", 1}, {"qznr", 5}, {"qznb", 2}}, -1, 10 * m, 5 * m, 2 * m, m, 0,
       0},
      {"margins in points", {{"mgnl", 3}, {"mgnt", 4}, {"mgnr", 5}, {"mgnb", 6}}, -1, 3, 5, 6, 4, 0, 0},
      {"text of its own size and offset", {{"otxh", 1}, {"otxp", 2}}, 0, 0, 0, -1, 0, 6 * m / 0.75, 4 * m},
  };
  // One new code per case, read as Top()[0].
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same code so that only the box and caption differ.
    ActionParamBlock b = BarBlock("CODE39", "AB12", 1, 10);
    for (const auto& [key, value] : c.reals) Real(b, key, value);
    // The caption is asked for only in cases that give it a size.
    const bool text = c.textSize > 0;
    actions->SetBoolean(b, FourCC("shrt"), text);
    // otxj is set only where the case names a justification. -1 leaves the key out.
    if (c.justify >= 0) Int(b, "otxj", c.justify);
    Real(b, "plcx", 100);
    Real(b, "plcy", 200);
    ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, b), kNoErr);
    const Art& g = *Top()[0];
    // Margins and quiet zones must not change the bars themselves.
    EXPECT_EQ(Modules(g, m), ZintModules(BARCODE_CODE39, "AB12"));
    const RealRect bars = BlackBounds(g);
    const RealRect box = host::doc::artBounds(*g.children[0]);
    EXPECT_NEAR(box.left, 100, 1e-9);  // the box stands on the place point
    EXPECT_NEAR(box.bottom, 200, 1e-9);
    EXPECT_NEAR(bars.left - box.left, c.left, 1e-6);
    EXPECT_NEAR(box.right - bars.right, c.right, 1e-6);
    EXPECT_NEAR(box.top - bars.top, c.top, 1e-6);
    // Only without a caption is the bottom distance checked directly. With a caption the box
    // reaches below the text instead.
    if (!text) {
      EXPECT_NEAR(bars.bottom - box.bottom, c.bottom, 1e-6);
      continue;
    }
    const auto captions = Captions(*doc, g);
    ASSERT_EQ(captions.size(), 1u);
    // CODE39's caption shows the data between asterisks.
    EXPECT_EQ(captions[0].text, u"*AB12*");
    // With otxh 1 and otxp 2 the case expects size 6m / 0.75 ≈ 21.657 and a gap of 4m ≈ 10.828
    // under the bars.
    EXPECT_NEAR(captions[0].size, c.textSize, 1e-9);
    // The anchor is 0.75 of the size below the gap, measured from the bars' bottom.
    EXPECT_NEAR(captions[0].anchor.v, bars.bottom - c.gap - 0.75 * c.textSize, 1e-6);
    EXPECT_NEAR(captions[0].anchor.h, bars.left, 1e-6);  // justified left
  }
  TearDownBlocks();
}

TEST_F(StandinTest, CheckDigitAndBarWidthCorrection) {
  Start({host::kBarCodeStandin});
  const double m = 2.70707165;
  ActionParamBlock b = BarBlock("CODE39", "AB12", 1, 10);
  // cdig true must give libzint's rows with a check character (option 1).
  actions->SetBoolean(b, FourCC("cdig"), true);
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, b), kNoErr);
  EXPECT_EQ(Modules(*Top()[0], m), ZintModules(BARCODE_CODE39, "AB12", 1));
  // Proves the check character changes the row, so the line above does test it.
  EXPECT_NE(ZintModules(BARCODE_CODE39, "AB12", 1), ZintModules(BARCODE_CODE39, "AB12"));

  // A correction of 10 % of the module takes 0.1 module off every bar, about its middle.
  ActionParamBlock thin = BarBlock("CODE39", "AB12", 1, 10);
  // A correction of 10 (per cent of a module), switched on by crun 1.
  Real(thin, "corr", 10);
  Int(thin, "crun", 1);
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, thin), kNoErr);
  // Top()[0] is the corrected code and Top()[1] the earlier one. children[1] is the first bar of
  // each.
  const RealRect first = host::doc::artBounds(*Top()[0]->children[1]);
  const RealRect plain = host::doc::artBounds(*Top()[1]->children[1]);
  // Narrower by 0.1 × 2.70707 ≈ 0.2707 points.
  EXPECT_NEAR((plain.right - plain.left) - (first.right - first.left), 0.1 * m, 1e-6);
  // Equal sums of edges mean the same middle, so 0.05 module comes off each side.
  EXPECT_NEAR(plain.left + plain.right, first.left + first.right, 1e-6);
  TearDownBlocks();
}

TEST_F(StandinTest, QrCodeShowsItsDataUnderneathWhenAsked) {
  Start({host::kQrCodeStandin});
  // Half-millimetre cells keep the code narrower than its caption.
  ActionParamBlock b = QrBlock("https://example.com/item/1001", 0.5);
  actions->SetBoolean(b, FourCC("shrt"), true);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, b), kNoErr);
  const Art& g = *Top()[0];
  const auto captions = Captions(*doc, g);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0].text, u"https://example.com/item/1001");
  const RealRect box = host::doc::artBounds(*g.children[0]);
  const RealRect code = BlackBounds(g);
  // The caption lies under the code inside the box, which is wider than the code for this text.
  EXPECT_LT(captions[0].anchor.v, code.bottom);
  // The caption's anchor lies below the code but not below the box.
  EXPECT_GE(captions[0].anchor.v, box.bottom);
  // The caption starts at the box's left, since the text is the wider part.
  EXPECT_NEAR(captions[0].anchor.h, box.left, 1e-6);
  EXPECT_NEAR(box.left + box.right, code.left + code.right, 1e-6);  // centred
  TearDownBlocks();
}

// Japanese data under a code is measured by the font's advances, character by character: a kanji
// is two bytes but one em, a half-width kana a high byte but half an em. The text then sits in the
// middle of the code, and the box is as wide as the wider of the two.
TEST_F(StandinTest, QrCodeCaptionOfJapaneseDataIsCentredByTheFontsAdvances) {
  Start({host::kQrCodeStandin});
  struct Case {
    const char* name;
    const char* data;  // Shift-JIS
    double cellMm;
    std::u16string text;
  } cases[] = {
      {"kanji under a wider code", "\x8E\x52\x93\x63 \x91\xBE\x98\x59", 1, u"山田 太郎"},
      {"kanji wider than the code", "\x8E\x52\x93\x63 \x91\xBE\x98\x59", 0.3, u"山田 太郎"},
      {"half-width kana", "\xB6\xC5 \xC0\xDE", 0.5, u"ｶﾅ ﾀﾞ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActionParamBlock b = QrBlock(c.data, c.cellMm);
    actions->SetBoolean(b, FourCC("shrt"), true);
    ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, b), kNoErr);
    const Art& g = *Top()[0];
    const auto captions = Captions(*doc, g);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].text, c.text);
    // The last text frame of the group is the caption.
    const Art* caption = nullptr;
    for (const Art* a : g.children)
      if (a->type == kTextFrameArt) caption = a;
    // The host's own glyph boxes of the text as it was set.
    const RealRect text = host::doc::artBounds(*caption);
    const RealRect code = BlackBounds(g);
    const RealRect box = host::doc::artBounds(*g.children[0]);
    // Equal sums of left and right edges: text and code share a centre.
    EXPECT_NEAR(text.left + text.right, code.left + code.right, 1e-6);
    // The box spans both, so whichever of text and code is wider sets its width.
    EXPECT_NEAR(box.left, std::min(text.left, code.left), 1e-6);
    EXPECT_NEAR(box.right, std::max(text.right, code.right), 1e-6);
  }
  TearDownBlocks();
}

TEST_F(StandinTest, BehavioursLeaveOutMakeNothingTwoOrFail) {
  Start({host::kQrCodeStandin});
  // kNothing: the play succeeds and draws nothing.
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kNothing);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kNoErr);
  EXPECT_TRUE(Top().empty());
  // kTwo: one play adds two groups.
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kTwo);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kNoErr);
  EXPECT_EQ(Top().size(), 2u);
  // kFail returns the given error code and draws nothing more.
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kFail, kMissingErr);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kMissingErr);
  // kAbsent: the event is unknown, as if the maker were never loaded.
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kAbsent);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kUnknownEventErr);
  EXPECT_EQ(Top().size(), 2u);
  // Records for nothing, two and fail. The absent maker adds none.
  EXPECT_EQ(host::StandinRecords().size(), 3u);  // an absent maker hears nothing
  // Not loaded at all: nobody plays the event.
  EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("CODE39", "1")), kUnknownEventErr);
  TearDownBlocks();
}

TEST_F(StandinTest, ObjectMakerMeasuresFromItsTableAndMakes) {
  Start({host::kObjectMakerStandin});
  // The shape channel's table gives "star" a size of 40 by 20.
  host::SetStandinObjectSize(host::ObjectChannel::kShape, "star", 40, 20);
  ActionParamBlock measure = Block();
  Text(measure, "name", "star");
  Real(measure, "wdth", 0);
  Real(measure, "heit", 0);
  // Mode 0 measures: the maker writes the table's size into wdth and heit.
  Int(measure, "mode", 0);
  ASSERT_EQ(host::Notify(ShapeObjectNotifierType, measure), kNoErr);
  double w = 0, h = 0;
  actions->GetReal(measure, FourCC("wdth"), &w);
  actions->GetReal(measure, FourCC("heit"), &h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 20);
  // The text channel has a table of its own: unknown there, the block stays as sent.
  ActionParamBlock other = Block();
  Text(other, "name", "star");
  Real(other, "wdth", 5);
  Real(other, "heit", 6);
  Int(other, "mode", 0);
  // "star" is not in the text channel's table, so wdth keeps the 5 it was sent.
  ASSERT_EQ(host::Notify(TextObjectNotifierType, other), kNoErr);
  actions->GetReal(other, FourCC("wdth"), &w);
  EXPECT_EQ(w, 5);
  // Measuring adds no art.
  EXPECT_TRUE(Top().empty());

  ActionParamBlock make = Block();
  Text(make, "name", "note");
  Text(make, "data", "Hello");
  Real(make, "wdth", 30);
  Real(make, "heit", 12);
  // Mode 1 makes art: a group with the text frame first and then a box of the asked size at the
  // origin.
  Int(make, "mode", 1);
  ASSERT_EQ(host::Notify(TextObjectNotifierType, make), kNoErr);
  ASSERT_EQ(Top().size(), 1u);
  Art* g = Top()[0];
  ASSERT_EQ(g->children.size(), 2u);
  EXPECT_EQ(g->children[0]->type, kTextFrameArt);
  EXPECT_EQ(g->children[0]->text->thread->story->text(), u"Hello");
  RealRect r = host::doc::artBounds(*g->children[1]);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 0);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.top, 12);

  // kTwo on the shape channel adds two groups: 1 + 2 = 3.
  host::SetStandinBehaviour(host::kObjectMakerStandin, host::StandinBehaviour::kTwo);
  Int(make, "mode", 1);
  ASSERT_EQ(host::Notify(ShapeObjectNotifierType, make), kNoErr);
  EXPECT_EQ(Top().size(), 3u);
  // Shape groups hold only the box.
  EXPECT_EQ(Top()[0]->children.size(), 1u);  // no text on the shape channel
  // Mode 2 on the same block adds nothing; the count stays 3.
  Int(make, "mode", 2);
  ASSERT_EQ(host::Notify(ShapeObjectNotifierType, make), kNoErr);
  EXPECT_EQ(Top().size(), 3u);

  // Five notifications give five records: measure, other, make, the kTwo make and mode 2. A kTwo
  // play still counts once.
  ASSERT_EQ(host::StandinRecords().size(), 5u);
  EXPECT_EQ(host::StandinRecords()[1].request, TextObjectNotifierType);
  // The maker wrote 40 into the block afterwards, but the record keeps the 0 it received.
  EXPECT_EQ(host::StandinRecords()[0].block.Find(FourCC("wdth"))->Real(), 0);  // recorded as received
  TearDownBlocks();
}

TEST_F(StandinTest, ScenarioCommandsSetTheStandins) {
  host::ScenarioContext context{".", ".", {}};
  // RunScenario returns "" when every line is accepted, and error text otherwise.
  EXPECT_EQ(host::RunScenario("standin Barquill_BarCode fail MISS\n"
                              "standin ObjectMaker absent\n"
                              "standin-object text memo 10.5 20\n",
                              context, "s"),
            "");
  // "fail MISS" sets the behaviour to kFail with kMissingErr as its code.
  EXPECT_EQ(host::GetStandinSetting(host::kBarCodeStandin).behaviour, host::StandinBehaviour::kFail);
  EXPECT_EQ(host::GetStandinSetting(host::kBarCodeStandin).code, kMissingErr);
  EXPECT_EQ(host::GetStandinSetting(host::kObjectMakerStandin).behaviour, host::StandinBehaviour::kAbsent);
  // standin-object fills the text channel's table with width 10.5 and height 20.
  ASSERT_TRUE(host::StandinObjectSize(host::ObjectChannel::kText, "memo"));
  EXPECT_EQ(host::StandinObjectSize(host::ObjectChannel::kText, "memo")->width, 10.5);
  // Each of these lines must be refused with error text, not skipped.
  for (const char* bad : {"standin Nobody two", "standin ObjectMaker twice", "standin ObjectMaker two FAIL",
                          "standin-object round x 1 2", "standin-object shape x -1 2"})
    EXPECT_NE(host::RunScenario(bad, context, "s"), "") << bad;
}

}  // namespace
