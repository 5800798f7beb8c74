// The runner's commands that look: what a panel's list, the undo steps, the menus and the last
// dialog hold, printed one line each in a stable form that tests can compare.
#include <string>
#include <vector>

#include "host/core/Menus.h"
#include "host/core/Panels.h"
#include "host/core/Scenario.h"
#include "host/core/Text.h"
#include "host/core/Undo.h"

#ifdef FOLIX_HOST_WINSHIM
#include <commctrl.h>
#include <windows.h>

#include "win/testing/WindowScript.h"
#endif

namespace host {
namespace {

using Args = std::vector<std::string>;

// Undo steps: "undo <n>: <undo text> | <redo text>".
std::string PrintUndo(const ScenarioContext&, const Args& args) {
  // Each command returns "" on success and an error text otherwise. Its output goes out line by
  // line through ScenarioPrint.
  if (!args.empty()) return "print-undo wants no arguments";
  const auto& steps = UndoSteps();
  // The count line comes first, so an empty undo history still prints a line to compare.
  ScenarioPrint("undo steps: " + std::to_string(steps.size()));
  for (std::size_t i = 0; i < steps.size(); ++i)
    ScenarioPrint("undo " + std::to_string(i + 1) + ": " + PlatformToUtf8(steps[i].undoText) + " | " +
                  PlatformToUtf8(steps[i].redoText));
  return "";
}

// Menu items in the order they were added: "menu <group> | <text> | <name> | enabled|disabled [checked]".
std::string PrintMenu(const ScenarioContext&, const Args& args) {
  if (!args.empty()) return "print-menu wants no arguments";
  // Items that asked for updates hear from their plug-ins first, so the printed enabled and
  // checked states are current.
  UpdateMenus();
  for (const MenuItemInfo* item : AllMenuItems())
    ScenarioPrint("menu " + item->group + " | " + PlatformToUtf8(item->text) + " | " + item->name + " | " +
                  (item->enabled ? "enabled" : "disabled") + (item->checked ? " checked" : ""));
  return "";
}

#ifdef FOLIX_HOST_WINSHIM

std::string Utf8(const char16_t* text) {
  // The first call, with no buffer, asks for the size in bytes including the ending NUL. If it
  // fails and returns 0, the string still gets one byte.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text), -1, out.data(), bytes, nullptr, nullptr);
  // Trims at the first NUL, dropping the terminator the conversion wrote.
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// The list of a panel: "columns: <title>\t<title>...", then "row <n>: <cell>\t<cell>...".
std::string PrintList(const ScenarioContext&, const Args& args) {
  if (args.size() != 1) return "print-list wants a panel title";
  PanelInfo* p = FindPanelByName(args[0]);
  if (p == nullptr) return "print-list: no panel '" + args[0] + "'";
  HWND list = nullptr;
  // The last direct child of the list-view class wins. Lists nested deeper are not seen.
  for (HWND c = GetWindow(static_cast<HWND>(p->window), GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (win::WindowScript::ClassName(c) == "SysListView32") list = c;
  if (list == nullptr) return "print-list: panel '" + args[0] + "' shows no list";
  // One buffer is reused for every column title and cell. Texts are cut by the list view at
  // kTextMax characters.
  constexpr int kTextMax = 32768;
  std::vector<char16_t> text(kTextMax);
  std::string line = "columns:";
  int columns = 0;
  for (;; ++columns) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    text[0] = 0;
    column.pszText = reinterpret_cast<LPWSTR>(text.data());
    column.cchTextMax = kTextMax;
    // Columns are counted by asking for each index until LVM_GETCOLUMNW fails. A list with no
    // columns prints "columns:" alone and rows with no cells.
    if (!SendMessageW(list, LVM_GETCOLUMNW, columns, reinterpret_cast<LPARAM>(&column))) break;
    line += (columns == 0 ? " " : "\t") + Utf8(text.data());
  }
  ScenarioPrint(line);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < rows; ++r) {
    line = "row " + std::to_string(r) + ":";
    for (int c = 0; c < columns; ++c) {
      LVITEMW item{};
      item.iSubItem = c;
      text[0] = 0;
      item.pszText = reinterpret_cast<LPWSTR>(text.data());
      item.cchTextMax = kTextMax;
      // A failed read leaves the cell empty, because text[0] was zeroed first.
      SendMessageW(list, LVM_GETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
      line += (c == 0 ? " " : "\t") + Utf8(text.data());
    }
    ScenarioPrint(line);
  }
  return "";
}

// The last dialog shown: its template, caption, result and control texts when it ended.
std::string PrintDialog(const ScenarioContext&, const Args& args) {
  if (!args.empty()) return "print-dialog wants no arguments";
  const auto& dialogs = win::WindowScript::Dialogs();
  if (dialogs.empty()) {
    ScenarioPrint("dialog: none shown");
    return "";
  }
  // Only the newest dialog record is printed.
  const win::DialogRecord& d = dialogs.back();
  ScenarioPrint("dialog " + std::to_string(d.templateId) + ": " + d.caption + " | " +
                (d.result == IDOK ? "ok" : d.result == IDCANCEL ? "cancel" : std::to_string(d.result)) +
                (d.unanswered ? " (unanswered)" : ""));
  for (const auto& [id, text] : d.texts) ScenarioPrint("control " + std::to_string(id) + ": " + text);
  return "";
}

#endif

// print-list and print-dialog read real windows, so they exist only in the window-shim build. The
// other two commands are registered in every build.
const bool registered = [] {
  RegisterScenarioCommand("print-undo", PrintUndo);
  RegisterScenarioCommand("print-menu", PrintMenu);
#ifdef FOLIX_HOST_WINSHIM
  RegisterScenarioCommand("print-list", PrintList);
  RegisterScenarioCommand("print-dialog", PrintDialog);
#endif
  return true;
}();

}  // namespace
}  // namespace host
