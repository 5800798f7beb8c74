// Lines, frames, wrapped and raised text, the owner-drawn controls and the message box.

#include "installer/wizard/Drawing.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "installer/wizard/ListRows.h"
#include "installer/wizard/MessageBox.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"

namespace cairnset {
namespace {

// Width and height in pixels of one check image; the check bitmaps are loaded 32 by 144, so they
// hold two columns and nine rows of this size.
constexpr int kImageSize = 16;

// A control caption split by SplitCaption; DrawSetupButton uses the kind letter to pick between a
// push button and an image row.
struct Caption {
  // Stays 0 for an empty caption, and DrawSetupButton then paints only the background.
  char kind = 0;
  std::string left;
  // The text after the first tab, which DrawImageControl draws right-aligned.
  std::string right;
  int underline = -1;  // byte offset in left of the underlined character, -1 none
};

// The caption without its kind letter: the last "&" removed (the character after it is
// underlined) and split at a tab.
Caption SplitCaption(const char* text) {
  Caption c;
  // An empty caption returns kind 0, so nothing past the terminator is read.
  if (text[0] == 0) return c;
  c.kind = text[0];
  std::string rest = text + 1;
  std::size_t amp = std::string::npos;
  // Finds the last '&' and skips the trail byte of each double-byte character, so a trail byte
  // equal to '&' is not taken as the marker.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(rest[i]), Reading::kScript) && i + 1 < rest.size()) {
      ++i;
      continue;
    }
    if (rest[i] == '&') amp = i;
  }
  // Removing the marker moves the following character to index amp, which is why amp becomes the
  // underline offset.
  if (amp != std::string::npos) rest.erase(amp, 1);
  std::size_t tab = rest.find('\t');
  if (tab != std::string::npos) {
    c.right = rest.substr(tab + 1);
    rest.erase(tab);
  }
  c.left = rest;
  // An '&' at the end, or one that lands in the right part, gives no underline. For example,
  // "BOK&" keeps -1, while "B&Next\tF5" gives left "Next", right "F5" and underline 0.
  if (amp != std::string::npos && amp < c.left.size()) c.underline = static_cast<int>(amp);
  return c;
}

// Pixel row of the kind's image in the check bitmaps, 16 apart. Kinds that return -1 are drawn by
// DrawImageControl as text only.
int ImageRow(char kind) {
  switch (kind) {
    case 'C': return 0;
    case 'R': return 16;
    case 'c': return 32;
    case 'r': return 48;
    case 'D': return 64;
    case 'd': return 80;
    case 'N': return 96;
    case 'O': return 112;
    case 'M': return 128;
    default: return -1;
  }
}

// For these kinds the highlight follows the directory box text instead of focus or selection.
bool IsDriveKind(char kind) { return kind == 'D' || kind == 'd' || kind == 'N' || kind == 'O' || kind == 'M'; }

