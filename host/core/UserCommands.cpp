// The runner's commands for what a user does: menus, panels, dialogs, list rows, files.
#include <charconv>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "host/core/DocumentWindows.h"
#include "host/core/FileDialogs.h"
#include "host/core/Menus.h"
#include "host/core/Panels.h"
#include "host/core/Pictures.h"
#include "host/core/Scenario.h"
#include "host/core/Text.h"
#include "host/core/UserCommands.h"
#include "host/doc/Document.h"
#include "sdk/suites/MenuSuite.h"

#ifdef FOLIX_HOST_WINSHIM
#include <commctrl.h>
#include <windows.h>

#include "win/testing/RunnerFiles.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"
#endif

namespace host {

bool ParseInt(const std::string& s, int* value) {
  // The whole word must be consumed, so "12x" fails. A leading '+' or space also fails, and an
  // out-of-range value sets an error code.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size();
}

// NaN fails both comparisons, the infinities one of them.
bool WithinInt(double v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// Width is right - left and height is top - bottom, each scaled by the zoom. A 1000-wide view at
// zoom 3e6 is 3e9 pixels, which is past int, so the result is false.
bool ViewWithinInt(const RealRect& bounds, double zoom) {
  return WithinInt((bounds.right - bounds.left) * zoom) && WithinInt((bounds.top - bounds.bottom) * zoom);
}

bool ParseReal(const std::string& s, double* value) {
  double v = 0;
  // from_chars accepts forms such as "1e3", "inf" and "nan". WithinInt then rejects the last two,
  // and *value is written only on success.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !WithinInt(v)) return false;
  *value = v;
  return true;
}

namespace {

using Args = std::vector<std::string>;

// Appended to failure messages so the scenario output shows the host's error number.
std::string Code(HostErr err) { return " (code " + std::to_string(err) + ")"; }

std::string Menu(const ScenarioContext&, const Args& args) {
  if (args.size() != 1) return "menu wants one item name or text";
  // Menus are refreshed before the lookup, so items are found as they stand after the earlier
  // commands.
  UpdateMenus();
  MenuItemInfo* item = FindMenuItemByNameOrText(args[0]);
  if (item == nullptr) return "menu: no item '" + args[0] + "'";
  if (HostErr err = ChooseMenuItem(item->handle); err != kNoErr) return "menu " + args[0] + " failed" + Code(err);
  return "";
}

PanelInfo* PanelNamed(const std::string& name, std::string* error) {
  PanelInfo* p = FindPanelByName(name);
  if (p == nullptr) *error = "no panel '" + name + "'";
  return p;
}

// Shows a panel the way a user does: through its item in the Window menu, unless it is shown.
std::string ShowPanel(const ScenarioContext&, const Args& args) {
  if (args.size() != 1) return "show-panel wants one panel title";
  // A panel that is already shown is left as it is, so the command can run twice without choosing
  // its menu item again.
  if (PanelInfo* p = FindPanelByName(args[0]); p != nullptr && p->shown) return "";
  UpdateMenus();
  for (const MenuItemInfo* item : MenuItemsOf(kToolPalettesMenuGroup))
    if (PlatformToUtf8(item->text) == args[0] || item->name == args[0]) {
      if (HostErr err = ChooseMenuItem(item->handle); err != kNoErr) return "show-panel failed" + Code(err);
      return "";
    }
  return "show-panel: the Window menu has no item '" + args[0] + "'";
}

std::string Flyout(const ScenarioContext&, const Args& args) {
  if (args.size() != 2) return "flyout wants a panel title and an item number or text";
  std::string error;
  PanelInfo* p = PanelNamed(args[0], &error);
  if (p == nullptr) return "flyout: " + error;
  const FlyoutMenuInfo* menu = FindFlyoutMenu(p->flyout);
  if (menu == nullptr) return "flyout: panel '" + args[0] + "' has no flyout menu";
  int number = 0;
  // A numeric word matches by item id. Any word also matches a non-separator item by its text, and
  // the first item in the list that matches either way is chosen.
  bool byNumber = ParseInt(args[1], &number);
  for (const FlyoutItem& item : menu->items)
    if ((byNumber && item.id == static_cast<uint32_t>(number)) || (!item.separator && PlatformToUtf8(item.text) == args[1])) {
      if (HostErr err = ChooseFlyoutItem(p->handle, item.id); err != kNoErr) return "flyout failed" + Code(err);
      return "";
    }
  return "flyout: panel '" + args[0] + "' has no item '" + args[1] + "'";
}

std::string ResizePanelCommand(const ScenarioContext&, const Args& args) {
  int w = 0, h = 0;
  if (args.size() != 3 || !ParseInt(args[1], &w) || !ParseInt(args[2], &h))
    return "resize-panel wants a panel title, a width and a height";
  std::string error;
  PanelInfo* p = PanelNamed(args[0], &error);
  if (p == nullptr) return "resize-panel: " + error;
  if (HostErr err = ResizePanel(p->handle, PanelSize{w, h}); err != kNoErr) return "resize-panel failed" + Code(err);
  return "";
}

std::string FileDialog(const ScenarioContext&, const Args& args) {
  if (args.size() != 1) return "file-dialog wants a path or 'cancel'";
  // The single word "cancel" answers with no file; any other word is taken as the chosen path.
  AnswerFileDialog(args[0] == "cancel" ? std::nullopt : std::optional<std::string>(args[0]));
  return "";
}

std::string View(const ScenarioContext&, const Args& args) {
  double v[5];
  if (args.size() != 5) return "view wants left, top, right, bottom and zoom";
  // All five numbers pass ParseReal before the document or the zoom is checked, so each one is
  // finite and within int range.
  for (int i = 0; i < 5; ++i)
    if (!ParseReal(args[static_cast<std::size_t>(i)], &v[i]))
      return "view: '" + args[static_cast<std::size_t>(i)] + "' is no number within the range of an int";
  doc::Document* d = doc::documents().current();
  if (d == nullptr) return "view: no document is open";
  // A zoom of 0 or less is refused before the pixel-size check, so the later product never has a
  // zero or negative zoom.
  if (v[4] <= 0) return "view: the zoom must be above 0";
  const RealRect bounds{v[0], v[1], v[2], v[3]};
  if (!ViewWithinInt(bounds, v[4]))
    return "view: at that zoom the view is more pixels wide or high than the range of an int";
  // Bounds and zoom are stored only after every check has passed; the document windows are then
  // synced to them.
  d->viewBounds = bounds;
  d->zoom = v[4];
  SyncDocumentWindows();
  return "";
}

#ifdef FOLIX_HOST_WINSHIM

// "ok", "cancel", "click:<id>", "text:<id>=<text>", "select:<id>=<index>", "check:<id>=<0|1>",
// "ticks:<n>", "picture:<name>".
bool ParseStep(const std::string& word, win::DialogStep* step) {
  // substr(8) drops the eight characters of "picture:". rfind at position 0 tests only the prefix.
  if (word.rfind("picture:", 0) == 0) {
    std::string name = word.substr(8);
    if (!IsPictureName(name)) return false;
    *step = win::DialogStep::Call([name](HWND dialog) {
      if (std::string error = WriteWindowPicture(dialog, name); !error.empty())
        ScenarioPrint("picture " + name + ": " + error);
    });
    return true;
  }
  if (word == "ok") {
    *step = win::DialogStep::Enter();
    return true;
  }
  if (word == "cancel") {
    *step = win::DialogStep::Escape();
    return true;
  }
  // The remaining forms are kind:rest. click and ticks take a bare int, and text, select and check
  // take id=value.
  std::size_t colon = word.find(':');
  if (colon == std::string::npos) return false;
  std::string kind = word.substr(0, colon), rest = word.substr(colon + 1);
  int id = 0, value = 0;
  if (kind == "click" && ParseInt(rest, &id)) {
    *step = win::DialogStep::Click(id);
    return true;
  }
  // The tick count must lie in 0..kMaxScenarioTicks; otherwise the word falls through to the
  // id=value forms and fails.
  if (kind == "ticks" && ParseInt(rest, &value) && value >= 0 && value <= kMaxScenarioTicks) {
    *step = win::DialogStep::Ticks(value);
    return true;
  }
  std::size_t eq = rest.find('=');
  if (eq == std::string::npos || !ParseInt(rest.substr(0, eq), &id)) return false;
  // Everything after the first '=' is kept, so "text:5=a=b" sets the text "a=b".
  std::string text = rest.substr(eq + 1);
  if (kind == "text") {
    *step = win::DialogStep::SetText(id, text);
    return true;
  }
  if (kind == "select" && ParseInt(text, &value)) {
    *step = win::DialogStep::Select(id, value);
    return true;
  }
  if (kind == "check" && ParseInt(text, &value)) {
    *step = win::DialogStep::Check(id, value);
    return true;
  }
  return false;
}

std::string Dialog(const ScenarioContext&, const Args& args) {
  std::vector<win::DialogStep> steps;
  for (const std::string& word : args) {
    win::DialogStep step;
    // Every word is parsed before anything is queued, so one bad step leaves no partial answer
    // registered.
    if (!ParseStep(word, &step)) return "dialog: cannot read the step '" + word + "'";
    steps.push_back(std::move(step));
  }
  win::WindowScript::AnswerDialog(std::move(steps));
  return "";
}

std::string MessageBoxAnswer(const ScenarioContext&, const Args& args) {
  // Button words map to the standard Windows dialog result IDs, and matching is exact.
  static const std::pair<const char*, int> names[] = {{"ok", IDOK},   {"cancel", IDCANCEL}, {"abort", IDABORT},
                                                      {"retry", IDRETRY}, {"ignore", IDIGNORE}, {"yes", IDYES},
                                                      {"no", IDNO}};
  if (args.size() != 1) return "message-box wants one button";
  for (const auto& [name, id] : names)
    if (args[0] == name) {
      win::WindowScript::AnswerMessageBox(id);
      return "";
    }
  return "message-box: no button '" + args[0] + "'";
}

std::string FileName(const ScenarioContext&, const Args& args) {
  if (args.size() != 1) return "file-name wants a path or 'cancel'";
  win::WindowScript::AnswerFileName(args[0] == "cancel" ? std::nullopt : std::optional<std::string>(args[0]));
  return "";
}

}  // namespace

// The first list view in the panel's window.
HWND PanelList(const std::string& panel, std::string* error) {
  PanelInfo* p = PanelNamed(panel, error);
  if (p == nullptr) return nullptr;
  auto window = static_cast<HWND>(p->window);
  if (!IsWindow(window)) {
    *error = "panel '" + panel + "' has no window";
    return nullptr;
  }
  // Only the direct children of the panel window are searched, in their window order. The first
  // child whose class is SysListView32 is returned.
  for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (win::WindowScript::ClassName(c) == "SysListView32") return c;
  *error = "panel '" + panel + "' shows no list";
  return nullptr;
}

namespace {

std::string SelectRow(const ScenarioContext&, const Args& args) {
  int row = 0;
  if (args.size() != 2 || !ParseInt(args[1], &row)) return "select-row wants a panel title and a row number";
  std::string error;
  HWND list = PanelList(args[0], &error);
  if (list == nullptr) return "select-row: " + error;
  // Row -1 is accepted, as is any row from 0 to the count from LVM_GETITEMCOUNT minus one.
  if (row < -1 || row >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)))
    return "select-row: the list has no row " + args[1];
  win::WindowScript::SelectRow(list, row);
  return "";
}

std::string DoubleClickCell(const ScenarioContext&, const Args& args) {
  int row = 0, column = 0;
  if (args.size() != 3 || !ParseInt(args[1], &row) || !ParseInt(args[2], &column))
    return "double-click wants a panel title, a row and a column";
  std::string error;
  HWND list = PanelList(args[0], &error);
  if (list == nullptr) return "double-click: " + error;
  // Unlike select-row, this command refuses -1, so only an existing row can be double-clicked.
  if (row < 0 || row >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)))
    return "double-click: the list has no row " + args[1];
  win::WindowScript::DoubleClick(list, row, column);
  return "";
}

