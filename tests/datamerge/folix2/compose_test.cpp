// The compose command: which objects are targets, the order and records they get, the undo
// step, the undoing of earlier compositions and what the compose requests carry.
#include <gtest/gtest.h>

#include "Folix2Fixture.h"
#include "host/core/Alerts.h"
#include "host/core/Undo.h"

namespace folix2_test {
namespace {

// Five data records; "備考" is empty in the third.
const char kRecords[] = "名前,番号,備考\r\n山田,1,a\r\n佐藤,2,b\r\n鈴木,3\r\n高橋,4,d\r\n田中,5,e\r\n";

class Compose : public Folix2Fixture {
 protected:
  void StartWithRecords() {
    Start();
    PutFile("C:\\data\\records.csv", Sjis(kRecords));
    Import("C:\\data\\records.csv");
    ASSERT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 5);
  }
  std::vector<std::pair<uint32_t, int32_t>> Sent() const {
    std::vector<std::pair<uint32_t, int32_t>> sent;
    for (const auto& r : engine.requests) sent.emplace_back(r.target, r.record);
    return sent;
  }
};

TEST_F(Compose, TargetsFromTheLastFoundEachWithTheNextRecordInOneUndoStep) {
  Art* first = Group(layer->group);
  Frame(first, "[名前]");
  Art* plain = Group(layer->group);  // no script: no target
  Frame(plain, "");
  Art* second = Group(Group(layer->group));  // the script one level down
  Frame(second, "[番号]");
  Art* third = Group(layer->group);
  Frame(third, "[備考]");
  Art* locked = Group(layer->group);
  Frame(locked, "[名前]");
  locked->locked = true;
  auto* hidden = doc->addLayer(1, "hidden");
  hidden->visible = false;
  Frame(Group(hidden->group), "[名前]");
  StartWithRecords();

  win::WindowScript::SelectRow(List(), 1);  // the second record
  ComposeAll();
  const Art* secondTop = second->parent;
  EXPECT_EQ(Sent(), (std::vector<std::pair<uint32_t, int32_t>>{
                        {Low(third), 2}, {Low(secondTop), 3}, {Low(first), 4}}));
  for (const auto& r : engine.requests)
    EXPECT_EQ(r.block.Keys(), (std::vector<ActionKey>{FourCC("fxcr"), FourCC("fxtg"), FourCC("link"),
                                                      FourCC("cset")}));
  EXPECT_TRUE(engine.requests[0].block.Find(FourCC("link"))->Boolean());
  EXPECT_EQ(engine.requests[0].block.Find(FourCC("cset"))->Integer(), 1);

  ASSERT_EQ(host::UndoSteps().size(), 1u);
  EXPECT_EQ(host::UndoSteps()[0].event, "FOLIX2_COMPOSE_INSIDECMD");
  EXPECT_EQ(host::UndoSteps()[0].undoText, Sjis("FOLIX2 の取り消し"));
  EXPECT_EQ(host::UndoSteps()[0].redoText, Sjis("FOLIX2 のやり直し"));
  EXPECT_EQ(Globals()->PendingCommand, 0);
}

TEST_F(Compose, RecordsRunningOutStopTheTargetsAndNoSelectionStartsAtOne) {
  Art* a = Group(layer->group);
  Frame(a, "[名前]");
  Art* b = Group(layer->group);
  Frame(b, "[名前]");
  StartWithRecords();
  ComposeAll();
  EXPECT_EQ(Sent(), (std::vector<std::pair<uint32_t, int32_t>>{{Low(b), 1}, {Low(a), 2}}));

  engine.requests.clear();
  win::WindowScript::SelectRow(List(), 4);  // the last record: the next one is missing
  ComposeAll();
  EXPECT_EQ(Sent(), (std::vector<std::pair<uint32_t, int32_t>>{{Low(b), 5}}));
}

TEST_F(Compose, WhatMakesAGroupATarget) {
  const host::doc::Tag composed{"folix2_group", "string", "true"};
  Art* topComposed = Group(layer->group, {composed});  // a composition at the top: no target
  Frame(topComposed, "[名前]");
  Art* holdsComposed = Group(layer->group);  // holds one a level down: a target
  Group(holdsComposed, {composed});
  Art* emptyTag = Group(layer->group, {{"folix2_group", "string", ""}});  // an empty tag is none
  Frame(emptyTag, "[名前]");
  Art* lockedFrame = Group(layer->group);  // its only script frame is locked
  Frame(lockedFrame, "[名前]")->locked = true;
  Art* oldForm = Group(layer->group);  // a script in the old tag
  Frame(oldForm, "")->tags.push_back({"FXTag", "string", "<!--名前-->"});
  StartWithRecords();
  ComposeAll();
  EXPECT_EQ(Sent(), (std::vector<std::pair<uint32_t, int32_t>>{
                        {Low(oldForm), 1}, {Low(emptyTag), 2}, {Low(holdsComposed), 3}}));
}

TEST_F(Compose, ComposingAgainPutsTheSourceFrameBackFirst) {
  Art* target = Group(layer->group);
  Frame(target, "[番号]");
  Art* composed = Group(target, {{"folix2_group", "string", "true"}});
  Frame(composed, "");                                // composed output
  Frame(composed, "[名前]");                          // a scripted frame without the mark
  Art* source = Frame(composed, "[名前] [備考]");
  source->tags.push_back({"folix2_frame", "string", "true"});
  const uint64_t composedHandle = composed->handle;
  StartWithRecords();

  std::vector<std::string> seen;
  engine.whileComposing = [&](const ComposeRequest&) {
    EXPECT_EQ(doc->art(composedHandle), nullptr);
    for (const Art* child : target->children) {
      std::string script;
      for (const auto& t : child->tags)
        if (t.name == "folix2_script") script = t.value;
      seen.push_back(std::to_string(child->type) + ":" + script);
    }
  };
  ComposeAll();
  ASSERT_EQ(engine.requests.size(), 1u);
  EXPECT_EQ(engine.requests[0].target, Low(target));
  // The copy of the marked source frame stands where the composed group stood.
  EXPECT_EQ(seen, (std::vector<std::string>{"8:[番号]", "8:[名前] [備考]"}));
}

// Only the low 32 bits of a handle reach the engine: a target that shares them with other art
// of the document, or whose low bits are 0, would make the engine compose the wrong art.
TEST_F(Compose, TargetsTheChannelCannotNameAreSkippedWithAnAlert) {
  struct Case {
    const char* what;
    std::vector<uint64_t> handles;  // forced handles of the scripted frames, one group each
    std::size_t composed;
  } cases[] = {
      {"low halves collide", {0x0000007700000100ull, 0x0000009900000100ull}, 0},
      {"low half 0", {0x0000007700000000ull}, 0},
  };
  // Forced handles stay used for the life of the process: each case moves its high halves up
  // until none was taken before, which keeps their low halves and so the case's shape.
  const auto freeHandles = [](std::vector<uint64_t> handles) {
    const auto taken = [&] {
      for (uint64_t h : handles)
        if (host::doc::documents().used(h)) return true;
      return false;
    };
    while (taken())
      for (uint64_t& h : handles) h += uint64_t{1} << 32;
    return handles;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Art* fine = Group(layer->group);
    Frame(fine, "[名前]");
    std::vector<Art*> groups;
    for (uint64_t h : freeHandles(c.handles)) {
      Art* g = doc->create(kGroupArt, h);
      ASSERT_NE(g, nullptr);
      doc->place(g, kPlaceInsideOnBottom, layer->group);
      Frame(g, "[名前]");
    }
    StartWithRecords();
    host::ClearAlerts();
    ComposeAll();
    ASSERT_EQ(engine.requests.size(), 1u);  // only the group the channel can name
    EXPECT_EQ(engine.requests[0].target, Low(fine));
    // The skipped targets used up their records all the same: the order stays as it was.
    EXPECT_EQ(engine.requests[0].record, static_cast<int32_t>(1 + c.handles.size()));
    ASSERT_EQ(host::Alerts().size(), 1u);
    EXPECT_NE(host::Alerts()[0].text.find(std::to_string(c.handles.size()) + " 個の対象"), std::string::npos)
        << host::Alerts()[0].text;
  }
}

TEST_F(Compose, LinkFollowsTheScriptPanelsSetting) {
  Frame(Group(layer->group), "[名前]");
  StartWithRecords();
  const std::string ini = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\Prefs\\FOLIX2Script.ini";
  struct Case {
    const char* file;
    bool link;
  } cases[] = {
      {"' settings\r\nplace_linkimage = 0\r\n", false},
      {"place_linkimage = 1\r\nplace_linkimage = \"0\"\r\n", false},  // the last line counts
      {"other = 3\r\nplace_linkimage = 7\r\n", true},
      {"place_linkimage = no\r\n", false},  // no digits read as 0
  };
  for (const Case& c : cases) {
    PutFile(ini, c.file);
    engine.requests.clear();
    ComposeAll();
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].block.Find(FourCC("link"))->Boolean(), c.link) << c.file;
  }
  // Without the file the last value stays.
  std::filesystem::remove(win::WinScript::HostPath(ini));
  engine.requests.clear();
  ComposeAll();
  EXPECT_FALSE(engine.requests.at(0).block.Find(FourCC("link"))->Boolean());
}

TEST_F(Compose, ComposeItemDoesNothingWithoutRecords) {
  Frame(Group(layer->group), "[名前]");
  Start();
  ComposeAll();
  EXPECT_TRUE(engine.requests.empty());
  EXPECT_TRUE(host::UndoSteps().empty());
}

}  // namespace
}  // namespace folix2_test
