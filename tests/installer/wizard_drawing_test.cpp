// The wizard's drawing read from the display list: the push button's face in each state, the
// image row and column of each caption kind, the accelerator's underline, the right part of a
// tab caption, the disk icons' places and the progress bar's filled width.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "installer/wizard/Drawing.h"
#include "installer/wizard/ListRows.h"
#include "installer/wizard/MessageBox.h"
#include "installer/wizard/Resources.h"
#include "win/testing/WindowScript.h"

namespace cairnset::testing {
namespace {

using win::DrawRecord;

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The lines of the drawing, four lines closing a rectangle written as one box:
// "box 0,0 118,24 #808080", "line 2,20 10,20 #000000", "invert 0,0 120,26".
std::vector<std::string> Shapes(const std::vector<DrawRecord>& records) {
  std::vector<std::string> out;
  std::vector<const DrawRecord*> lines;
  for (const DrawRecord& r : records)
    if (r.op == "LineTo") lines.push_back(&r);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& a = lines[i]->args;
    if (i + 3 < lines.size()) {
      const auto &b = lines[i + 1]->args, &c = lines[i + 2]->args, &d = lines[i + 3]->args;
      bool box = a[1] == a[3] && b[0] == b[2] && c[1] == c[3] && d[0] == d[2] && d[2] == a[0] && d[3] == a[1] &&
                 lines[i + 3]->penColor == lines[i]->penColor;
      if (box) {
        out.push_back("box " + Point(a[0], a[1]) + " " + Point(b[2], b[3]) + " " + Hex(lines[i]->penColor));
        i += 3;
        continue;
      }
    }
    out.push_back("line " + Point(a[0], a[1]) + " " + Point(a[2], a[3]) + " " + Hex(lines[i]->penColor));
  }
  for (const DrawRecord& r : records)
    if (r.op == "InvertRect") out.push_back("invert " + Point(r.args[0], r.args[1]) + " " + Point(r.args[2], r.args[3]));
  return out;
}

class WizardDrawingTest : public WizardFixture {
 protected:
  void SetUp() override {
    WizardFixture::SetUp();
    Start(English("INSTALLSET1=Set,CI"));
  }

  // A button of the main window with this caption, size and position (0, 0).
  HWND MakeButton(const std::string& caption, int width, int height) {
    HWND b = CreateWindowExA(0, "BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, width, height,
                             main_, reinterpret_cast<HMENU>(static_cast<intptr_t>(4000 + made_++)), nullptr, nullptr);
    EXPECT_NE(b, nullptr);
    return b;
  }

  // What DrawSetupButton draws for the control in that state.
  static std::vector<DrawRecord> Draw(HWND control, UINT state, int style = kMainWindowStyle) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = control;
    item.hDC = GetDC(control);
    GetClientRect(control, &item.rcItem);
    win::WindowScript::ClearDrawLog();
    DrawSetupButton(&item, style);
    ReleaseDC(control, item.hDC);
    return win::WindowScript::DrawLog();
  }

  // What the main window paints for page 3 with these disks and this count.
  std::vector<DrawRecord> PaintProgress() {
    ShowPage(3);
    win::WindowScript::ClearDrawLog();
    PaintSetupWindow(main_);
    return win::WindowScript::DrawLog();
  }

  int made_ = 0;
};

TEST_F(WizardDrawingTest, PushButtonFaceInEachState) {
  // A 120 x 26 button: the shadow box and the highlight box one pixel lower right, a black box
  // inside; the message box's focused button gets a second black box; a pressed one is inverted.
  const std::vector<std::string> face = {"box 0,0 118,24 #808080", "box 1,1 119,25 #ffffff", "box 2,2 117,23 #000000"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = face;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  struct Case {
    const char* name;
    UINT state;
    int style;
    std::vector<std::string> shapes;
  };
  const Case cases[] = {
      {"plain", 0, kMainWindowStyle, face},
      {"focused in the main window", ODS_FOCUS, kMainWindowStyle, face},
      {"focused in a message box", ODS_FOCUS, kMessageBoxStyle, with({"box 3,3 116,22 #000000"})},
      {"pressed", ODS_SELECTED, kMainWindowStyle, with({"invert 0,0 120,26"})},
      {"disabled", ODS_DISABLED, kMainWindowStyle, face},
  };
  HWND button = MakeButton("BGo", 120, 26);
  for (const Case& c : cases) EXPECT_EQ(Shapes(Draw(button, c.state, c.style)), c.shapes) << c.name;
  // Disabled captions are grey and flat; others raised: lit one pixel lower right, then black.
  std::vector<COLORREF> colours;
  for (const DrawRecord& r : Draw(button, ODS_DISABLED))
    if (r.op == "DrawText") colours.push_back(r.textColor);
  EXPECT_EQ(colours, (std::vector<COLORREF>{GetSysColor(COLOR_GRAYTEXT)}));
  std::vector<std::string> raised;
  int h = 0;  // the text font's height: "Go" is h wide
  for (const DrawRecord& r : Draw(button, 0)) {
    if (r.op != "DrawText") continue;
    raised.push_back(Point(r.args[0], r.args[1]) + " " + Hex(r.textColor));
    h = r.logFont.lfHeight < 0 ? -r.logFont.lfHeight : r.logFont.lfHeight;
  }
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1], Point((120 - h) / 2, (26 - h) / 2) + " #000000");  // centred
  EXPECT_EQ(raised[0], Point((120 - h) / 2 + 1, (26 - h) / 2 + 1) + " #ffffff");
}

