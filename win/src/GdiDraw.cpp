// Formatted text, bitmaps and blits, device-independent pictures, palettes, icons, cursors,
// system colours and window scrolling. Like the rest of GDI, drawing is only recorded.

#include <windows.h>
#include <win/Resources.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GdiState.h"
#include "State.h"
#include "WindowsState.h"

namespace win::detail {
namespace {

// The classic scheme: grey faces, navy captions.
COLORREF SystemColour(int index) {
  // Only the listed indexes have their own colour; every other index, known or not, falls to
  // black.
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return RGB(0, 0, 0);
  }
}

std::vector<int> RectArgs(const RECT& r) {
  return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

// One character of the context's code page: its byte count and its width.
struct Glyph {
  int bytes;
  LONG width;
};

// A lead byte counts as double-byte only when the font has a code page and a trail byte follows
// inside length; a lone lead byte at the end is one narrow byte. Widths come from the font height:
// at height 16, a double-byte character is 16 wide and a single byte 8.
Glyph GlyphAt(const Dc& dc, const char* text, int at, int length) {
  LONG h = FontHeight(dc);
  UINT page = FontCodePage(dc);
  if (page != 0 && at + 1 < length && IsDBCSLeadByteEx(page, static_cast<BYTE>(text[at]))) return {2, h};
  return {1, h / 2};
}

LONG Width(const Dc& dc, const std::string& text) {
  LONG w = 0;
  // Steps by each glyph's byte count, so a double-byte pair is measured once; "ab" at height 16
  // gives 16.
  for (int i = 0; i < static_cast<int>(text.size());) {
    Glyph g = GlyphAt(dc, text.data(), i, static_cast<int>(text.size()));
    w += g.width;
    i += g.bytes;
  }
  return w;
}

// Removes the "&" prefixes ("&&" stands for "&"); underline is the byte offset of the marked
// character in the result, -1 without one.
std::string StripPrefix(const std::string& text, int* underline) {
  std::string out;
  *underline = -1;
  // A lone "&" at the end is kept as it is, and "&&" gives one "&" without marking it. "&File"
  // gives "File" with underline 0. If several characters are marked, the last one wins.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') *underline = static_cast<int>(out.size());
    }
    out += text[i];
  }
  return out;
}

