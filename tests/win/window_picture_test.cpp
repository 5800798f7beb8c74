// Windows drawn as pictures: what a window keeps of its own drawing, the built-in controls
// drawn plainly (a golden SVG), and pictures of resources and device-independent bitmaps.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <win/Resources.h>

#include <cstring>
#include <string>
#include <vector>

#include "GoldenFile.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowPicture.h"
#include "win/testing/WindowScript.h"
#include "win/testing/WizardScript.h"

namespace {

// A 4 x 2 bitmap (two white-framed cells) and a 2 x 2 icon with a clear corner.
const win::ResourceRegistration registration{win::ModuleResources{
    std::nullopt, {}, {}, {win::ImageResource{7, 4, 2, {"#.x.", "..#."}}}, {win::ImageResource{8, 2, 2, {"# ", "rb"}}}}};

LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(window, &paint);
  return 0;
}

class WindowPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = PaintProc;
    c.lpszClassName = reinterpret_cast<LPCWSTR>(u"PICTURETEST");
    RegisterClassExW(&c);
  }

  static HWND Top(int width, int height) {
    return CreateWindowExW(0, reinterpret_cast<LPCWSTR>(u"PICTURETEST"), reinterpret_cast<LPCWSTR>(u"Pictures"),
                           WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
  }

  static HWND Child(HWND parent, const char16_t* cls, const char16_t* text, DWORD style, int x, int y, int w, int h,
                    int id) {
    return CreateWindowExW(0, reinterpret_cast<LPCWSTR>(cls), reinterpret_cast<LPCWSTR>(text),
                           WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }

  static std::vector<std::string> Ops(HWND window) {
    std::vector<std::string> ops;
    for (const win::DrawRecord& r : win::WindowScript::WindowDrawing(window)) ops.push_back(r.op);
    return ops;
  }

  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(WindowPictureTest, AWindowShowsItsDrawingSinceItWasLastPaintedWhole) {
  HWND w = Top(100, 50);
  HDC dc = GetDC(w);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 5, 5);
  ReleaseDC(w, dc);
  EXPECT_EQ(Ops(w), (std::vector<std::string>{"MoveToEx", "LineTo"}));
  // Painting starts it anew; later drawing adds to it; emptying the log keeps it.
  UpdateWindow(w);
  SendMessageW(w, WM_PAINT, 0, 0);
  dc = GetDC(w);
  RECT part{0, 0, 50, 50};
  FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  win::WindowScript::ClearDrawLog();
  EXPECT_EQ(Ops(w), (std::vector<std::string>{"FillRect", "FillRect"}));
  // A fill of the whole client area hides everything before it.
  RECT all{-1, -1, 100, 50};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  ReleaseDC(w, dc);
  EXPECT_EQ(Ops(w), (std::vector<std::string>{"FillRect"}));
  DestroyWindow(w);
  EXPECT_TRUE(Ops(w).empty());
  EXPECT_EQ(win::WindowPicture::Svg(w), "");
}

TEST_F(WindowPictureTest, BuiltInControlsAreDrawnPlainly) {
  HWND top = Top(420, 300);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                           reinterpret_cast<LPCWSTR>(u"MS UI Gothic"));
  std::vector<HWND> controls = {
      Child(top, u"STATIC", u"Name of the file, wrapped at the edge", 0, 10, 10, 150, 30, 1),
      Child(top, u"EDIT", u"records.csv", WS_BORDER | ES_AUTOHSCROLL, 170, 10, 140, 22, 2),
      Child(top, u"BUTTON", u"&OK", BS_DEFPUSHBUTTON, 320, 10, 90, 24, 3),
      Child(top, u"BUTTON", u"Options", BS_GROUPBOX, 10, 45, 200, 80, 4),
      Child(top, u"BUTTON", u"&Header line", BS_AUTOCHECKBOX, 20, 65, 180, 20, 5),
      Child(top, u"BUTTON", u"Shift-JIS", BS_AUTORADIOBUTTON | WS_GROUP, 20, 85, 90, 20, 6),
      Child(top, u"BUTTON", u"UTF-8", BS_AUTORADIOBUTTON, 110, 85, 90, 20, 7),
      Child(top, u"COMBOBOX", u"", CBS_DROPDOWNLIST, 220, 50, 190, 120, 8),
      Child(top, u"SysListView32", u"", WS_BORDER | WS_VSCROLL | LVS_REPORT, 10, 135, 400, 90, 9),
      Child(top, u"EDIT", u"line one\r\nline two, long enough to wrap in the box", ES_MULTILINE | WS_BORDER | WS_VSCROLL,
            10, 235, 300, 55, 10),
      Child(top, u"BUTTON", u"Cancel", WS_DISABLED, 320, 260, 90, 24, 11),
  };
  for (HWND c : controls) {
    ASSERT_NE(c, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  win::WindowScript::Click(controls[4]);
  win::WindowScript::Click(controls[6]);
  SendMessageW(controls[7], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Comma"));
  SendMessageW(controls[7], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Tab"));
  win::WindowScript::Select(controls[7], 1);
  HWND list = controls[8];
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  const char16_t* titles[] = {u"No.", u"Name", u"Price"};
  const int formats[] = {LVCFMT_CENTER, LVCFMT_LEFT, LVCFMT_RIGHT};
  for (int c = 0; c < 3; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = formats[c];
    column.cx = c == 1 ? 200 : 80;
    column.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(titles[c]));
    column.iSubItem = c;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  // Eight rows, of which four fit under the header and one more shows in part.
  for (int row = 0; row < 8; ++row) {
    std::u16string number = u"1", name = u"りんご", price = u"100";
    number[0] = static_cast<char16_t>(u'1' + row);
    name += number;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(number.c_str()));
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (int sub = 1; sub < 3; ++sub) {
      item.iSubItem = sub;
      item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>((sub == 1 ? name : price).c_str()));
      SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  win::WindowScript::SelectRow(list, 1);
  const std::string svg = win::WindowPicture::Svg(top);
  folix_testing::ExpectGoldenFile(std::string(FOLIX_TEST_DATA_DIR) + "/pictures/controls.svg", svg);
  EXPECT_EQ(Count(svg, ">りんご"), 5u);        // the rows that show, the fifth in part
  EXPECT_EQ(Count(svg, ">りんご2</text>"), 1u);  // selected: white on the highlight
  EXPECT_NE(svg.find("fill=\"#ffffff\" xml:space=\"preserve\" clip-path=\"url(#t"), std::string::npos);
  DeleteObject(font);
}

// A top-level window is drawn by its client area, without its caption and frame; a child's
// frame and bars lie around its own client area, where its painting goes.
TEST_F(WindowPictureTest, AWindowIsDrawnByItsClientAreaInsideItsFrame) {
  HWND top = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(u"PICTURETEST"), reinterpret_cast<LPCWSTR>(u"Framed"),
                             WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child = Child(top, u"PICTURETEST", u"", WS_BORDER | WS_VSCROLL, 10, 10, 60, 40, 1);
  win::WizardScript::PaintPending();
  const std::string svg = win::WindowPicture::Svg(top);
  EXPECT_EQ(svg.substr(0, svg.find('>') + 1),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"194\" height=\"75\" viewBox=\"0 0 194 75\" "
            "shape-rendering=\"crispEdges\">");
  // The child's painting (a black 10 x 10 square at its client origin) lies inside its border,
  // beside its scroll bar.
  const std::size_t group = svg.find("class=\"PICTURETEST\" data-id=\"1\"");
  ASSERT_NE(group, std::string::npos) << svg;
  const std::size_t client = svg.find("<g transform=\"translate(1 1)\">", group);
  ASSERT_NE(client, std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#000000\"/>", client), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"43\" y=\"1\" width=\"16\" height=\"38\" fill=\"#e0e0e0\"/>", group), std::string::npos)
      << "the bar between the border and the client area";
  RECT area{};
  GetClientRect(child, &area);
  EXPECT_EQ((std::vector<LONG>{area.right, area.bottom}), (std::vector<LONG>{42, 38}));
}

// A report list draws each column at its own width from its place in the sideways scroll; when
// the columns are wider than the list a horizontal bar shows under them, taking its height from
// the client area, and its thumb follows the scroll.
TEST_F(WindowPictureTest, ListColumnsKeepTheirWidthsAndAWiderSetBringsAHorizontalBar) {
  HWND top = Top(300, 200);
  HWND list = Child(top, u"SysListView32", u"", WS_BORDER | WS_VSCROLL | LVS_REPORT, 0, 0, 200, 100, 1);
  const int widths[] = {50, 400, 400};
  for (int c = 0; c < 3; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = c == 0 ? 10 : widths[c];
    column.iSubItem = c;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(50, 0));
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(u"1"));
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  auto header = [](int x, int width) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(width) +
           "\" height=\"20\" fill=\"#c0c0c0\"/>";
  };
  const std::string track = "<rect x=\"1\" y=\"83\" width=\"198\" height=\"16\" fill=\"#e0e0e0\"/>";
  std::string svg = win::WindowPicture::Svg(top);
  EXPECT_NE(svg.find(header(0, 50)), std::string::npos) << svg;
  EXPECT_NE(svg.find(header(50, 400)), std::string::npos);
  EXPECT_NE(svg.find(header(450, 400)), std::string::npos);
  EXPECT_NE(svg.find(track), std::string::npos) << "the horizontal bar along the bottom, inside the border";
  RECT area{};
  GetClientRect(list, &area);
  EXPECT_EQ((std::vector<LONG>{area.right, area.bottom}), (std::vector<LONG>{198, 82}));
  // The thumb is as long as the list is of the columns (198 of 850) and moves with the scroll.
  const std::string thumbAtStart = "<rect x=\"17\" y=\"83\" width=\"38\" height=\"16\" fill=\"#c0c0c0\"/>";
  EXPECT_NE(svg.find(thumbAtStart), std::string::npos);
  SendMessageW(list, LVM_SCROLL, 652, 0);
  svg = win::WindowPicture::Svg(top);
  EXPECT_NE(svg.find(header(-652 + 450, 400)), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"145\" y=\"83\" width=\"38\" height=\"16\" fill=\"#c0c0c0\"/>"), std::string::npos)
      << "at the end of the track";
  // Wide enough for every column, the list needs no bar.
  SetWindowPos(list, nullptr, 0, 0, 900, 100, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(list, &area);
  EXPECT_EQ((std::vector<LONG>{area.right, area.bottom}), (std::vector<LONG>{898, 98}));
  EXPECT_EQ(Count(win::WindowPicture::Svg(top), "fill=\"#e0e0e0\""), 0u);
}

TEST_F(WindowPictureTest, BlitsAndIconsCarryTheirPixelsAsPng) {
  HWND w = Top(64, 64);
  HINSTANCE module = registration.module();
  HDC dc = GetDC(w);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(7));
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, 10, 10, 2, 2, memory, 2, 0, SRCAND);
  BitBlt(dc, 10, 10, 2, 2, memory, 2, 0, SRCPAINT);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DrawIcon(dc, 30, 30, LoadIconA(module, MAKEINTRESOURCEA(8)));
  DrawIcon(dc, 0, 30, LoadIconA(nullptr, IDI_HAND));
  ReleaseDC(w, dc);
  const std::vector<win::DrawRecord> drawn = win::WindowScript::WindowDrawing(w);
  ASSERT_EQ(drawn.size(), 4u);
  // The pixels travel with the calls, so the picture outlives the bitmap.
  ASSERT_NE(drawn[0].picture, nullptr);
  EXPECT_EQ(drawn[0].picture->width, 4);
  const std::vector<unsigned char>& px = drawn[0].picture->rgba;
  EXPECT_EQ(std::vector<unsigned char>(px.begin() + 8, px.begin() + 12), (std::vector<unsigned char>{0, 0, 128, 255}));
  ASSERT_NE(drawn[2].picture, nullptr);
  EXPECT_EQ(drawn[2].picture->rgba[7], 0);  // an icon's blank is clear
  EXPECT_EQ(drawn[3].picture, nullptr);     // the system's icon is drawn as shapes
  const std::string svg = win::WindowPicture::Svg(w);
  EXPECT_EQ(Count(svg, "<image x=\"10\" y=\"10\" width=\"2\" height=\"2\""), 2u);
  EXPECT_NE(svg.find("mix-blend-mode:multiply"), std::string::npos);
  EXPECT_NE(svg.find("mix-blend-mode:screen"), std::string::npos);
  EXPECT_NE(svg.find("<image x=\"30\" y=\"30\" width=\"2\" height=\"2\""), std::string::npos);
  EXPECT_NE(svg.find("<circle"), std::string::npos);
}

TEST_F(WindowPictureTest, DibPixelsAreReadOnlyWithinTheBlockThatHoldsThem) {
  HWND w = Top(64, 64);
  // A 2 x 2 picture of 24 bits: rows of 8 bytes (6 and 2 of padding), bottom row first.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  const unsigned char rows[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  struct Case {
    const char* name;
    std::size_t blockSize;  // 0: the rows lie outside any block of the layer
    bool drawn;
  };
  const Case cases[] = {{"whole", 16, true}, {"one row short", 8, false}, {"outside any block", 0, false}};
  for (const Case& c : cases) {
    HGLOBAL block = c.blockSize > 0 ? GlobalAlloc(GMEM_FIXED, c.blockSize) : nullptr;
    const void* bits = rows;
    if (block != nullptr) {
      void* bytes = GlobalLock(block);
      std::memcpy(bytes, rows, c.blockSize);
      bits = bytes;
    }
    HDC dc = GetDC(w);
    SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS);
    ReleaseDC(w, dc);
    const win::DrawRecord last = win::WindowScript::WindowDrawing(w).back();
    EXPECT_EQ(last.picture != nullptr, c.drawn) << c.name;
    if (last.picture != nullptr) {
      // Top row first (the file's second row): red, then white; then blue at the bottom left.
      EXPECT_EQ(std::vector<unsigned char>(last.picture->rgba.begin(), last.picture->rgba.begin() + 8),
                (std::vector<unsigned char>{255, 0, 0, 255, 255, 255, 255, 255}))
          << c.name;
      EXPECT_EQ(std::vector<unsigned char>(last.picture->rgba.begin() + 8, last.picture->rgba.begin() + 12),
                (std::vector<unsigned char>{0, 0, 255, 255}))
          << c.name;
    } else {
      EXPECT_NE(win::WindowPicture::Svg(w).find("fill=\"#808080\""), std::string::npos) << c.name;
    }
    if (block != nullptr) {
      GlobalUnlock(block);
      GlobalFree(block);
    }
  }
}

}  // namespace
