// The runner's "select <x> <y>" / "select none" (the frontmost text frame under an artwork
// point of the current document becomes the only selected art) and "type <panel> <text>" (the
// panel's edit box takes the text as typed, "\r", "\n" and "\\" read as escapes).
#include <string>
#include <vector>

#include "host/core/Panels.h"
#include "host/core/Scenario.h"
#include "host/core/UserCommands.h"
#include "host/doc/Bounds.h"
#include "host/doc/Document.h"

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>

#include "win/testing/WindowScript.h"
#endif

namespace host {
namespace {

using Args = std::vector<std::string>;

// With two arguments, both must parse as numbers; "none" must be the only argument.
std::string Select(const ScenarioContext&, const Args& args) {
  double x = 0, y = 0;
  const bool none = args.size() == 1 && args[0] == "none";
  if (!none && (args.size() != 2 || !ParseReal(args[0], &x) || !ParseReal(args[1], &y)))
    return "select wants an artwork point x y, or 'none'";
  doc::Document* d = doc::documents().current();
  if (d == nullptr) return "select: no document is open";
  doc::Art* chosen = nullptr;
  // The walk clears selection on every art first, so a failed lookup still leaves nothing
  // selected. The first text frame in walk order whose bounds hold the point is chosen; edges
  // count, and y is tested between bottom and top. With a frame of left 0, right 100, bottom 0 and
  // top 50, the point 100 50 selects it.
  d->walk([&](doc::Art* a) {
    a->selected = false;
    if (none || chosen != nullptr || a->type != kTextFrameArt) return;
    const RealRect b = doc::artBounds(*a);
    if (b.left <= x && x <= b.right && b.bottom <= y && y <= b.top) chosen = a;
  });
  if (none) return "";
  if (chosen == nullptr) return "select: no text frame at " + args[0] + " " + args[1];
  chosen->selected = true;
  return "";
}

#ifdef FOLIX_HOST_WINSHIM

// "\r", "\n" and "\\" become one character each. Any other backslash pair, such as "\t", and a
// trailing backslash are kept as written.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'r' || next == 'n' || next == '\\') {
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Type(const ScenarioContext&, const Args& args) {
  if (args.size() != 2) return "type wants a panel title and a text";
  PanelInfo* p = FindPanelByName(args[0]);
  if (p == nullptr) return "type: no panel '" + args[0] + "'";
  HWND edit = nullptr;
  // Only direct children are searched, in window order; the first whose class is EDIT wins.
  for (HWND c = GetWindow(static_cast<HWND>(p->window), GW_CHILD); c != nullptr && edit == nullptr;
       c = GetWindow(c, GW_HWNDNEXT))
    if (win::WindowScript::ClassName(c) == "EDIT") edit = c;
  if (edit == nullptr) return "type: panel '" + args[0] + "' shows no edit box";
  // The box is emptied first, so the typed text replaces what it held instead of adding to it.
  SetWindowTextW(edit, u"");
  win::WindowScript::Type(edit, Unescape(args[1]));
  return "";
}

#endif

// select is always registered; type exists only in the Windows-shim build.
const bool registered = [] {
  RegisterScenarioCommand("select", Select);
#ifdef FOLIX_HOST_WINSHIM
  RegisterScenarioCommand("type", Type);
#endif
  return true;
}();

}  // namespace
}  // namespace host
