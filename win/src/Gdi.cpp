// Graphics objects and device contexts. Nothing is drawn: every drawing call is recorded with
// the pen, brush, font, raster operation and colours in effect, and the objects a program makes
// are counted until it deletes them.

#include <windows.h>

#include <map>
#include <utility>

#include "GdiState.h"
#include "State.h"
#include "WindowsState.h"
#include "win/testing/WindowScript.h"

namespace win::detail {

// Handles are consecutive integers taken from s.next. NewDc draws from the same counter, so an
// object handle and a DC handle never share a value.
HGDIOBJ Add(GdiState& s, GdiObject object) {
  auto h = reinterpret_cast<HGDIOBJ>(s.next++);
  s.objects[h] = object;
  return h;
}

// Builds the stock objects that GetStockObject returns and that NewDc selects by default.
static void InitGdi(GdiState& s) {
  auto brush = [&](int id, COLORREF c) { s.stock[id] = Add(s, MakeObject(GdiObject::kBrush, c, 0, 0, true, false)); };
  auto pen = [&](int id, int style, COLORREF c) {
    s.stock[id] = Add(s, MakeObject(GdiObject::kPen, c, style, 0, true, false));
  };
  brush(WHITE_BRUSH, RGB(255, 255, 255));
  brush(LTGRAY_BRUSH, RGB(192, 192, 192));
  brush(GRAY_BRUSH, RGB(128, 128, 128));
  brush(DKGRAY_BRUSH, RGB(64, 64, 64));
  brush(BLACK_BRUSH, RGB(0, 0, 0));
  // The null brush gets style 1, which Record reports as brushHollow.
  s.stock[NULL_BRUSH] = Add(s, MakeObject(GdiObject::kBrush, 0, 1, 0, true, false));
  pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
  pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
  pen(NULL_PEN, PS_NULL, 0);
  for (int id : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    GdiObject f = MakeObject(GdiObject::kFont, 0, 0, 0, true, false);
    // The system font has a positive (cell) height of 16 and the GUI font a negative (character)
    // height of 12. FontHeight uses the absolute value of either.
    f.font.lfHeight = id == SYSTEM_FONT ? 16 : -12;
    f.font.lfWeight = FW_NORMAL;
    f.font.lfCharSet = SHIFTJIS_CHARSET;
    const char16_t* face = id == SYSTEM_FONT ? u"System" : u"MS UI Gothic";
    // The face is copied short of LF_FACESIZE - 1, so the zeroed last element keeps the name
    // terminated.
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) f.font.lfFaceName[i] = face[i];
    s.stock[id] = Add(s, f);
  }
  // What a new memory context holds: a 1 x 1 monochrome bitmap.
  GdiObject bitmap = MakeObject(GdiObject::kBitmap, 0, 0, 0, true, false);
  bitmap.size = SIZE{1, 1};
  s.stock[kDefaultBitmap] = Add(s, bitmap);
}

// The state is built with its stock objects on first use and never freed. ResetGdi resets its
// contents in place.
GdiState& G() {
  static auto* state = [] {
    auto* s = new GdiState;
    InitGdi(*s);
    return s;
  }();
  return *state;
}

// Returns null for handles never made, or for ones already released or deleted.
Dc* FindDc(HDC dc) {
  auto it = G().dcs.find(dc);
  return it == G().dcs.end() ? nullptr : &it->second;
}

// A new DC starts with the black pen, white brush and system font. Memory DCs also hold the 1 x 1
// stock bitmap.
HDC NewDc(HWND window, bool memory) {
  GdiState& s = G();
  auto h = reinterpret_cast<HDC>(s.next++);
  Dc dc;
  dc.window = window;
  dc.memory = memory;
  dc.pen = s.stock[BLACK_PEN];
  dc.brush = s.stock[WHITE_BRUSH];
  dc.font = s.stock[SYSTEM_FONT];
  if (memory) dc.bitmap = s.stock[kDefaultBitmap];
  s.dcs[h] = dc;
  return h;
}