// Files move between the scenario's folder and the plug-ins' sandbox.
std::string CopyIn(const ScenarioContext& context, const Args& args) {
  if (args.size() != 2) return "copy-in wants a file and a Windows path";
  std::string why;
  // An empty path means the Windows path could not be placed in the sandbox, and the reason is in
  // why.
  const std::filesystem::path target = win::SandboxPlace(args[1], &why);
  if (target.empty()) return "copy-in: " + why;
  std::error_code ec;
  // The parent folders are created first. copy_file then reuses ec, so only the copy's own result
  // decides the reply.
  std::filesystem::create_directories(target.parent_path(), ec);
  // The source is resolved against the scenario's folder, and an existing target is replaced.
  std::filesystem::copy_file(context.Resolve(args[0]), target, std::filesystem::copy_options::overwrite_existing, ec);
  return ec ? "copy-in " + args[0] + ": " + ec.message() : "";
}

std::string CopyOut(const ScenarioContext& context, const Args& args) {
  if (args.size() != 2) return "copy-out wants a Windows path and a file name";
  std::filesystem::path source = win::WinScript::HostPath(args[0]);
  std::error_code ec;
  // A Windows path with no host counterpart, or one that is not a regular file, is reported as
  // missing before any copy starts.
  if (source.empty() || !std::filesystem::is_regular_file(source, ec)) return "copy-out: no file '" + args[0] + "'";
  // The file lands in the scenario's output folder under the given name, replacing any earlier
  // file of that name.
  std::filesystem::path target = context.outDir / args[1];
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
  return ec ? "copy-out " + args[0] + ": " + ec.message() : "";
}

#endif

// Runs during static initialization and registers each handler under its scenario word. The
// Windows-only commands exist only in a FOLIX_HOST_WINSHIM build.
const bool registered = [] {
  RegisterScenarioCommand("menu", Menu);
  RegisterScenarioCommand("show-panel", ShowPanel);
  RegisterScenarioCommand("flyout", Flyout);
  RegisterScenarioCommand("resize-panel", ResizePanelCommand);
  RegisterScenarioCommand("file-dialog", FileDialog);
  RegisterScenarioCommand("view", View);
#ifdef FOLIX_HOST_WINSHIM
  RegisterScenarioCommand("dialog", Dialog);
  RegisterScenarioCommand("message-box", MessageBoxAnswer);
  RegisterScenarioCommand("file-name", FileName);
  RegisterScenarioCommand("select-row", SelectRow);
  RegisterScenarioCommand("double-click", DoubleClickCell);
  RegisterScenarioCommand("copy-in", CopyIn);
  RegisterScenarioCommand("copy-out", CopyOut);
#endif
  return true;
}();

}  // namespace
}  // namespace host
