/*
 * Registers a panel plug-in's Window and About menu items and its timer with the host, answers the
 * host's menu go and update messages, runs the About dialog and tears the panel down. Every
 * routine works on a PanelPluginCommon that the caller owns, and InitPanelPluginCommon must run
 * first: it nulls every handle and fills in name and version, and RegisterPluginMenus then uses
 * the name as the About item's name and as the Window item's text. The menu handlers compare the
 * message's item with the handles stored at registration. ShowAboutBox hands the same block to
 * AboutDialogProc through the dialog's init parameter.
 */
#include "datamerge/common/PanelPlugin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/Suites.h"

namespace datamerge {

namespace {

// Cuts the text to 63 bytes plus the NUL; a null text leaves the field empty.
void CopyText(char (&field)[64], const char* text) {
  std::snprintf(field, sizeof field, "%s", text != nullptr ? text : "");
}

// Walks the host's groups for the shared About group; a failing call ends the walk as "not
// found". Only a failing count is an error.
HostErr FindAboutGroup(bool& found) {
  // Cleared first, so a failed count or a walk that stops early still leaves found false.
  found = false;
  int32_t count = 0;
  if (HostErr err = sAIMenu->CountMenuGroups(&count); err != kNoErr) return err;
  for (int32_t i = 0; i < count; ++i) {
    MenuGroupHandle group = nullptr;
    const char* name = nullptr;
    if (sAIMenu->GetNthMenuGroup(i, &group) != kNoErr) break;
    if (sAIMenu->GetMenuGroupName(group, &name) != kNoErr) break;
    if (name != nullptr && std::strcmp(name, kAboutGroupName) == 0) {
      found = true;
      break;
    }
  }
  return kNoErr;
}

}  // namespace

void InitPanelPluginCommon(PanelPluginCommon& common, const PluginIdentity& identity) {
  // Zeroing nulls every handle, the saved procedure and the GDI objects and clears busy; the menu
  // handlers and ShutdownPanelPlugin test these for null before they use them.
  std::memset(&common, 0, sizeof common);
  CopyText(common.name, identity.name);
  CopyText(common.version, identity.version);
}

HostErr RegisterPluginMenus(MessageData* message, PanelPluginCommon& common, const PluginIdentity& identity) {
  // Without a name, windowItem stays null, so both menu handlers skip the Window branch.
  if (identity.windowItemName != nullptr) {
    HostErr err = sAIMenu->AddMenuItem(message->self, identity.windowItemName, kToolPalettesMenuGroup,
                                       common.name, kMenuItemWantsUpdateOption, &common.windowItem);
    if (err != kNoErr) return err;
  }
  bool found = false;
  if (HostErr err = FindAboutGroup(found); err != kNoErr) return err;
  if (!found) {
    // The first data-merge plug-in to start makes the group; failures here are not reported.
    MenuItemHandle parent = nullptr;
    if (sAIMenu->AddMenuItem(message->self, kAboutGroupName, kAboutMenuGroup, kAboutGroupText, 0, &parent) ==
        kNoErr) {
      MenuGroupHandle group = nullptr;
      sAIMenu->AddMenuGroupAsSubMenu(kAboutGroupName, kMenuGroupSortAlphabeticallyOption, parent, &group);
    }
  }
  // The About item's text is the plug-in name with "..." after it, so "Merge" becomes "Merge...".
  // The item goes into the shared group whether this call made the group or an earlier plug-in
  // did, and its error is the routine's result.
  const std::string text = std::string(common.name) + "...";
  return sAIMenu->AddMenuItem(message->self, common.name, kAboutGroupName, text.c_str(), 0, &common.aboutItem);
}

HostErr RegisterPluginTimer(MessageData* message, PanelPluginCommon& common, const PluginIdentity& identity) {
  // The handle lands in common.timer; the period is passed through unchanged.
  return sAITimer->AddTimer(message->self, identity.timerName, identity.timerPeriod, &common.timer);
}

HostErr OnPluginMenuGo(MessageData* message, PanelPluginCommon& common) {
  auto* menu = reinterpret_cast<MenuMessage*>(message);
  // The null checks keep a null menuItem in the message from matching a handle that was never
  // registered. When IsShown fails, shown stays false, so the panel is shown.
  if (menu->menuItem == common.windowItem && common.windowItem != nullptr && common.panel != nullptr) {
    bool shown = false;
    sAIPanel->IsShown(common.panel, &shown);
    sAIPanel->Show(common.panel, !shown);
  } else if (menu->menuItem == common.aboutItem && common.aboutItem != nullptr) {
    ShowAboutBox(message, common);
  }
  return kNoErr;
}

HostErr OnPluginMenuUpdate(MessageData*, PanelPluginCommon& common) {
  // The check mark follows the panel's visibility. Update messages come because the Window item
  // was added with kMenuItemWantsUpdateOption.
  if (common.panel != nullptr && common.windowItem != nullptr) {
    bool shown = false;
    sAIPanel->IsShown(common.panel, &shown);
    sAIMenu->CheckItem(common.windowItem, shown);
  }
  return kNoErr;
}

HINSTANCE FindPluginInstance(PluginRef self) {
  AccessRef access = nullptr;
  void* instance = nullptr;
  // A missing suite or any failing call gives null instead of a partial result.
  if (sAIPlugin == nullptr || sSPAccess == nullptr) return nullptr;
  if (sAIPlugin->GetPluginAccess(self, &access) != kNoErr) return nullptr;
  if (sSPAccess->GetInstance(access, &instance) != kNoErr) return nullptr;
  return static_cast<HINSTANCE>(instance);
}

INT_PTR ShowAboutBox(MessageData* message, const PanelPluginCommon& common) {
  // The block's address travels as the init parameter and AboutDialogProc reads it back on
  // WM_INITDIALOG. The call blocks until EndDialog.
  HINSTANCE instance = FindPluginInstance(message->self);
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(kAboutDialogId), nullptr, AboutDialogProc,
                         reinterpret_cast<LPARAM>(&common));
}