TEST_F(WizardDrawingTest, ImageRowByKindAndColumnByPressedAgainstChecked) {
  struct Case {
    char kind;
    int row;
  };
  const Case kinds[] = {{'C', 0},  {'R', 16}, {'c', 32},  {'r', 48},  {'D', 64},
                        {'d', 80}, {'N', 96}, {'O', 112}, {'M', 128}};
  for (const Case& k : kinds) {
    for (bool checked : {false, true}) {
      for (bool pressed : {false, true}) {
        HWND control = MakeButton(std::string(1, k.kind) + "Z:", 200, 20);
        ASSERT_TRUE(AddListRow(control, 0, checked, 0, 0));
        std::vector<std::string> blits;
        for (const DrawRecord& r : Draw(control, pressed ? ODS_SELECTED : 0))
          if (r.op == "BitBlt")
            blits.push_back("at " + Point(r.args[0], r.args[1]) + " from " + Point(r.args[4], r.args[5]) + " bitmap " +
                            std::to_string(r.args[7]) + (r.args[6] == static_cast<int>(SRCAND) ? " and" : " or"));
        const std::string from = Point(pressed != checked ? 16 : 0, k.row);
        // Mask first, then the image, 16 x 16 at the left, centred in the height.
        EXPECT_EQ(blits, (std::vector<std::string>{"at 0,2 from " + from + " bitmap 1012 and",
                                                   "at 0,2 from " + from + " bitmap 1002 or"}))
            << k.kind << " checked " << checked << " pressed " << pressed;
      }
    }
  }
}

TEST_F(WizardDrawingTest, LastAmpersandUnderlinesTheCharacterAfterIt) {
  struct Case {
    const char* caption;
    const char* shown;
    int before;  // half-width cells before the marked character
    int cells;   // its width in half-width cells
  };
  const Case cases[] = {
      {"BS&ave", "Save", 1, 1},
      {"B&Save &All", "&Save All", 6, 1},  // only the last "&" marks
      {"B\x92\x86\x8e~(&A)", "\xe4\xb8\xad\xe6\xad\xa2(A)", 5, 1},  // 中止(&A): two double-byte characters before
      {"C&Samples\t10 MB", "Samples", 0, 1},
  };
  for (const Case& c : cases) {
    HWND control = MakeButton(c.caption, 200, 26);
    std::vector<DrawRecord> records = Draw(control, 0);
    const DrawRecord* text = nullptr;
    for (const DrawRecord& r : records)
      if (r.op == "DrawText" && r.textColor == RGB(0, 0, 0) && text == nullptr) text = &r;
    ASSERT_NE(text, nullptr) << c.caption;
    EXPECT_EQ(text->text, c.shown) << c.caption;
    const int height = text->logFont.lfHeight < 0 ? -text->logFont.lfHeight : text->logFont.lfHeight;
    // The black underline: under the character, at the bottom of the text's cell.
    const int x = text->args[0], y = c.caption[0] == 'B' ? text->args[1] : (26 - height) / 2;
    const std::string expected = "line " + Point(x + c.before * height / 2, y + height) + " " +
                                 Point(x + (c.before + c.cells) * height / 2, y + height) + " #000000";
    std::vector<std::string> shapes = Shapes(records);
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), expected), shapes.end()) << c.caption << ": " << expected;
  }
}

