#pragma once
// The graphics objects and device contexts, shared by the GDI source files.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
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
  HINSTANCE module = nullptr;         // and the module that holds it (null: the system's)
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
  // Each window's drawing since it was last painted whole (WindowScript::WindowDrawing).
  std::map<HWND, std::vector<DrawRecord>> canvases;
  // Resource pictures by module, kind and number, made once.
  std::map<std::tuple<HINSTANCE, int, int>, std::shared_ptr<const DrawPicture>> pictures;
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
void Record(HDC h, const Dc& dc, const char* op, std::vector<int> args, std::string text = {},
            std::shared_ptr<const DrawPicture> picture = nullptr);
// The picture of the module's bitmap (icon false) or icon resource, made once; null when the
// module holds no such resource (the system's own icons are drawn by the window pictures).
std::shared_ptr<const DrawPicture> ResourcePicture(HINSTANCE module, int resource, bool icon);
// The pixels of an uncompressed device-independent picture (1, 4, 8, 24 or 32 bits) with
// DIB_RGB_COLORS; null unless its rows and colour table lie within memory blocks of the layer.
std::shared_ptr<const DrawPicture> DibPicture(const BITMAPINFO* info, const void* bits, UINT usage);
// The window is about to be painted whole: what it showed is forgotten.
void StartCanvas(HWND window);
LONG FontHeight(const Dc& dc);
BYTE FontCharSet(const Dc& dc);
// The code page of the context's font (932, 949), 0 for a single-byte font.
UINT FontCodePage(const Dc& dc);

}  // namespace win::detail
