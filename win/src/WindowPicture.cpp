// A window and its children, drawn bottom of the z-order first, each moved to its place and
// clipped to its rectangle.

#include "win/testing/WindowPicture.h"

#include <fstream>

#include "PictureControls.h"
#include "PictureGdi.h"
#include "PictureSvg.h"
#include "WindowsState.h"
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

void DrawWindow(SvgCanvas& svg, const Window& w, bool top) {
  const int width = static_cast<int>(w.rect.right - w.rect.left), height = static_cast<int>(w.rect.bottom - w.rect.top);
  const bool system = detail::DrawnBySystem(w);
  // Top-level windows and dialogs are erased with the face colour before they paint.
  if (top || detail::Upper(w.className) == "#32770") svg.Fill(0, 0, width, height, GetSysColor(COLOR_BTNFACE));
  if (system) detail::DrawControl(svg, w);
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
  if (!system && !top) detail::DrawNonClient(svg, w);
}

}  // namespace

std::string WindowPicture::Svg(HWND window) {
  const Window* w = detail::Find(window);
  if (w == nullptr || window == detail::Wins().desktop) return std::string();
  SvgCanvas svg(static_cast<int>(w->rect.right - w->rect.left), static_cast<int>(w->rect.bottom - w->rect.top),
                detail::ToUtf8(w->text));
  DrawWindow(svg, *w, true);
  return svg.Finish();
}

bool WindowPicture::Write(HWND window, const std::string& path, std::string* error) {
  std::string svg = Svg(window);
  if (svg.empty()) {
    if (error != nullptr) *error = "no such window";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << svg;
  out.close();
  if (!out) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace win