TEST_F(WizardDrawingTest, RightPartOfATabCaptionEndsTwentyPixelsFromTheEdge) {
  HWND control = MakeButton("CSamples\t10.0 MB", 300, 19);
  std::vector<std::string> texts;
  int height = 0;
  for (const DrawRecord& r : Draw(control, 0)) {
    if (r.op != "DrawText") continue;
    texts.push_back(r.text + " at " + Point(r.args[0], r.args[1]) + " clip right " + std::to_string(r.args[4]));
    height = r.logFont.lfHeight < 0 ? -r.logFont.lfHeight : r.logFont.lfHeight;
  }
  const int width = 7 * height / 2;  // "10.0 MB"
  EXPECT_EQ(texts, (std::vector<std::string>{"Samples at " + Point(18, (19 - height) / 2) + " clip right 300",
                                             "10.0 MB at " + Point(280 - width, (19 - height) / 2) + " clip right 280"}));
}

TEST_F(WizardDrawingTest, DiskIconsAreSpreadByTheSpacingFormula) {
  SetupState& s = *g_setup;
  const int h = s.lineHeight;
  // Frame A of page 3 less 8 and h: the icons stand on its bottom.
  const int left = 16 + 8, right = ClientWidth() - 17 - 8, bottom = 13 * h - h;
  const int width = right - left;
  struct Case {
    std::vector<int> counts;  // commands per disk
    int current;
  };
  const Case cases[] = {{{5}, 0}, {{5, 3}, 1}, {{2, 0, 4}, 2}, {{1, 1, 1, 1, 1}, 3}, {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0}};
  for (const Case& c : cases) {
    for (int d = 0; d < kTableSize; ++d) s.diskCounts[d] = d < static_cast<int>(c.counts.size()) ? c.counts[d] : 0;
    s.lastDisk = static_cast<int32_t>(c.counts.size()) - 1;
    s.currentDisk = c.current;
    std::vector<int> disks;
    for (int d = 0; d < static_cast<int>(c.counts.size()); ++d)
      if (c.counts[d] > 0) disks.push_back(d);
    const int n = static_cast<int>(disks.size());
    std::vector<std::string> expected, drawn;
    for (int j = 1; j <= n; ++j) {
      int gap = ((width - 16) / n - 32) / 2;
      int x = left + (width - 16) * (j - 1) / n + (gap < 1 ? 0 : gap);
      int icon = disks[static_cast<std::size_t>(j - 1)] == c.current ? kCurrentDiskIcon : kDiskIcon;
      expected.push_back(Point(x, bottom - 32) + " icon " + std::to_string(icon));
    }
    for (const DrawRecord& r : PaintProgress())
      if (r.op == "DrawIcon") drawn.push_back(Point(r.args[0], r.args[1]) + " icon " + std::to_string(r.args[2]));
    EXPECT_EQ(drawn, expected) << n << " disks";
  }
}

TEST_F(WizardDrawingTest, ProgressBarIsFilledOverWidthTimesCounterOverTotal) {
  SetupState& s = *g_setup;
  const int h = s.lineHeight;
  // Frame B of page 3 less 10 and h/2 + 2; the bar is h high at its bottom.
  const int left = 16 + 10, right = ClientWidth() - 17 - 10, bottom = h * 39 / 2 - (h / 2 + 2);
  struct Case {
    int counter, total;
    int filled;  // -1: no fill
  };
  const int width = right - left;
  const Case cases[] = {{0, 10, 0},           {1, 10, width / 10},         {5, 10, width / 2},
                        {10, 10, width},      {3, 7, width * 3 / 7},       {0, 0, -1},
                        {12, 10, width},      {-1, 10, 0}};
  for (const Case& c : cases) {
    s.commandCounter = c.counter;
    s.commandTotal = c.total;
    std::vector<std::string> bars, fills;
    std::vector<DrawRecord> records = PaintProgress();
    for (const std::string& shape : Shapes(records))
      if (shape.rfind("box " + Point(left, bottom - h), 0) == 0) bars.push_back(shape);
    for (const DrawRecord& r : records)
      if (r.op == "FillRect" && r.brushColor == RGB(0, 0, 0))
        fills.push_back(Point(r.args[0], r.args[1]) + " " + Point(r.args[2], r.args[3]));
    EXPECT_EQ(bars, (std::vector<std::string>{"box " + Point(left, bottom - h) + " " + Point(right, bottom) + " #000000"}))
        << c.counter << "/" << c.total;
    std::vector<std::string> expected;
    if (c.filled >= 0) expected.push_back(Point(left, bottom - h) + " " + Point(left + c.filled, bottom));
    EXPECT_EQ(fills, expected) << c.counter << "/" << c.total;
  }
}

}  // namespace
}  // namespace cairnset::testing