// Breaks the text into lines: at LF (a CR before it is dropped) unless single-line, and with
// word breaking before a word or a double-byte character that would pass the width.
std::vector<std::string> BreakLines(const Dc& dc, const std::string& text, UINT format, LONG width) {
  std::vector<std::string> lines;
  std::vector<std::string> paragraphs;
  // Single-line text drops every CR and LF, which joins the lines into one paragraph.
  if (format & DT_SINGLELINE) {
    std::string one;
    for (char c : text)
      if (c != '\r' && c != '\n') one += c;
    paragraphs.push_back(one);
  } else {
    std::string current;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        paragraphs.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
    // The last paragraph is always pushed, so empty text gives one empty line and text ending in
    // LF gives an empty last line.
    paragraphs.push_back(current);
  }
  for (const std::string& p : paragraphs) {
    // Without word breaking each paragraph is one line, however wide.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
      lines.push_back(p);
      continue;
    }
    std::string line;
    LONG lineWidth = 0;
    int n = static_cast<int>(p.size());
    for (int i = 0; i < n;) {
      // The next unit: a run of single-byte non-blanks with its trailing blanks, or one
      // double-byte character.
      int start = i;
      Glyph g = GlyphAt(dc, p.data(), i, n);
      if (g.bytes == 2) {
        i += 2;
      } else {
        while (i < n && p[i] != ' ' && GlyphAt(dc, p.data(), i, n).bytes == 1) ++i;
        while (i < n && p[i] == ' ') ++i;
        // Ensures each pass consumes at least one byte, so the loop cannot stall.
        if (i == start) ++i;
      }
      std::string unit = p.substr(start, i - start);
      std::string bare = unit;
      while (!bare.empty() && bare.back() == ' ') bare.pop_back();
      LONG unitWidth = Width(dc, unit), bareWidth = Width(dc, bare);
      // Trailing blanks are left out of the fit test but are counted once the unit is placed. A
      // line is never broken while it is empty, so a unit wider than the rectangle sits alone and
      // overflows. Example at height 16 and width 40: "ab " adds 24, then "cd" tests 24 + 16 = 40,
      // which is not over 40, so "ab cd" stays on one line.
      if (!line.empty() && lineWidth + bareWidth > width) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
      }
      line += unit;
      lineWidth += unitWidth;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The shared flag is stored as the object's stock flag, and DestroyIcon never erases stock
// objects.
HGDIOBJ NewImage(GdiObject::Kind kind, int width, int height, int resource, HINSTANCE module, bool shared) {
  GdiObject o = MakeObject(kind, 0, 0, 0, shared, false);
  o.size = SIZE{width, height};
  o.resource = resource;
  o.module = module;
  return Add(G(), o);
}

// Returns null both for an unknown handle and for a handle of another kind.
const GdiObject* Object(HGDIOBJ handle, GdiObject::Kind kind) {
  auto it = G().objects.find(handle);
  return it == G().objects.end() || it->second.kind != kind ? nullptr : &it->second;
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

DWORD WINAPI GetSysColor(int index) { return SystemColour(index); }

int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  Dc* d = FindDc(dc);
  if (d == nullptr || text == nullptr || rect == nullptr) return 0;
  // A negative length means the text runs to its terminating NUL.
  std::string all = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  int underline = -1;
  // Prefixes are stripped before breaking, so underline is an offset into the stripped text.
  if (!(format & DT_NOPREFIX)) all = StripPrefix(all, &underline);
  LONG width = rect->right - rect->left;
  std::vector<std::string> lines = BreakLines(*d, all, format, width);
  LONG h = FontHeight(*d);
  LONG height = h * static_cast<LONG>(lines.size());
  if (format & DT_CALCRECT) {
    LONG widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Width(*d, line));
    // The right edge moves only for single-line text, for text without word breaking, or when some
    // line overflows; otherwise the caller's width is kept. The bottom becomes the top plus the
    // line count times the height, for example 3 lines at 16 give 48.
    if ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK) || widest > width) rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return static_cast<int>(height);
  }
  LONG y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only to single-line text, and DT_BOTTOM overrides DT_VCENTER.
    // With top 0, bottom 30 and height 16, centring gives y = 7.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - h) / 2;
    if (format & DT_BOTTOM) y = rect->bottom - h;
  }
  int offset = 0;
  for (const std::string& line : lines) {
    LONG w = Width(*d, line);
    // DT_CENTER wins over DT_RIGHT. In a 100-wide rectangle, a 40-wide line is centred at left +
    // 30.
    LONG x = (format & DT_CENTER) ? rect->left + (width - w) / 2 : (format & DT_RIGHT) ? rect->right - w : rect->left;
    std::vector<int> args = {static_cast<int>(x), static_cast<int>(y)};
    std::vector<int> clip = RectArgs(*rect);
    args.insert(args.end(), clip.begin(), clip.end());
    // offset counts the bytes of the earlier lines, so the underline becomes relative to this
    // line, and every other line gets -1.
    int mark = underline >= offset && underline < offset + static_cast<int>(line.size()) ? underline - offset : -1;
    args.push_back(mark);
    Record(dc, *d, "DrawText", args, ToUtf8(FromAnsi(line.data(), static_cast<int>(line.size()))));
    offset += static_cast<int>(line.size());
    y += h;
  }
  return static_cast<int>(height);
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT*) {
  Dc* d = FindDc(dc);
  // Null text is accepted only with zero length. The spacing array is ignored.
  if (d == nullptr || (text == nullptr && length > 0)) return FALSE;
  std::vector<int> args = {x, y, static_cast<int>(options)};
  if (rect != nullptr) {
    std::vector<int> r = RectArgs(*rect);
    args.insert(args.end(), r.begin(), r.end());
  }
  Record(dc, *d, "ExtTextOut", args, ToUtf8(FromAnsi(text, static_cast<int>(length))));
  return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  Dc* d = FindDc(dc);
  if (d == nullptr || metrics == nullptr) return FALSE;
  // Metrics follow the font height alone: at 16 the ascent is 12, the descent 4 and the average
  // width 8.
  LONG h = FontHeight(*d);
  *metrics = TEXTMETRICA{};
  metrics->tmHeight = h;
  metrics->tmAscent = h * 4 / 5;
  metrics->tmDescent = h - metrics->tmAscent;
  metrics->tmAveCharWidth = h / 2;
  metrics->tmMaxCharWidth = h;
  metrics->tmWeight = FW_NORMAL;
  metrics->tmCharSet = FontCharSet(*d);
  return TRUE;
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Dc* d = FindDc(dc);
  if (d == nullptr || rect == nullptr) return 0;
  // The fill is recorded with a copy of the context holding the given brush, so the brush selected
  // in the context is left unchanged.
  Dc with = *d;
  with.brush = brush;
  Record(dc, with, "FrameRect", RectArgs(*rect));
  return 1;
}