// Drops what was recorded for the window, so its canvas shows only what is drawn afterwards.
void StartCanvas(HWND window) { G().canvases.erase(window); }

// Snapshots the DC's state at the moment of the call, so later SelectObject or colour changes do
// not alter records already made.
void Record(HDC h, const Dc& dc, const char* op, std::vector<int> args, std::string text,
            std::shared_ptr<const DrawPicture> picture) {
  DrawRecord r;
  r.dc = h;
  r.window = dc.window;
  r.op = op;
  r.args = std::move(args);
  r.text = std::move(text);
  r.pen = dc.pen;
  r.brush = dc.brush;
  r.font = dc.font;
  r.rop2 = dc.rop2;
  r.textColor = dc.textColor;
  r.bkColor = dc.bkColor;
  r.bkMode = dc.bkMode;
  r.picture = std::move(picture);
  const auto& objects = G().objects;
  if (auto pen = objects.find(dc.pen); pen != objects.end()) {
    r.penColor = pen->second.color;
    r.penStyle = pen->second.style;
    r.penWidth = pen->second.width;
  }
  if (auto brush = objects.find(dc.brush); brush != objects.end()) {
    r.brushColor = brush->second.color;
    r.brushHollow = brush->second.style == 1;
  } else if (auto n = reinterpret_cast<std::uintptr_t>(dc.brush); n >= 1 && n <= 31) {
    r.brushColor = GetSysColor(static_cast<int>(n) - 1);
  }
  if (auto font = objects.find(dc.font); font != objects.end()) r.logFont = font->second.font;
  // Only window DCs add to a window's canvas. Drawing on memory DCs appears in the log alone.
  if (dc.window != nullptr && !dc.memory) G().canvases[dc.window].push_back(r);
  G().log.push_back(std::move(r));
}

// A DC whose font handle is unknown is measured as 16 high.
LONG FontHeight(const Dc& dc) {
  auto it = G().objects.find(dc.font);
  LONG h = it == G().objects.end() ? 16 : it->second.font.lfHeight;
  return h < 0 ? -h : h;
}

BYTE FontCharSet(const Dc& dc) {
  auto it = G().objects.find(dc.font);
  return it == G().objects.end() ? SHIFTJIS_CHARSET : it->second.font.lfCharSet;
}

// Shift-JIS fonts map to code page 932 and Hangul fonts to 949. Any other character set gives 0.
UINT FontCodePage(const Dc& dc) {
  BYTE charSet = FontCharSet(dc);
  return charSet == SHIFTJIS_CHARSET ? 932 : charSet == HANGUL_CHARSET ? 949 : 0;
}

namespace {

// Scans every live DC's slots for the object.
bool IsSelected(HGDIOBJ object) {
  for (const auto& [h, dc] : G().dcs)
    if (dc.pen == object || dc.brush == object || dc.font == object || dc.bitmap == object ||
        dc.palette == object)
      return true;
  return false;
}

HFONT MakeFont(const LOGFONTW& font, bool system) {
  GdiObject f = MakeObject(GdiObject::kFont, 0, 0, 0, false, system);
  f.font = font;
  // Forces a terminator in case the caller's face name fills the array.
  f.font.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(Add(G(), f));
}

}  // namespace

// Discards every object, DC, log and canvas, then rebuilds the stock objects. Handles issued
// before the reset are no longer found.
void ResetGdi() {
  GdiState& s = G();
  s = GdiState{};
  InitGdi(s);
}

HFONT CreateSystemFont(int height, const std::u16string& face) {
  LOGFONTW f{};
  // The height is negated, so it is read as a character height rather than a cell height.
  f.lfHeight = -height;
  f.lfWeight = FW_NORMAL;
  f.lfCharSet = SHIFTJIS_CHARSET;
  CopyOut(face, f.lfFaceName, LF_FACESIZE);
  return MakeFont(f, true);
}

// Fonts not marked system are left alone.
void DeleteSystemFont(HFONT font) {
  auto it = G().objects.find(reinterpret_cast<HGDIOBJ>(font));
  if (it != G().objects.end() && it->second.system) G().objects.erase(it);
}

}  // namespace win::detail

