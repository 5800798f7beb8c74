// The stand-ins for the outside plug-ins, loaded from <build>/standin-plugins and driven the way
// the engine drives them: events played with parameter blocks, notifications on the object
// channels.
#include <gtest/gtest.h>

#include <cmath>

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

constexpr double kMm = 2.834646;

class StandinTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    doc = host::doc::documents().newDocument();
    doc->addLayer(0, "Layer 1");
    actions = Acquire<ActionManagerSuite>(kAIActionManagerSuite, 5);
  }
  void TearDown() override {
    host::ReleaseSuite(kAIActionManagerSuite, 5);
    HostFixture::TearDown();
  }

  void Start(std::initializer_list<const char*> names) {
    for (const char* n : names) LoadStandinPlugin(n);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
  }

  ActionParamBlock Block() {
    ActionParamBlock b = nullptr;
    EXPECT_EQ(actions->NewParamBlock(&b), kNoErr);
    blocks.push_back(b);
    return b;
  }
  void Real(ActionParamBlock b, const char* k, double v) { actions->SetReal(b, FourCC(k[0], k[1], k[2], k[3]), v); }
  void Int(ActionParamBlock b, const char* k, int32_t v) { actions->SetInteger(b, FourCC(k[0], k[1], k[2], k[3]), v); }
  void Text(ActionParamBlock b, const char* k, const char* v) {
    actions->SetString(b, FourCC(k[0], k[1], k[2], k[3]), v);
  }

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
    actions->SetBoolean(b, FourCC("shrt"), false);
    Real(b, "size", cellMm * kMm);
    Text(b, "data", data);
    Text(b, "item", "");
    return b;
  }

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

  std::vector<Art*> Top() { return doc->layers[0]->group->children; }

  void TearDownBlocks() {
    for (ActionParamBlock b : blocks) actions->DeleteParamBlock(b);
    blocks.clear();
  }

  host::doc::Document* doc = nullptr;
  const ActionManagerSuite* actions = nullptr;
  std::vector<ActionParamBlock> blocks;
};

bool Unpainted(const Art* a) { return a->type == kPathArt && !a->style->fillPaint && !a->style->strokePaint; }
bool Black(const Art* a) {
  const FxColor& c = a->style->fill.color;
  return a->type == kPathArt && a->closed && a->style->fillPaint && !a->style->strokePaint && c.kind == kFourColor &&
         c.cyan == 0 && c.magenta == 0 && c.yellow == 0 && c.black == 1;
}

TEST_F(StandinTest, QrCodeIsARealSymbolOfBlackRuns) {
  Start({host::kQrCodeStandin});
  ActionParamBlock b = QrBlock("ABC");
  Real(b, "plcx", 100);
  Real(b, "plcy", 50);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, b), kNoErr);
  ASSERT_EQ(Top().size(), 1u);
  Art* g = Top()[0];
  ASSERT_EQ(g->type, kGroupArt);
  ASSERT_GT(g->children.size(), 20u);
  EXPECT_TRUE(Unpainted(g->children[0]));
  for (size_t i = 1; i < g->children.size(); ++i) EXPECT_TRUE(Black(g->children[i])) << i;
  RealRect r = host::doc::artBounds(*g);
  EXPECT_NEAR(r.left, 100, 1e-9);
  EXPECT_NEAR(r.bottom, 50, 1e-9);
  EXPECT_NEAR(r.right - r.left, 59.527566, 1e-6);  // 21 modules of 1 mm
  EXPECT_NEAR(r.top - r.bottom, 59.527566, 1e-6);
  // The finder pattern's top row is one run of seven modules at the top-left.
  const Art* firstRun = g->children[1];
  RealRect f = host::doc::artBounds(*firstRun);
  EXPECT_NEAR(f.right - f.left, 7 * kMm, 1e-6);
  EXPECT_NEAR(f.top, r.top, 1e-9);

  ASSERT_EQ(host::StandinRecords().size(), 1u);
  const auto& rec = host::StandinRecords()[0];
  EXPECT_EQ(rec.dialogStatus, kActionDialogOff);
  EXPECT_EQ(host::KeyName(rec.block.entries.front().key), "plcx");
  EXPECT_EQ(rec.block.Find(FourCC("data"))->String(), "ABC");
  TearDownBlocks();
}