void CenterDialogOnDesktop(HWND dialog) {
  RECT desktop{}, box{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(dialog, &box);
  // The desktop window's rectangle starts at 0,0, so right and bottom serve as its width and
  // height. For example, a right of 1920 and a box 400 wide give left (1920 − 400) / 2 = 760.
  const int left = (desktop.right - (box.right - box.left)) / 2;
  const int top = (desktop.bottom - (box.bottom - box.top)) / 2;
  SetWindowPos(dialog, HWND_TOPMOST, left, top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialogOnDesktop(dialog);
      const auto* common = reinterpret_cast<const PanelPluginCommon*>(lParam);
      if (common != nullptr) {
        char line[160];
        // Name and version are each at most 63 bytes, so "name version" always fits in 160.
        std::snprintf(line, sizeof line, "%s %s", common->name, common->version);
        SetDlgItemTextA(dialog, kAboutNameControl, line);
      }
      // Returning TRUE lets the dialog manager give focus to its default control.
      return TRUE;
    }
    case WM_COMMAND:
      // Only OK closes the box: Escape and the close box are left unhandled.
      if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void ShutdownPanelPlugin(PanelPluginCommon& common) {
  if (common.panel != nullptr) {
    void* window = nullptr;
    // The saved procedure goes back before DestroyWindow, so the destruction messages reach the
    // panel's own procedure and not the plug-in's subclass.
    if (sAIPanel->GetPlatformWindow(common.panel, &window) == kNoErr && window != nullptr) {
      auto hwnd = static_cast<HWND>(window);
      if (common.savedWindowProc != nullptr)
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(common.savedWindowProc));
      DestroyWindow(hwnd);
    }
    sAIPanel->Destroy(common.panel);
    // Nulling the fields makes a second call skip this branch. The brush and font are freed only
    // here, so they are freed only when a panel existed.
    common.panel = nullptr;
    common.savedWindowProc = nullptr;
    if (common.brush != nullptr) DeleteObject(common.brush);
    if (common.font != nullptr) DeleteObject(common.font);
    common.brush = nullptr;
    common.font = nullptr;
  }
  // The flyout is handled apart from the panel and is destroyed even without one.
  if (common.flyout != nullptr) {
    sAIPanelFlyoutMenu->Destroy(common.flyout);
    common.flyout = nullptr;
  }
}

}  // namespace datamerge
