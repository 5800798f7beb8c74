// The runner's "drag <panel> <row> <x> <y>": a list row dragged onto an artwork point of the
// current document, through a few cursor samples, and released there.
#include <cmath>
#include <string>
#include <vector>

#include "host/core/DocumentWindows.h"
#include "host/core/Scenario.h"
#include "host/core/UserCommands.h"
#include "host/core/WindowExtent.h"
#include "host/doc/Document.h"

#ifdef FOLIX_HOST_WINSHIM
#include <commctrl.h>
#include <windows.h>

#include "win/testing/WindowScript.h"
#endif

namespace host {
namespace {

#ifdef FOLIX_HOST_WINSHIM

constexpr int kSteps = 4;

// The screen point of an artwork point: the view's artwork fills the drawing window's client
// area from its right and bottom edges. Worked out in reals, so that a point too far off the
// view for a cursor is told rather than counted past an int.
std::string ArtworkToScreen(const doc::Document& d, double x, double y, POINT* screen) {
  HWND drawing = static_cast<HWND>(DrawingWindow(d.handle()));
  RECT client{};
  POINT origin{};
  if (drawing == nullptr || !GetClientRect(drawing, &client) || !ClientToScreen(drawing, &origin))
    return "the document has no drawing window";
  const RealRect& v = d.viewBounds;
  const double left = std::trunc(client.right - (v.right - v.left) * d.zoom);
  const double top = std::trunc(client.bottom - (v.top - v.bottom) * d.zoom);
  const double column = std::trunc((x - v.left) * d.zoom + left);
  const double row = std::trunc((v.top - y) * d.zoom + top);
  // NaN fails both comparisons.
  auto onScreen = [](double at) { return at >= -kMaxWindowExtent && at <= kMaxWindowExtent; };
  if (!onScreen(column + origin.x) || !onScreen(row + origin.y))
    return "the artwork point lies farther off the view than the cursor goes (" + std::to_string(kMaxWindowExtent) +
           " pixels from the screen's corner)";
  *screen = POINT{static_cast<LONG>(column + origin.x), static_cast<LONG>(row + origin.y)};
  return "";
}

std::string Drag(const ScenarioContext&, const std::vector<std::string>& args) {
  int row = 0;
  double x = 0, y = 0;
  if (args.size() != 4 || !ParseInt(args[1], &row) || !ParseReal(args[2], &x) || !ParseReal(args[3], &y))
    return "drag wants a panel title, a row and an artwork point x y";
  std::string error;
  HWND list = PanelList(args[0], &error);
  if (list == nullptr) return "drag: " + error;
  if (row < 0 || row >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)))
    return "drag: the list has no row " + args[1];
  const doc::Document* d = doc::documents().current();
  if (d == nullptr) return "drag: no document is open";
  // A document file may bring any view.
  if (!ViewWithinInt(d->viewBounds, d->zoom))
    return "drag: at its zoom the document's view is more pixels wide or high than the range of an int";
  SyncDocumentWindows();
  POINT target{};
  if (std::string error = ArtworkToScreen(*d, x, y, &target); !error.empty()) return "drag: " + error;

  // The drag starts on the row; the cursor then comes to the point in a few steps.
  std::vector<win::CursorSample> samples;
  for (int i = kSteps - 1; i >= 0; --i)
    samples.push_back(win::CursorSample{static_cast<int>(target.x) - 8 * i, static_cast<int>(target.y) - 8 * i, true});
  win::WindowScript::Drag(list, row, std::move(samples));
  return "";
}

const bool registered = RegisterScenarioCommand("drag", Drag);

#endif

}  // namespace
}  // namespace host