namespace win {

// Counts objects the program made and has not deleted. Stock and system fonts are excluded.
std::size_t WindowScript::LiveGdiObjects() {
  std::size_t n = 0;
  for (const auto& [h, o] : detail::G().objects)
    if (!o.stock && !o.system) ++n;
  return n;
}

std::size_t WindowScript::LiveDeviceContexts() { return detail::G().dcs.size(); }
const std::vector<DrawRecord>& WindowScript::DrawLog() { return detail::G().log; }

// Returns a copy, or an empty list for a window that never drew.
std::vector<DrawRecord> WindowScript::WindowDrawing(HWND window) {
  auto it = detail::G().canvases.find(window);
  return it == detail::G().canvases.end() ? std::vector<DrawRecord>{} : it->second;
}

// Clears the log and the inverted-line tally. Canvases are kept.
void WindowScript::ClearDrawLog() {
  detail::G().log.clear();
  detail::G().inverted.clear();
}

// An R2_NOT line drawn twice over the same segment leaves the pixels as they were. Example: a
// rubber-band line drawn once and redrawn has count 2 and counts as erased.
bool WindowScript::InvertedLinesErased() {
  for (const auto& [segment, count] : detail::G().inverted)
    if (count % 2 != 0) return false;
  return true;
}

const std::vector<std::string>& WindowScript::GdiFaults() { return detail::G().faults; }

}  // namespace win

using namespace win::detail;

extern "C" {

// Rounds half away from zero. Example: MulDiv(5, 1, 2) gives (5 + 1) / 2 = 3, and MulDiv(-5, 1, 2)
// gives -3.
int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long p = static_cast<long long>(number) * numerator;
  long long d = denominator;
  // Moves the sign of a negative denominator to the product, so the rounding below always divides
  // by a positive d.
  if (d < 0) {
    p = -p;
    d = -d;
  }
  long long r = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
  // A result outside the int range returns -1, the same as a zero denominator.
  if (r > 0x7FFFFFFFLL || r < -0x7FFFFFFFLL - 1) return -1;
  return static_cast<int>(r);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return reinterpret_cast<HBRUSH>(Add(G(), MakeObject(GdiObject::kBrush, color, 0, 0, false, false)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  return reinterpret_cast<HPEN>(Add(G(), MakeObject(GdiObject::kPen, color, style, width, false, false)));
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
  if (font == nullptr) return nullptr;
  return MakeFont(*font, false);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) return nullptr;
  LOGFONTW w{};
  w.lfHeight = font->lfHeight;
  w.lfWidth = font->lfWidth;
  w.lfEscapement = font->lfEscapement;
  w.lfOrientation = font->lfOrientation;
  w.lfWeight = font->lfWeight;
  w.lfItalic = font->lfItalic;
  w.lfUnderline = font->lfUnderline;
  w.lfStrikeOut = font->lfStrikeOut;
  w.lfCharSet = font->lfCharSet;
  w.lfOutPrecision = font->lfOutPrecision;
  w.lfClipPrecision = font->lfClipPrecision;
  w.lfQuality = font->lfQuality;
  w.lfPitchAndFamily = font->lfPitchAndFamily;
  // The buffer is one longer than the face field, so a name with no zero in all LF_FACESIZE bytes
  // still ends in one.
  char face[LF_FACESIZE + 1] = {};
  for (int i = 0; i < LF_FACESIZE && font->lfFaceName[i] != 0; ++i) face[i] = font->lfFaceName[i];
  CopyOut(FromAnsi(face), w.lfFaceName, LF_FACESIZE);
  return MakeFont(w, false);
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = static_cast<BYTE>(italic);
  f.lfUnderline = static_cast<BYTE>(underline);
  f.lfStrikeOut = static_cast<BYTE>(strikeOut);
  f.lfCharSet = static_cast<BYTE>(charSet);
  f.lfOutPrecision = static_cast<BYTE>(outPrecision);
  f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  f.lfQuality = static_cast<BYTE>(quality);
  f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  CopyOut(FromWide(faceName), f.lfFaceName, LF_FACESIZE);
  return MakeFont(f, false);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  // Converts the face name, then builds the font through the wide version.
  std::u16string face = FromAnsi(faceName);
  return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
                     clipPrecision, quality, pitchAndFamily, face.c_str());
}