void FillWith(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The underline of the accelerator character of text drawn at (x, y).
void DrawUnderline(HDC dc, const std::string& text, int underline, int x, int y) {
  // The text is measured up to the accelerator and then through it, so the line spans that one
  // character.
  if (underline < 0) return;
  SIZE before{}, with{};
  GetTextExtentPoint32A(dc, text.c_str(), underline, &before);
  // A lead byte counts as two bytes, so a double-byte character is underlined whole.
  int n = IsLeadByte(static_cast<unsigned char>(text[underline]), Reading::kScript) ? 2 : 1;
  GetTextExtentPoint32A(dc, text.c_str(), underline + n, &with);
  // The line uses the caller's current pen at the full text height, just below the glyphs.
  DrawLine(dc, x + before.cx, y + with.cy, x + with.cx, y + with.cy);
}

void DrawPushButton(const DRAWITEMSTRUCT& item, const Caption& c, int style) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  bool disabled = (item.itemState & ODS_DISABLED) != 0;
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  // Shrinking by one here, and once more inside DrawFrame, keeps both boxes inside rcItem. For
  // rcItem 0..100 the shadow box spans 0..98 and the highlight box 1..99.
  RECT outer = r;
  outer.right -= 1;
  outer.bottom -= 1;
  DrawFrame(dc, outer, shadow, highlight);
  DeleteObject(shadow);
  DeleteObject(highlight);
  // For rcItem 0..100 the black box spans 2..97, and the focus box inside it 3..96.
  RECT inner = r;
  InflateRect(&inner, -2, -2);
  inner.right -= 1;
  inner.bottom -= 1;
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  DrawBox(dc, inner);
  // A second black box marks focus only in the message box style.
  if ((item.itemState & ODS_FOCUS) && style == kMessageBoxStyle) {
    RECT focus = inner;
    InflateRect(&focus, -1, -1);
    DrawBox(dc, focus);
  }
  SelectObject(dc, old);
  // "..." becomes three 2-by-2 dots 5 pixels apart around the centre. Each dot's highlight copy,
  // one pixel right and down, is painted first so the dark dot overlaps it.
  if (c.left == "...") {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = -1; i <= 1; ++i) {
      RECT dot{cx + 5 * i, cy, cx + 5 * i + 2, cy + 2};
      RECT lit = dot;
      OffsetRect(&lit, 1, 1);
      FillWith(dc, lit, GetSysColor(COLOR_BTNHIGHLIGHT));
      FillWith(dc, dot, disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    }
  } else {
    SIZE size{};
    GetTextExtentPoint32A(dc, c.left.c_str(), static_cast<int>(c.left.size()), &size);
    // The text extent is centred in the button, and the underline is placed from the same x and y.
    int x = r.left + (r.right - r.left - size.cx) / 2, y = r.top + (r.bottom - r.top - size.cy) / 2;
    RECT text{x, y, x + size.cx, y + size.cy};
    // Disabled text is drawn flat in grey, with no raised copy.
    if (disabled) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      DrawTextA(dc, c.left.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      DrawUnderline(dc, c.left, c.underline, x, y);
    } else {
      DrawRaisedText(dc, c.left.c_str(), text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      // The underline is drawn twice to match DrawRaisedText: a highlight line one pixel right and
      // down, then a black line.
      HPEN lit = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
      HGDIOBJ previous = SelectObject(dc, lit);
      DrawUnderline(dc, c.left, c.underline, x + 1, y + 1);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DrawUnderline(dc, c.left, c.underline, x, y);
      SelectObject(dc, previous);
      DeleteObject(lit);
    }
  }
  // Pressing is shown by inverting the whole rectangle after everything else is painted.
  if (item.itemState & ODS_SELECTED) InvertRect(dc, &r);
}

bool IsHighlighted(const DRAWITEMSTRUCT& item, char kind) {
  // A drive button is lit when the character right after its kind letter equals the first
  // character of the directory box. Its focus and selection are ignored.
  if (IsDriveKind(kind)) {
    char text[kTextSize] = {};
    if (g_setup->mainWindow != nullptr) GetDlgItemTextA(g_setup->mainWindow, kDirectoryBox, text, kTextSize);
    char caption[8] = {};
    GetWindowTextA(item.hwndItem, caption, sizeof caption);
    return text[0] != 0 && caption[1] == text[0];
  }
  if (item.itemState & ODS_FOCUS) return true;
  // 'C' and 'R' rows are lit only while they are the state's highlighted row, even when selected.
  if (kind == 'C' || kind == 'R') return g_setup->highlightedRow == item.hwndItem;
  return (item.itemState & ODS_SELECTED) != 0;
}

void DrawImageControl(const DRAWITEMSTRUCT& item, const Caption& c) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  // The fill comes first, so these controls need no erase before a redraw.
  FillWith(dc, r, g_setup->background);
  if (IsHighlighted(item, c.kind)) {
    FillWith(dc, r, GetSysColor(COLOR_ACTIVECAPTION));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
  }
  int row = ImageRow(c.kind);
  if (row >= 0) {
    bool pressed = (item.itemState & ODS_SELECTED) != 0;
    // Pressed and checked are compared by inequality, so pressing previews the other mark. A
    // checked row uses column 16 normally and column 0 while held down.
    int column = pressed != IsRowChecked(item.hwndItem) ? kImageSize : 0;
    int top = r.top + (r.bottom - r.top - kImageSize) / 2;
    // The mask is ANDed in and the image then ORed on top, so only the image pixels replace the
    // background. Each step is skipped while its context is null, as after ReleaseGraphics.
    if (g_setup->maskDc != nullptr) BitBlt(dc, r.left, top, kImageSize, kImageSize, g_setup->maskDc, column, row, SRCAND);
    if (g_setup->checkDc != nullptr)
      BitBlt(dc, r.left, top, kImageSize, kImageSize, g_setup->checkDc, column, row, SRCPAINT);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
  // The text starts 18 pixels in, clear of the 16-pixel image.
  RECT text{r.left + 18, r.top, r.right, r.bottom};
  DrawTextA(dc, c.left.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SIZE size{};
  GetTextExtentPoint32A(dc, c.left.c_str(), static_cast<int>(c.left.size()), &size);
  // The underline's y repeats the vertical centring that DT_VCENTER applied, using the measured
  // text height.
  DrawUnderline(dc, c.left, c.underline, text.left, r.top + (r.bottom - r.top - size.cy) / 2);
  if (!c.right.empty()) {
    // The right part stops 20 pixels short of the control's right edge.
    RECT right{r.left + 18, r.top, r.right - 20, r.bottom};
    DrawTextA(dc, c.right.c_str(), -1, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

}  // namespace

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void DrawBox(HDC dc, const RECT& r) {
  // The box runs round all four sides back to the start, so the corner that LineTo leaves out at
  // an end point is covered by the closing side.
  MoveToEx(dc, r.left, r.top, nullptr);
  LineTo(dc, r.right, r.top);
  LineTo(dc, r.right, r.bottom);
  LineTo(dc, r.left, r.bottom);
  LineTo(dc, r.left, r.top);
}

void DrawFrame(HDC dc, const RECT& rect, HPEN shadow, HPEN highlight) {
  // The caller's pen is reselected after the highlight box.
  HGDIOBJ old = SelectObject(dc, shadow);
  RECT r = rect;
  r.right -= 1;
  r.bottom -= 1;
  DrawBox(dc, r);
  SelectObject(dc, highlight);
  OffsetRect(&r, 1, 1);
  DrawBox(dc, r);
  SelectObject(dc, old);
}

void DrawRaisedText(HDC dc, const char* text, const RECT& rect, UINT format) {
  // The highlight copy is drawn first, opaque, one pixel right and down. The black copy is then
  // drawn transparent over it, so the highlight shows only at the right and lower edges.
  RECT lit = rect;
  OffsetRect(&lit, 1, 1);
  int mode = SetBkMode(dc, OPAQUE);
  COLORREF colour = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  SetBkColor(dc, g_setup != nullptr ? g_setup->background : GetSysColor(COLOR_BTNFACE));
  DrawTextA(dc, text, -1, &lit, format);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT r = rect;
  DrawTextA(dc, text, -1, &r, format);
  // The background mode and text colour are restored, but the background colour set above stays.
  SetBkMode(dc, mode);
  SetTextColor(dc, colour);
}

void DrawWrappedText(const char* text, HDC dc, int length, const RECT& rect) {
  if (text == nullptr) return;
  // The text font is selected only if it was created, and the old font is restored at the end only
  // in that case.
  HGDIOBJ old = g_setup->textFont != nullptr ? SelectObject(dc, g_setup->textFont) : nullptr;
  // Any negative length means the text runs to its terminator.
  int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
  // The English offset uses DrawText word breaking; every other language offset breaks at any
  // character.
  if (g_setup->languageOffset == kEnglish) {
    RECT r = rect;
    DrawTextA(dc, text, n, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  } else {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    int width = rect.right - rect.left;
    int y = rect.top;
    std::string line;
    int lineWidth = 0;
    // flush draws the line clipped to the whole rectangle, so lines below the bottom are cut off.
    // It then moves y down by one font height.
    auto flush = [&] {
      ExtTextOutA(dc, rect.left, y, ETO_CLIPPED, &rect, line.c_str(), static_cast<UINT>(line.size()), nullptr);
      line.clear();
      lineWidth = 0;
      y += metrics.tmHeight;
    };
    // The loop stops after n bytes or at a terminator, whichever comes first.
    for (int i = 0; i < n && text[i] != 0;) {
      if (text[i] == '\r') {
        ++i;
        continue;
      }
      if (text[i] == '\n') {
        flush();
        ++i;
        continue;
      }
      const bool lead = IsLeadByte(static_cast<unsigned char>(text[i]), Reading::kScript);
      // A lead byte in the last position, or one just before a terminator, is taken as a single
      // byte.
      int bytes = lead && i + 1 < n && text[i + 1] != 0 ? 2 : 1;
      SIZE size{};
      GetTextExtentPoint32A(dc, text + i, bytes, &size);
      // A character that would cross the width starts a new line. With width 100 and 12-pixel
      // characters, eight fill 96, and the ninth (108) goes on a new line. A character wider than
      // the whole width still goes onto an empty line, so the loop always advances.
      if (!line.empty() && lineWidth + size.cx > width) flush();
      line.append(text + i, bytes);
      lineWidth += size.cx;
      i += bytes;
    }
    // Draws the last partial line. A trailing LF has already flushed, so it adds nothing.
    if (!line.empty()) flush();
  }
  if (old != nullptr) SelectObject(dc, old);
}

void DrawSetupButton(const DRAWITEMSTRUCT* item, int style) {
  if (item == nullptr || g_setup == nullptr) return;
  HDC dc = item->hDC;
  HGDIOBJ oldFont = g_setup->textFont != nullptr ? SelectObject(dc, g_setup->textFont) : nullptr;
  SetBkColor(dc, g_setup->background);
  // The background is filled only on a full redraw. Image controls refill it themselves on every
  // draw.
  if (item->itemAction & ODA_DRAWENTIRE) FillWith(dc, item->rcItem, g_setup->background);
  SetTextColor(dc, (item->itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
  char text[kTextSize] = {};
  GetWindowTextA(item->hwndItem, text, kTextSize);
  // Kind 'B' is a push button and any other letter is an image row. An empty caption draws nothing
  // more.
  Caption c = SplitCaption(text);
  if (c.kind == 'B')
    DrawPushButton(*item, c, style);
  else if (c.kind != 0)
    DrawImageControl(*item, c);
  if (oldFont != nullptr) SelectObject(dc, oldFont);
}

void PaintMessageBox(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  RECT client;
  GetClientRect(dialog, &client);
  FillWith(dc, client, g_setup->background);
  int icon = MessageBoxIcon(g_setup->boxType);
  int x = 10;
  if (icon != 0) {
    // Icon values 0x10 to 0x40 map to the system icons. With an icon the text starts at x 55
    // instead of 10.
    LPCSTR name = icon == 0x10 ? IDI_HAND : icon == 0x20 ? IDI_QUESTION : icon == 0x30 ? IDI_EXCLAMATION : IDI_ASTERISK;
    DrawIcon(dc, 10, 10, LoadIconA(nullptr, name));
    x = 55;
  }
  // The bottom 50 pixels are left for the row of buttons.
  RECT text{x, 10, client.right - 10, client.bottom - 50};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawWrappedText(g_setup->boxText, dc, -1, text);
  EndPaint(dialog, &paint);
}

}  // namespace cairnset