BOOL WINAPI InvertRect(HDC dc, const RECT* rect) {
  Dc* d = FindDc(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  Record(dc, *d, "InvertRect", RectArgs(*rect));
  return TRUE;
}

int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT,
                             UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  Dc* d = FindDc(dc);
  if (d == nullptr || info == nullptr) return 0;
  // The picture is whatever DibPicture returns and may be null; the return value is the caller's
  // own scan-line count.
  Record(dc, *d, "SetDIBitsToDevice",
         {x, y, static_cast<int>(width), static_cast<int>(height), xSource, ySource,
          static_cast<int>(info->bmiHeader.biBitCount), static_cast<int>(usage)},
         {}, DibPicture(info, bits, usage));
  return static_cast<int>(scanLines);
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
  // Only version 0x300 with at least one entry is accepted.
  if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
  GdiObject o = MakeObject(GdiObject::kPalette, 0, 0, 0, false, false);
  o.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return static_cast<HPALETTE>(Add(G(), o));
}

UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  const GdiObject* o = Object(palette, GdiObject::kPalette);
  if (o == nullptr) return 0;
  UINT size = static_cast<UINT>(o->entries.size());
  // A null buffer asks for the entry count. Otherwise the copy is clipped to the palette: with 16
  // entries, start 10 and count 10 copies 6.
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  std::copy_n(o->entries.begin() + start, n, entries);
  return n;
}

HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  Dc* d = FindDc(dc);
  // A handle that is not a palette is refused and the context keeps its palette. The returned
  // previous palette may be null.
  if (d == nullptr || Object(palette, GdiObject::kPalette) == nullptr) return nullptr;
  HPALETTE old = d->palette;
  d->palette = palette;
  return old;
}

UINT WINAPI RealizePalette(HDC dc) {
  Dc* d = FindDc(dc);
  // An unknown context gives the largest UINT, and a context without a palette records and returns
  // 0.
  if (d == nullptr) return static_cast<UINT>(-1);
  const GdiObject* o = Object(d->palette, GdiObject::kPalette);
  UINT n = o == nullptr ? 0 : static_cast<UINT>(o->entries.size());
  Record(dc, *d, "RealizePalette", {static_cast<int>(n)});
  return n;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // The name is read as an integer resource number; only 1 to 0xFFFF are looked up, so any name
  // string fails.
  auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  const win::ImageResource* image = id > 0 && id < 0x10000 ? win::FindBitmap(instance, id) : nullptr;
  if (image == nullptr) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // The bitmap keeps its number and module, so a later BitBlt from a context holding it can find
  // its picture.
  return static_cast<HBITMAP>(NewImage(GdiObject::kBitmap, image->width, image->height, id, instance, false));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  // Zero sizes are accepted; only negative sizes and unknown contexts are refused.
  if (FindDc(dc) == nullptr || width < 0 || height < 0) return nullptr;
  return static_cast<HBITMAP>(NewImage(GdiObject::kBitmap, width, height, 0, nullptr, false));
}