HGDIOBJ WINAPI GetStockObject(int object) {
  auto it = G().stock.find(object);
  // Unknown stock ids give null.
  return it == G().stock.end() ? nullptr : it->second;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  GdiState& s = G();
  auto it = s.objects.find(object);
  if (it == s.objects.end()) return FALSE;
  // Deleting a stock object reports success but keeps the object.
  if (it->second.stock) return TRUE;
  // Deleting a selected object fails, is noted in faults, and leaves the object in place.
  if (IsSelected(object)) {
    s.faults.push_back("DeleteObject of an object still selected into a device context");
    return FALSE;
  }
  s.objects.erase(it);
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  Dc* d = FindDc(dc);
  auto it = G().objects.find(object);
  if (d == nullptr || it == G().objects.end()) return nullptr;
  GdiObject::Kind kind = it->second.kind;
  // Palettes are never selected here, and bitmaps are selected only into memory DCs. Every other
  // kind that is not a pen, brush or bitmap goes into the font slot.
  if (kind == GdiObject::kPalette || (kind == GdiObject::kBitmap && !d->memory)) return nullptr;
  HGDIOBJ* slot = kind == GdiObject::kPen     ? &d->pen
                  : kind == GdiObject::kBrush ? &d->brush
                  : kind == GdiObject::kBitmap ? &d->bitmap
                                               : &d->font;
  HGDIOBJ old = *slot;
  *slot = object;
  return old;
}

// The source DC is ignored. Every memory DC starts out the same.
HDC WINAPI CreateCompatibleDC(HDC) { return NewDc(nullptr, true); }

BOOL WINAPI DeleteDC(HDC dc) {
  Dc* d = FindDc(dc);
  // Only memory DCs can be deleted. Window DCs go through ReleaseDC.
  if (d == nullptr || !d->memory) return FALSE;
  G().dcs.erase(dc);
  return TRUE;
}

// Reports fixed 96 dpi and 32 bits per pixel. The screen size comes from system metrics, and every
// other index gives 0.
int WINAPI GetDeviceCaps(HDC, int index) {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return 32;
    default: return 0;
  }
}

int WINAPI SetROP2(HDC dc, int mode) {
  Dc* d = FindDc(dc);
  // Out-of-range modes and unknown DCs return 0, which is not a valid mode.
  if (d == nullptr || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int old = d->rop2;
  d->rop2 = mode;
  return old;
}

int WINAPI GetROP2(HDC dc) {
  Dc* d = FindDc(dc);
  return d ? d->rop2 : 0;
}

int WINAPI SetBkMode(HDC dc, int mode) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return 0;
  int old = d->bkMode;
  d->bkMode = mode;
  return old;
}

int WINAPI GetBkMode(HDC dc) {
  Dc* d = FindDc(dc);
  return d ? d->bkMode : 0;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return CLR_INVALID;
  COLORREF old = d->bkColor;
  d->bkColor = color;
  return old;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return CLR_INVALID;
  COLORREF old = d->textColor;
  d->textColor = color;
  return old;
}

