// Record drag and drop: the drop targets the timer collects, and a row dragged from the panel
// onto the artwork, which composes that record into the object under the release point.
#include <gtest/gtest.h>

#include <array>

#include "Folix2Fixture.h"
#include "host/core/DocumentWindows.h"
#include "host/core/Events.h"
#include "host/core/Undo.h"

namespace folix2_test {
namespace {

const char kDropRecords[] = "名前,番号\r\n山田,1\r\n佐藤,2\r\n鈴木,3\r\n高橋,4\r\n";

class Drop : public Folix2Fixture {
 protected:
  void SetUp() override {
    Folix2Fixture::SetUp();
    doc->viewBounds = RealRect{0, 800, 600, 0};
    doc->zoom = 1;
  }

  void StartWithRecords() {
    Start();
    PutFile("C:\\data\\records.csv", Sjis(kDropRecords));
    Import("C:\\data\\records.csv");
    ASSERT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 4);
    host::Tick(12);  // the targets of the document as it is now
    win::WindowScript::ClearDrawLog();
    gdiObjects = win::WindowScript::LiveGdiObjects();
    deviceContexts = win::WindowScript::LiveDeviceContexts();
  }

  Art* ScriptedGroup(Art* parent, RealRect r, const std::string& script = "[名前]") {
    Art* g = Group(parent);
    Box(g, r);
    AreaFrame(g, script, RealRect{r.left + 5, r.top - 5, r.left + 50, r.top - 30});
    return g;
  }