TEST_F(StandinTest, QrCodeKanjiModeReadsShiftJis) {
  Start({host::kQrCodeStandin});
  // 漢字 four times in CP932: eight kanji fit version 1 at level M in kanji mode (13 bits each),
  // not in byte mode (16 bytes over 14).
  const char kanji[] = "\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a";
  ActionParamBlock k = QrBlock(kanji);
  Int(k, "enmd", 4);
  ActionParamBlock bytes = QrBlock(kanji);
  Int(bytes, "enmd", 3);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, k), kNoErr);
  ASSERT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, bytes), kNoErr);
  ASSERT_EQ(Top().size(), 2u);
  double kanjiSide = host::doc::artBounds(*Top()[1]).right, byteSide = host::doc::artBounds(*Top()[0]).right;
  EXPECT_NEAR(kanjiSide, 21 * kMm, 1e-6);
  EXPECT_GT(byteSide, kanjiSide);
  TearDownBlocks();
}

TEST_F(StandinTest, MakersRefuseWithoutDialogsOffOrData) {
  Start({host::kQrCodeStandin, host::kBarCodeStandin});
  for (const char* event : {host::kQrCodeStandin, host::kBarCodeStandin}) {
    ActionParamBlock ok = event == host::kQrCodeStandin ? QrBlock("1") : BarBlock("CODE39", "1");
    EXPECT_EQ(host::PlayEvent(event, 1, ok), kCanceledErr) << event;
    ActionParamBlock none = Block();
    Text(none, "type", "CODE39");
    EXPECT_EQ(host::PlayEvent(event, kActionDialogOff, none), kBadParameterErr) << event;
    EXPECT_EQ(host::PlayEvent(event, kActionDialogOff, nullptr), kBadParameterErr) << event;
  }
  EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("AZTEC", "1")), kBadParameterErr);
  EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("JAN_LONG", "ABC")), kBadParameterErr);
  ActionParamBlock tooLong = QrBlock(std::string(8000, 'x').c_str());  // past version 40
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, tooLong), kBadParameterErr);
  EXPECT_TRUE(Top().empty());
  EXPECT_EQ(host::StandinRecords().size(), 9u);  // each recorded what it was sent
  TearDownBlocks();
}

TEST_F(StandinTest, BarcodeModulesAndHeight) {
  Start({host::kBarCodeStandin});
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("JAN_LONG", "490123456789")), kNoErr);
  ASSERT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("JAN_LONG", "490123456789", 2, 5)),
            kNoErr);
  ASSERT_EQ(Top().size(), 2u);
  Art* normal = Top()[1];
  Art* big = Top()[0];
  EXPECT_TRUE(Unpainted(normal->children[0]));
  EXPECT_EQ(normal->children.size(), 1u + 30u);  // EAN-13 has 30 bars
  for (size_t i = 1; i < normal->children.size(); ++i) EXPECT_TRUE(Black(normal->children[i]));
  RealRect n = host::doc::artBounds(*normal), b = host::doc::artBounds(*big);
  EXPECT_NEAR(n.right - n.left, 95 * 0.9354279, 1e-3);  // 95 modules, no quiet zone
  EXPECT_NEAR(n.top - n.bottom, 10 * kMm, 1e-3);         // 10 mm when trnc is 0
  EXPECT_NEAR(b.right - b.left, 2 * 95 * 0.9354279, 1e-3);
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
    size_t before = Top().size();
    EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock(c.type, c.data)), kNoErr) << c.type;
    ASSERT_EQ(Top().size(), before + 1) << c.type;
    EXPECT_GT(Top()[0]->children.size(), 2u) << c.type;
  }
  TearDownBlocks();
}