COLORREF WINAPI GetTextColor(HDC dc) {
  Dc* d = FindDc(dc);
  return d ? d->textColor : CLR_INVALID;
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return FALSE;
  if (previous != nullptr) *previous = d->pos;
  d->pos = POINT{x, y};
  // Moves are recorded too, so the log shows where each line starts.
  Record(dc, *d, "MoveToEx", {x, y});
  return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return FALSE;
  // Records the line from the current position before that position moves to its end.
  Record(dc, *d, "LineTo", {static_cast<int>(d->pos.x), static_cast<int>(d->pos.y), x, y});
  // Inverted lines are tallied by segment with the smaller end point first, so A to B and B to A
  // count as the same line.
  if (d->rop2 == R2_NOT) {
    std::pair<LONG, LONG> a{d->pos.x, d->pos.y}, b{x, y};
    G().inverted[a < b ? Segment{a, b} : Segment{b, a}]++;
  }
  d->pos = POINT{x, y};
  return TRUE;
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Dc* d = FindDc(dc);
  if (d == nullptr) return FALSE;
  Record(dc, *d, "Rectangle", {left, top, right, bottom});
  return TRUE;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Dc* d = FindDc(dc);
  if (d == nullptr || rect == nullptr) return 0;
  // Records with a copy that carries the given brush, so the DC's selected brush is unchanged.
  Dc with = *d;
  with.brush = brush;
  // A fill of the whole client area hides whatever the window showed before.
  RECT client{};
  // A rectangle covering the whole client area starts a fresh canvas for the window.
  if (d->window != nullptr && !d->memory && GetClientRect(d->window, &client) && rect->left <= client.left &&
      rect->top <= client.top && rect->right >= client.right && rect->bottom >= client.bottom)
    StartCanvas(d->window);
  Record(dc, with, "FillRect", {static_cast<int>(rect->left), static_cast<int>(rect->top),
                                static_cast<int>(rect->right), static_cast<int>(rect->bottom)});
  return 1;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
  Dc* d = FindDc(dc);
  if (d == nullptr || length < 0) return FALSE;
  Record(dc, *d, "TextOut", {x, y}, ToUtf8(FromWide(text, length)));
  return TRUE;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  Dc* d = FindDc(dc);
  if (d == nullptr || length < 0) return FALSE;
  Record(dc, *d, "TextOut", {x, y}, ToUtf8(FromAnsi(text, length)));
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size) {
  Dc* d = FindDc(dc);
  if (d == nullptr || size == nullptr || length < 0) return FALSE;
  LONG h = FontHeight(*d), width = 0;
  for (int i = 0; i < length; ++i) {
    char16_t c = text[i];
    // Widths are estimated from the font height alone. ASCII and half-width katakana (U+FF61 to
    // U+FF9F) take half the height, everything else the full height. Example: height 16 with "A"
    // and a full-width character gives 8 + 16 = 24.
    width += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? h / 2 : h;
  }
  *size = SIZE{width, h};
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size) {
  Dc* d = FindDc(dc);
  if (d == nullptr || size == nullptr || length < 0) return FALSE;
  BYTE charSet = FontCharSet(*d);
  UINT page = charSet == SHIFTJIS_CHARSET ? 932 : charSet == HANGUL_CHARSET ? 949 : 0;
  LONG h = FontHeight(*d), width = 0;
  for (int i = 0; i < length; ++i) {
    // A lead byte followed by another byte is one full-width character. A lead byte at the end
    // counts half width, and with code page 0 every byte does.
    if (page != 0 && i + 1 < length && IsDBCSLeadByteEx(page, static_cast<BYTE>(text[i]))) {
      width += h;
      ++i;
    } else {
      width += h / 2;
    }
  }
  *size = SIZE{width, h};
  return TRUE;
}

// Device contexts of windows

HDC WINAPI GetDC(HWND window) {
  // A null window gives a DC with no window. An unknown window gives null.
  if (window != nullptr && Find(window) == nullptr) return nullptr;
  return NewDc(window, false);
}

HDC WINAPI GetWindowDC(HWND window) { return GetDC(window); }

int WINAPI ReleaseDC(HWND, HDC dc) {
  Dc* d = FindDc(dc);
  // Memory DCs are refused here and must go through DeleteDC.
  if (d == nullptr || d->memory) return 0;
  G().dcs.erase(dc);
  return 1;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  HDC dc = GetDC(window);
  // The whole window is painted anew (nothing smaller is ever invalidated here).
  if (dc != nullptr) StartCanvas(window);
  if (paint != nullptr) {
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    // The paint rectangle is always the whole client area.
    GetClientRect(window, &paint->rcPaint);
  }
  return dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // Succeeds only when the DC from BeginPaint is still live and gets released.
  return paint != nullptr && ReleaseDC(window, paint->hdc) == 1;
}

}  // extern "C"
