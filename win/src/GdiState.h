#pragma once
// The graphics objects and device contexts, shared by the GDI source files.

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "win/testing/WindowScript.h"

namespace win::detail {

// The stock key of the bitmap a new memory context holds.
constexpr int kDefaultBitmap = 0x1000;


struct GdiObject {
  enum Kind { kBrush, kPen, kFont, kBitmap, kPalette, kIcon };
  Kind kind = kBrush;
  COLORREF color = 0;
  int style = 0;
  int width = 0;
  LOGFONTW font{};
  bool stock = false;
  bool system = false;  // made by the layer itself (a dialog's font)
  SIZE size{};                        // bitmaps
  int resource = 0;                   // a bitmap or icon loaded from a resource: its number
  std::vector<PALETTEENTRY> entries;  // palettes
};

struct Dc {
  HWND window = nullptr;
  bool memory = false;
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  int rop2 = R2_COPYPEN;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  POINT pos{0, 0};
  HGDIOBJ bitmap = nullptr;  // memory contexts
  HPALETTE palette = nullptr;
};

using Segment = std::pair<std::pair<LONG, LONG>, std::pair<LONG, LONG>>;

struct GdiState {
  std::map<HGDIOBJ, GdiObject> objects;
  std::map<HDC, Dc> dcs;
  std::map<int, HGDIOBJ> stock;
  std::uintptr_t next = 0x30010;
  std::vector<DrawRecord> log;
  std::map<Segment, int> inverted;  // R2_NOT lines by their end points, and how often drawn
  std::vector<std::string> faults;
  std::map<std::pair<HINSTANCE, int>, HGDIOBJ> loadedIcons;  // shared, as the system keeps them
  HCURSOR cursor = nullptr;
};

inline GdiObject MakeObject(GdiObject::Kind kind, COLORREF color, int style, int width, bool stock, bool system) {
  GdiObject o;
  o.kind = kind;
  o.color = color;
  o.style = style;
  o.width = width;
  o.stock = stock;
  o.system = system;
  return o;
}
HGDIOBJ Add(GdiState& s, GdiObject object);
GdiState& G();
Dc* FindDc(HDC dc);
HDC NewDc(HWND window, bool memory);
void Record(HDC h, const Dc& dc, const char* op, std::vector<int> args, std::string text = {});
LONG FontHeight(const Dc& dc);
BYTE FontCharSet(const Dc& dc);
// The code page of the context's font (932, 949), 0 for a single-byte font.
UINT FontCodePage(const Dc& dc);

}  // namespace win::detail
