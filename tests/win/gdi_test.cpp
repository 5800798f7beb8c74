// Graphics objects and device contexts as recorded display lists.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
  }
};

TEST_F(GdiTest, ObjectsAndContextsAreCountedUntilReleased) {
  HBRUSH brush = CreateSolidBrush(RGB(191, 191, 191));
  // A negative height asks for character height rather than cell height: 9 points scaled by the
  // reported vertical resolution.
  HFONT font = CreateFontW(-MulDiv(9, GetDeviceCaps(nullptr, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0,
                           0, u"system");
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  EXPECT_EQ(win::WindowScript::LiveGdiObjects(), 3u);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(win::WindowScript::LiveDeviceContexts(), 1u);
  HGDIOBJ oldPen = SelectObject(screen, pen);
  // A fresh context holds the stock black pen, and that returned pen must be selected back before
  // the created pen can be deleted.
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  // A selected object cannot go; the attempt is reported.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(win::WindowScript::GdiFaults().size(), 1u);
  SelectObject(screen, oldPen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // A second release of the same context finds nothing and returns 0.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
  // The font is already gone, so the second delete fails.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(win::WindowScript::LiveGdiObjects(), 0u);
  EXPECT_EQ(win::WindowScript::LiveDeviceContexts(), 0u);
}

TEST_F(GdiTest, DrawingIsRecordedWithWhatWasInEffect) {
  HDC dc = GetDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  SelectObject(dc, pen);
  // `SetROP2` returns the previous mode, and a new context starts in copy-pen mode.
  EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
  MoveToEx(dc, 10, 10, nullptr);
  LineTo(dc, 50, 60);
  // The log holds the `MoveToEx` and the `LineTo`; the line's arguments begin with the current
  // position it started from.
  ASSERT_EQ(win::WindowScript::DrawLog().size(), 2u);
  const win::DrawRecord& line = win::WindowScript::DrawLog()[1];
  EXPECT_EQ(line.op, "LineTo");
  EXPECT_EQ(line.args, (std::vector<int>{10, 10, 50, 60}));
  EXPECT_EQ(line.pen, pen);
  EXPECT_EQ(line.rop2, R2_NOT);
  EXPECT_FALSE(win::WindowScript::InvertedLinesErased());
  // Drawn again, backwards, the inverted line is gone.
  MoveToEx(dc, 50, 60, nullptr);
  LineTo(dc, 10, 10);
  // The same line drawn again under `R2_NOT`, in reverse, cancels the first.
  EXPECT_TRUE(win::WindowScript::InvertedLinesErased());
  SetROP2(dc, R2_COPYPEN);
  LineTo(dc, 0, 0);  // copy-pen lines do not count
  EXPECT_TRUE(win::WindowScript::InvertedLinesErased());
  ReleaseDC(nullptr, dc);
  DeleteObject(pen);
}

TEST_F(GdiTest, TextExtentsFollowTheFontHeightAndCharacterSet) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"MS Gothic");
  SelectObject(dc, font);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "ab\x83\x65", 4, &size));
  // With height 12, the expected widths give 6 to each half-width character and 12 to a full-width
  // one; the four bytes count as three characters.
  EXPECT_EQ(size.cx, 6 + 6 + 12);
  EXPECT_EQ(size.cy, 12);
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"a\u30C6\uFF71", 3, &size));
  EXPECT_EQ(size.cx, 6 + 12 + 6);
  // The stock font goes back in first, since deleting a selected object fails as the pen's did.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
}

TEST_F(GdiTest, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int n, num, den, expected;
  } cases[] = {{9, 96, 72, 12}, {-9, 96, 72, -12}, {1, 1, 2, 1},  {-1, 1, 2, -1},
               {5, 1, -2, -3},  {7, 1, 3, 2},      {1, 1, 0, -1}, {0x40000000, 4, 1, -1}};
  // Worked cases: 9*96/72 is exactly 12; 1/2 is 0.5, which rounds to 1 and -1; 5/-2 is -2.5, which
  // rounds to -3; 7/3 is 2.33, which rounds to 2. The last two expect -1, for a zero divisor and
  // for 0x40000000*4 past int range.
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.expected) << c.n << "*" << c.num << "/" << c.den;
}

}  // namespace
