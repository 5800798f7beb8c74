// A window's client area and its children, drawn bottom of the z-order first, each moved to its
// place and clipped to its rectangle, its frame and bars around its own client area.

#include "win/testing/WindowPicture.h"

#include <ostream>

#include "PictureControls.h"
#include "PictureGdi.h"
#include "PictureSvg.h"
#include "WindowsState.h"
#include "win/io/OutputFile.h"
#include "win/testing/WindowScript.h"

namespace win {
namespace {

using detail::SvgCanvas;
using detail::Window;

std::string Label(const Window& w) {
  std::string label = "class=\"" + w.className + "\"";
  if (w.id != 0) label += " data-id=\"" + std::to_string(w.id) + "\"";
  return label;
}

void DrawWindow(SvgCanvas& svg, const Window& w, bool top);

// Whether anything is drawn in the client area: the program's drawing, a visible child, or
// the face of a dialog.
bool HasClientContent(const Window& w) {
  if (detail::Upper(w.className) == "#32770" || !WindowScript::WindowDrawing(w.handle).empty()) return true;
  for (HWND h : w.children)
    if (const Window* child = detail::Find(h); child != nullptr && (child->style & WS_VISIBLE)) return true;
  return false;
}

// What lies in the client area, in client coordinates: the program's drawing and the children.
void DrawClient(SvgCanvas& svg, const Window& w, bool top) {
  // Top-level windows and dialogs are erased with the face colour before they paint.
  if (top || detail::Upper(w.className) == "#32770") {
    const RECT client = detail::ClientRect(w);
    svg.Fill(0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom), GetSysColor(COLOR_BTNFACE));
  }
  detail::PlayDrawing(svg, WindowScript::WindowDrawing(w.handle));
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* child = detail::Find(*it);
    if (child == nullptr || !(child->style & WS_VISIBLE)) continue;
    svg.BeginWindow(Label(*child), static_cast<int>(child->rect.left), static_cast<int>(child->rect.top),
                    static_cast<int>(child->rect.right - child->rect.left),
                    static_cast<int>(child->rect.bottom - child->rect.top));
    DrawWindow(svg, *child, false);
    svg.EndWindow();
  }
}

// A child window in its own window coordinates: its frame and bars around its client area. A
// top-level window is drawn by its client area alone.
void DrawWindow(SvgCanvas& svg, const Window& w, bool top) {
  if (top) {
    DrawClient(svg, w, true);
    return;
  }
  const bool system = detail::DrawnBySystem(w);
  if (system)
    detail::DrawControl(svg, w);
  else
    detail::DrawNonClient(svg, w);
  const RECT in = detail::ClientInsets(w);
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) {
    DrawClient(svg, w, false);
    return;
  }
  if (!HasClientContent(w)) return;
  const RECT client = detail::ClientRect(w);
  svg.BeginWindow("", static_cast<int>(in.left), static_cast<int>(in.top), static_cast<int>(client.right),
                  static_cast<int>(client.bottom));
  DrawClient(svg, w, false);
  svg.EndWindow();
}

}  // namespace

std::string WindowPicture::Svg(HWND window) {
  const Window* w = detail::Find(window);
  if (w == nullptr || window == detail::Wins().desktop) return std::string();
  const RECT client = detail::ClientRect(*w);
  SvgCanvas svg(static_cast<int>(client.right), static_cast<int>(client.bottom), detail::ToUtf8(w->text));
  DrawWindow(svg, *w, true);
  return svg.Finish();
}

bool WindowPicture::Write(HWND window, const std::string& path, std::string* error) {
  std::string svg = Svg(window);
  if (svg.empty()) {
    if (error != nullptr) *error = "no such window";
    return false;
  }
  // Whole or not at all: a picture cut short by a full disk would pass for the window.
  return io::WriteOutputFile(path, error, [&svg](std::ostream& out) { out << svg; });
}

}  // namespace win