TEST_F(StandinTest, BehavioursLeaveOutMakeNothingTwoOrFail) {
  Start({host::kQrCodeStandin});
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kNothing);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kNoErr);
  EXPECT_TRUE(Top().empty());
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kTwo);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kNoErr);
  EXPECT_EQ(Top().size(), 2u);
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kFail, kMissingErr);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kMissingErr);
  host::SetStandinBehaviour(host::kQrCodeStandin, host::StandinBehaviour::kAbsent);
  EXPECT_EQ(host::PlayEvent(host::kQrCodeStandin, kActionDialogOff, QrBlock("A")), kUnknownEventErr);
  EXPECT_EQ(Top().size(), 2u);
  EXPECT_EQ(host::StandinRecords().size(), 3u);  // an absent maker hears nothing
  // Not loaded at all: nobody plays the event.
  EXPECT_EQ(host::PlayEvent(host::kBarCodeStandin, kActionDialogOff, BarBlock("CODE39", "1")), kUnknownEventErr);
  TearDownBlocks();
}

TEST_F(StandinTest, ObjectMakerMeasuresFromItsTableAndMakes) {
  Start({host::kObjectMakerStandin});
  host::SetStandinObjectSize(host::ObjectChannel::kShape, "star", 40, 20);
  ActionParamBlock measure = Block();
  Text(measure, "name", "star");
  Real(measure, "wdth", 0);
  Real(measure, "heit", 0);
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
  ASSERT_EQ(host::Notify(TextObjectNotifierType, other), kNoErr);
  actions->GetReal(other, FourCC("wdth"), &w);
  EXPECT_EQ(w, 5);
  EXPECT_TRUE(Top().empty());

  ActionParamBlock make = Block();
  Text(make, "name", "note");
  Text(make, "data", "Hello");
  Real(make, "wdth", 30);
  Real(make, "heit", 12);
  Int(make, "mode", 1);
  ASSERT_EQ(host::Notify(TextObjectNotifierType, make), kNoErr);
  ASSERT_EQ(Top().size(), 1u);
  Art* g = Top()[0];
  ASSERT_EQ(g->children.size(), 2u);
  EXPECT_EQ(g->children[0]->type, kTextFrameArt);
  EXPECT_EQ(g->children[0]->text.thread->story->text(), u"Hello");
  RealRect r = host::doc::artBounds(*g->children[1]);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 0);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.top, 12);

  host::SetStandinBehaviour(host::kObjectMakerStandin, host::StandinBehaviour::kTwo);
  Int(make, "mode", 1);
  ASSERT_EQ(host::Notify(ShapeObjectNotifierType, make), kNoErr);
  EXPECT_EQ(Top().size(), 3u);
  EXPECT_EQ(Top()[0]->children.size(), 1u);  // no text on the shape channel
  Int(make, "mode", 2);
  ASSERT_EQ(host::Notify(ShapeObjectNotifierType, make), kNoErr);
  EXPECT_EQ(Top().size(), 3u);

  ASSERT_EQ(host::StandinRecords().size(), 5u);
  EXPECT_EQ(host::StandinRecords()[1].request, TextObjectNotifierType);
  EXPECT_EQ(host::StandinRecords()[0].block.Find(FourCC("wdth"))->Real(), 0);  // recorded as received
  TearDownBlocks();
}

TEST_F(StandinTest, ScenarioCommandsSetTheStandins) {
  host::ScenarioContext context{".", ".", {}};
  EXPECT_EQ(host::RunScenario("standin Barquill_BarCode fail MISS\n"
                              "standin ObjectMaker absent\n"
                              "standin-object text memo 10.5 20\n",
                              context, "s"),
            "");
  EXPECT_EQ(host::GetStandinSetting(host::kBarCodeStandin).behaviour, host::StandinBehaviour::kFail);
  EXPECT_EQ(host::GetStandinSetting(host::kBarCodeStandin).code, kMissingErr);
  EXPECT_EQ(host::GetStandinSetting(host::kObjectMakerStandin).behaviour, host::StandinBehaviour::kAbsent);
  ASSERT_TRUE(host::StandinObjectSize(host::ObjectChannel::kText, "memo"));
  EXPECT_EQ(host::StandinObjectSize(host::ObjectChannel::kText, "memo")->width, 10.5);
  for (const char* bad : {"standin Nobody two", "standin ObjectMaker twice", "standin ObjectMaker two FAIL",
                          "standin-object round x 1 2", "standin-object shape x -1 2"})
    EXPECT_NE(host::RunScenario(bad, context, "s"), "") << bad;
}

}  // namespace