  using Bounds = std::array<double, 4>;  // left, top, right, bottom
  std::vector<Bounds> Targets() const {
    std::vector<Bounds> out;
    for (int32_t i = 0; i < Globals()->drop_target_count; ++i) {
      const DropTarget& t = Globals()->drop_targets[i];
      out.push_back(Bounds{t.left, t.top, t.right, t.bottom});
    }
    return out;
  }
  static std::size_t Plays(const std::string& name) {
    std::size_t n = 0;
    for (const auto& p : host::PlayLog()) n += p.name == name ? 1 : 0;
    return n;
  }
  // The panel keeps its own brush and font; a drag adds nothing that lives on.
  void ExpectNothingLeftOnTheScreen() {
    EXPECT_TRUE(win::WindowScript::InvertedLinesErased());
    EXPECT_EQ(win::WindowScript::LiveGdiObjects(), gdiObjects);
    EXPECT_EQ(win::WindowScript::LiveDeviceContexts(), deviceContexts);
    EXPECT_TRUE(win::WindowScript::GdiFaults().empty());
  }
  std::size_t gdiObjects = 0, deviceContexts = 0;
};

TEST_F(Drop, TheTimerKeepsTheViewTheDrawingWindowAndTheTargetsInOrder) {
  ScriptedGroup(layer->group, RealRect{300, 700, 500, 500});                 // a target group
  AreaFrame(layer->group, "[番号]", RealRect{50, 750, 150, 650});            // a scripted frame
  AreaFrame(layer->group, "", RealRect{0, 100, 10, 90});                     // no script
  AreaFrame(layer->group, "[名前]", RealRect{0, 200, 10, 190})->locked = true;  // locked
  Art* composed = Group(layer->group, {{"folix2_group", "string", "true"}});  // composed at the top
  Box(composed, RealRect{20, 400, 80, 300});
  Art* lockedGroup = ScriptedGroup(layer->group, RealRect{0, 50, 100, 0});
  lockedGroup->locked = true;
  Box(Group(layer->group), RealRect{0, 10, 10, 0});                           // a group without script
  auto* second = doc->addLayer(1, "second");
  AreaFrame(second->group, "[名前]", RealRect{400, 300, 450, 250});
  auto* hidden = doc->addLayer(2, "hidden");
  hidden->visible = false;
  AreaFrame(hidden->group, "[名前]", RealRect{0, 300, 10, 290});
  Start();
  host::Tick(12);

  const RealRect& view = Globals()->view_bounds;
  EXPECT_EQ((Bounds{view.left, view.top, view.right, view.bottom}), (Bounds{0, 800, 600, 0}));
  EXPECT_EQ(Globals()->zoom, 1);
  EXPECT_EQ(Globals()->drawing_window, static_cast<HWND>(host::DrawingWindow(doc->handle())));
  // Scripted frames of every layer first, then the groups; the frame inside the group is none.
  EXPECT_EQ(Targets(), (std::vector<Bounds>{{50, 750, 150, 650}, {400, 300, 450, 250}, {300, 700, 500, 500},
                                             {20, 400, 80, 300}}));

  // Each tick rebuilds the list.
  lockedGroup->locked = false;
  host::Tick(12);
  EXPECT_EQ(Targets().size(), 5u);
}

// The list grows in steps: every frame of a long document is kept, at each tick afresh.
TEST_F(Drop, EveryTargetOfALongDocumentIsKeptAtEveryTick) {
  std::vector<Bounds> want;
  for (int i = 0; i < 37; ++i) {
    const double left = 10 * i;
    AreaFrame(layer->group, "[番号]", RealRect{left, 700, left + 5, 690});
    want.push_back(Bounds{left, 700, left + 5, 690});
  }
  StartWithRecords();
  EXPECT_EQ(Targets(), want);
  host::Tick(12);
  EXPECT_EQ(Targets(), want);
}

TEST_F(Drop, ARowDroppedOnAGroupComposesItsRecordThereAsOneUndoStep) {
  Art* other = ScriptedGroup(layer->group, RealRect{50, 750, 250, 550});
  Art* target = ScriptedGroup(layer->group, RealRect{300, 700, 500, 500});
  StartWithRecords();
  DragTo(List(), 2, {{100, 100}, {250, 400}, {400, 600}});
  ASSERT_EQ(engine.requests.size(), 1u);
  EXPECT_EQ(engine.requests[0].target, Low(target));
  EXPECT_EQ(engine.requests[0].record, 3);
  EXPECT_NE(engine.requests[0].target, Low(other));
  EXPECT_EQ(Plays("FOLIX2_COMPOSE_INSIDECMD"), 1u);
  EXPECT_EQ(host::PlayLog().back().dialogStatus, 3);
  ASSERT_EQ(host::UndoSteps().size(), 1u);
  EXPECT_EQ(host::UndoSteps()[0].undoText, Sjis("FOLIX2 の取り消し"));
  EXPECT_EQ(Globals()->PendingCommand, 0);
  EXPECT_EQ(Globals()->start_record, 3);
  ExpectNothingLeftOnTheScreen();
}

TEST_F(Drop, OfOverlappingTargetsTheScriptedFrameTakesTheDrop) {
  ScriptedGroup(layer->group, RealRect{100, 700, 500, 300});
  Art* frame = AreaFrame(layer->group, "[番号]", RealRect{200, 600, 300, 500});
  StartWithRecords();
  DragTo(List(), 0, {{250, 550}});
  ASSERT_EQ(engine.requests.size(), 1u);
  EXPECT_EQ(engine.requests[0].target, Low(frame));
  EXPECT_EQ(engine.requests[0].record, 1);
  ExpectNothingLeftOnTheScreen();
}

TEST_F(Drop, AComposedGroupAtTheTopIsComposedAgainFromItsSource) {
  Art* composed = Group(layer->group, {{"folix2_group", "string", "true"}});
  Box(composed, RealRect{100, 700, 300, 500});
  AreaFrame(composed, "[名前]", RealRect{110, 690, 200, 650})->tags.push_back({"folix2_frame", "string", "true"});
  const uint64_t composedHandle = composed->handle;
  StartWithRecords();
  DragTo(List(), 1, {{200, 600}});
  ASSERT_EQ(engine.requests.size(), 1u);  // the copy of its source frame stands in its place
  EXPECT_EQ(engine.requests[0].record, 2);
  EXPECT_EQ(doc->art(composedHandle), nullptr);
  ASSERT_EQ(layer->group->children.size(), 1u);
  EXPECT_EQ(engine.requests[0].target, Low(layer->group->children[0]));
  EXPECT_EQ(layer->group->children[0]->type, kTextFrameArt);
}

TEST_F(Drop, NothingIsComposedWithoutATargetUnderTheRelease) {
  ScriptedGroup(layer->group, RealRect{300, 700, 500, 500});
  StartWithRecords();
  struct Case {
    const char* what;
    std::vector<RealPoint> points;
  } cases[] = {
      {"empty artwork", {{400, 600}, {100, 100}}},
      {"never moved", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragTo(List(), 0, c.points);
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(Plays("FOLIX2_COMPOSE_INSIDECMD"), 0u);
    EXPECT_TRUE(host::UndoSteps().empty());
    ExpectNothingLeftOnTheScreen();
  }
}

TEST_F(Drop, SmallMovesNeitherRedrawNorHitTestAgain) {
  Art* target = ScriptedGroup(layer->group, RealRect{300, 700, 500, 500});
  StartWithRecords();
  // Over the right edge, then two pixels further, out of the target: the last hit stands.
  DragTo(List(), 3, {{499, 600}, {501, 602}, {500, 601}});
  std::size_t lines = 0;
  for (const auto& r : win::WindowScript::DrawLog()) lines += r.op == "LineTo" ? 1 : 0;
  EXPECT_EQ(lines, 2u + 8u);  // the band drawn and erased, the outline drawn and erased
  ASSERT_EQ(engine.requests.size(), 1u);
  EXPECT_EQ(engine.requests[0].target, Low(target));
  EXPECT_EQ(engine.requests[0].record, 4);
  ExpectNothingLeftOnTheScreen();
}

TEST_F(Drop, NoZoomOrNoRowFindsNothing) {
  ScriptedGroup(layer->group, RealRect{300, 700, 500, 500});
  StartWithRecords();
  // A drag that starts below the last row.
  NMLISTVIEW n{};
  n.hdr.hwndFrom = List();
  n.hdr.idFrom = 1001;
  n.hdr.code = LVN_BEGINDRAG;
  n.iItem = -1;
  win::WindowScript::SetCursor(10, 10, true);
  SendMessageW(GetParent(List()), WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&n));
  EXPECT_TRUE(win::WindowScript::DrawLog().empty());

  const POINT onTarget = Screen(400, 600);
  doc->zoom = 0;
  host::Tick(12);
  win::WindowScript::Drag(List(), 0, {{static_cast<int>(onTarget.x), static_cast<int>(onTarget.y), true}});
  EXPECT_TRUE(engine.requests.empty());
  ExpectNothingLeftOnTheScreen();
}

}  // namespace
}  // namespace folix2_test
