// The shared pieces of a record drag: the conversions between artwork and window points, the
// search for the window that shows the artwork, and the hit test with its outline.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "datamerge/common/RecordDrag.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

using datamerge::DragView;
using datamerge::WindowOffsets;

class RecordDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = DefWindowProcW;
    c.lpszClassName = u"Plain";
    ASSERT_NE(RegisterClassExW(&c), 0);
  }
  // Without a frame, so that the points below are the window's and its client area's alike.
  static HWND Top(const char16_t* title, int x, int y, int w, int h, bool visible = true) {
    return CreateWindowExW(0, u"Plain", title, WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h, nullptr, nullptr,
                           nullptr, nullptr);
  }
  static HWND Child(HWND parent, int x, int y, int w, int h, bool visible = true) {
    return CreateWindowExW(0, u"Plain", u"", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, w, h, parent, nullptr,
                           nullptr, nullptr);
  }
};

TEST_F(RecordDragTest, ArtworkAndWindowPointsFromTheRightAndBottom) {
  HWND top = Top(u"doc @ 100%", 0, 0, 700, 900);
  const DragView view{RealRect{0, 800, 600, 0}, 1, Child(top, 10, 10, 620, 830)};
  WindowOffsets offsets{};
  ASSERT_TRUE(datamerge::ComputeWindowOffsets(view, &offsets));
  EXPECT_EQ(offsets.x, 20);
  EXPECT_EQ(offsets.y, 30);
  const RealPoint art = datamerge::WindowToArtPoint(view, offsets, POINT{120, 130});
  EXPECT_DOUBLE_EQ(art.h, 100);
  EXPECT_DOUBLE_EQ(art.v, 700);
  const POINT back = datamerge::ArtToWindowPoint(view, offsets, RealPoint{100, 700});
  EXPECT_EQ(back.x, 120);
  EXPECT_EQ(back.y, 130);

  // At 200 % the same client area shows less artwork; the offsets hold what is left over.
  const DragView zoomed{RealRect{100, 500, 400, 200}, 2, view.drawing};
  ASSERT_TRUE(datamerge::ComputeWindowOffsets(zoomed, &offsets));
  EXPECT_EQ(offsets.x, 20);
  EXPECT_EQ(offsets.y, 230);
  const RealPoint z = datamerge::WindowToArtPoint(zoomed, offsets, POINT{220, 430});
  EXPECT_DOUBLE_EQ(z.h, 200);
  EXPECT_DOUBLE_EQ(z.v, 400);
}

TEST_F(RecordDragTest, NoWindowOrNoZoomConvertsNothingAndHitsNothing) {
  HWND drawing = Child(Top(u"doc @ 100%", 0, 0, 700, 900), 0, 0, 620, 830);
  const DropTarget everywhere{-1e6, 1e6, 1e6, -1e6};
  struct Case {
    const char* what;
    DragView view;
  } cases[] = {
      {"zoom 0", {RealRect{0, 800, 600, 0}, 0, drawing}},
      {"negative zoom", {RealRect{0, 800, 600, 0}, -1, drawing}},
      {"no window", {RealRect{0, 800, 600, 0}, 1, nullptr}},
  };
  HDC dc = GetDC(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowOffsets offsets{};
    EXPECT_FALSE(datamerge::ComputeWindowOffsets(c.view, &offsets));
    datamerge::RecordDrag drag(c.view, &everywhere, 1);
    EXPECT_EQ(drag.HitTest(dc, POINT{100, 100}), -1);
  }
  ReleaseDC(nullptr, dc);
  EXPECT_TRUE(win::WindowScript::DrawLog().empty());
}

TEST_F(RecordDragTest, TheDrawingWindowIsTheSmallestVisibleWindowUnderTheDocumentsThirdPoint) {
  Top(u"other.ai @ 50%", 0, 0, 900, 600);  // a document window further down
  HWND doc = Top(u"sample.ai @ 100% (CMYK/Preview)", 30, 60, 900, 600);
  Top(u"Layers", 0, 0, 2000, 2000);  // on top, but no document window
  EXPECT_EQ(datamerge::FindDocumentTopWindow(), doc);
  // The one-third point of the document window is (330, 260) on the screen.
  HWND hidden = Child(doc, 0, 0, 900, 600, false);
  Child(hidden, 250, 150, 100, 100);  // under the point, inside a hidden window
  HWND small = Child(doc, 290, 190, 400, 400);
  HWND area = Child(doc, 10, 10, 880, 580);
  Child(doc, 0, 0, 50, 50);  // elsewhere
  HWND drawing = Child(area, 200, 100, 300, 300);
  Child(area, 290, 190, 10, 10);  // its corner is the point: not strictly inside
  std::vector<HWND> list;
  datamerge::CollectWindowsUnderPoint(doc, POINT{330, 260}, list);
  EXPECT_EQ(list, (std::vector<HWND>{doc, area, small, drawing}));  // largest first
  EXPECT_EQ(datamerge::FindDrawingWindowAtPoint(), drawing);
}

TEST_F(RecordDragTest, TheWindowListKeepsTheLargest32) {
  std::vector<HWND> chain{Top(u"deep.ai @ 100%", 0, 0, 400, 400)};
  for (int i = 1; i < 40; ++i) chain.push_back(Child(chain.back(), 1, 1, 398 - 2 * i, 398 - 2 * i));
  std::vector<HWND> list;
  datamerge::CollectWindowsUnderPoint(chain[0], POINT{133, 133}, list);
  EXPECT_EQ(list, std::vector<HWND>(chain.begin(), chain.begin() + 32));
}

TEST_F(RecordDragTest, NoDocumentWindowNoDrawingWindow) {
  Top(u"Layers", 0, 0, 200, 200);
  EXPECT_EQ(datamerge::FindDocumentTopWindow(), nullptr);
  EXPECT_EQ(datamerge::FindDrawingWindowAtPoint(), nullptr);
}

TEST_F(RecordDragTest, TheFirstTargetUnderTheCursorIsOutlinedOnTheScreen) {
  HWND top = Top(u"doc @ 100%", 100, 50, 700, 900);
  const DragView view{RealRect{0, 800, 600, 0}, 1, Child(top, 0, 0, 620, 830)};
  const DropTarget targets[] = {
      {50, 750, 150, 650},  // overlaps the next one; first in the list wins
      {0, 800, 300, 500},
  };
  datamerge::RecordDrag drag(view, targets, 2);
  HDC dc = GetDC(nullptr);
  SetROP2(dc, R2_NOT);
  // The client point (120, 130), the artwork point (100, 700), is (220, 180) on the screen.
  EXPECT_EQ(drag.HitTest(dc, POINT{220, 180}), 0);
  EXPECT_EQ(drag.highlight().left, 100 + 70);
  EXPECT_EQ(drag.highlight().top, 50 + 80);
  EXPECT_EQ(drag.highlight().right, 100 + 170);
  EXPECT_EQ(drag.highlight().bottom, 50 + 180);
  EXPECT_EQ(drag.HitTest(dc, POINT{370, 180}), 1);   // (250, 700): only the second
  EXPECT_EQ(drag.HitTest(dc, POINT{370, 580}), -1);  // (250, 300): none
  EXPECT_EQ(drag.highlight().left, drag.highlight().right);
  ReleaseDC(nullptr, dc);
  // Each outline was drawn once and erased once.
  EXPECT_TRUE(win::WindowScript::InvertedLinesErased());
}

}  // namespace