BOOL WINAPI BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return FALSE;
  int resource = 0;
  HINSTANCE module = nullptr;
  // A null source records a blit with resource 0 and no source picture.
  if (source != nullptr) {
    Dc* s = FindDc(source);
    if (s == nullptr) return FALSE;
    if (const GdiObject* b = Object(s->bitmap, GdiObject::kBitmap)) {
      resource = b->resource;
      module = b->module;
    }
  }
  Record(dc, *d, "BitBlt", {x, y, width, height, xSource, ySource, static_cast<int>(rop), resource}, {},
         ResourcePicture(module, resource, false));
  // A copy into a memory bitmap now holds the source's picture.
  if (d->memory && rop == SRCCOPY && resource != 0) {
    auto it = G().objects.find(d->bitmap);
    if (it != G().objects.end() && !it->second.stock) {
      it->second.resource = resource;
      it->second.module = module;
    }
  }
  return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  if (id <= 0 || id >= 0x10000) return nullptr;
  if (instance != nullptr && win::FindIcon(instance, id) == nullptr) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // With a null instance only the system icon numbers 32512 to 32516 load.
  if (instance == nullptr && (id < 32512 || id > 32516)) return nullptr;
  // Icons are cached per module and number, so loading the same icon again returns the same
  // handle.
  auto key = std::make_pair(instance, id);
  auto it = G().loadedIcons.find(key);
  if (it != G().loadedIcons.end()) return static_cast<HICON>(it->second);
  // Shared icons are made stock, so DestroyIcon reports success but keeps them.
  HGDIOBJ icon = NewImage(GdiObject::kIcon, 32, 32, id, instance, true);
  G().loadedIcons[key] = icon;
  return static_cast<HICON>(icon);
}

HICON WINAPI CopyIcon(HICON icon) {
  const GdiObject* o = Object(icon, GdiObject::kIcon);
  if (o == nullptr) return nullptr;
  // The copy is not shared and so can be destroyed, while it still draws the same resource
  // picture.
  return static_cast<HICON>(NewImage(GdiObject::kIcon, o->size.cx, o->size.cy, o->resource, o->module, false));
}

BOOL WINAPI DestroyIcon(HICON icon) {
  auto it = G().objects.find(icon);
  if (it == G().objects.end() || it->second.kind != GdiObject::kIcon) return FALSE;
  if (!it->second.stock) G().objects.erase(it);
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  Dc* d = FindDc(dc);
  const GdiObject* o = Object(icon, GdiObject::kIcon);
  if (d == nullptr || o == nullptr) return FALSE;
  // The picture is null for the system's own icons, and the record still carries the number.
  Record(dc, *d, "DrawIcon", {x, y, o->resource}, {}, ResourcePicture(o->module, o->resource, true));
  return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name) {
  auto id = static_cast<std::uintptr_t>(reinterpret_cast<std::uintptr_t>(name));
  // Only the two accepted cursor numbers give a handle, a fixed base plus the number. No object is
  // made, and the instance is ignored.
  if (id != 32512 && id != 32514) return nullptr;
  return reinterpret_cast<HCURSOR>(0x7C000000 + id);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  // Starts as null, so the first call returns null.
  HCURSOR old = G().cursor;
  G().cursor = cursor;
  return old;
}

BOOL WINAPI ScrollWindow(HWND window, int dx, int dy, const RECT*, const RECT*) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  // Only direct children are moved, by the same offset; the scroll and clip rectangles are
  // ignored.
  for (HWND child : w->children)
    if (Window* c = Find(child)) OffsetRect(&c->rect, dx, dy);
  // A default context carrying only the window ties the record to that window without any device
  // context handle.
  Dc none;
  none.window = window;
  Record(nullptr, none, "ScrollWindow", {dx, dy});
  // The whole window is invalidated with erasing, so its next paint redraws everything.
  InvalidateRect(window, nullptr, TRUE);
  return TRUE;
}

}  // extern "C"
