// "AI Panel Suite" and "AI Panel Flyout Menu Suite".
#include "sdk/suites/PanelSuite.h"

#include "host/core/Failures.h"
#include "host/core/Panels.h"
#include "host/core/Registry.h"

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace {

// Each macro returns the EnterCall error from the enclosing function; the trailing-underscore name
// keeps it from colliding with locals.
#define ENTER_FLYOUT(op) \
  if (HostErr e_ = host::EnterCall(kAIPanelFlyoutMenuSuite, op)) return e_
#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIPanelSuite, op)) return e_

// Linear search by id; the pointer returned points into the menu's item vector.
host::FlyoutItem* FindItem(host::FlyoutMenuInfo* menu, uint32_t itemID) {
  for (auto& item : menu->items)
    if (item.id == itemID) return &item;
  return nullptr;
}

HostErr CreateMenu(FlyoutMenuRef* menu) {
  ENTER_FLYOUT("Create");
  if (menu == nullptr) return kBadParameterErr;
  *menu = host::NewFlyoutMenu();
  return kNoErr;
}

HostErr DestroyMenu(FlyoutMenuRef menu) {
  ENTER_FLYOUT("Destroy");
  return host::DestroyFlyoutMenu(menu);
}

// Shared by both append calls, which do the EnterCall check themselves. Refusing an unknown menu
// or an id already used keeps ids unique within a menu, so FindItem finds at most one match.
HostErr Append(FlyoutMenuRef menu, uint32_t itemID, const char* text, bool separator) {
  host::FlyoutMenuInfo* m = host::FindFlyoutMenu(menu);
  if (m == nullptr || FindItem(m, itemID) != nullptr) return kBadParameterErr;
  host::FlyoutItem item;
  item.id = itemID;
  item.text = text ? text : "";
  item.separator = separator;
  m->items.push_back(item);
  return kNoErr;
}

HostErr AppendItem(FlyoutMenuRef menu, uint32_t itemID, const char* text) {
  ENTER_FLYOUT("AppendItem");
  // Text items must have text; only separators are appended with an empty string.
  if (text == nullptr) return kBadParameterErr;
  return Append(menu, itemID, text, false);
}

HostErr AppendSeparator(FlyoutMenuRef menu, uint32_t itemID) {
  ENTER_FLYOUT("AppendSeparator");
  // A separator still occupies an id, so that id cannot be reused in this menu.
  return Append(menu, itemID, "", true);
}

HostErr CountItems(FlyoutMenuRef menu, int32_t* count) {
  ENTER_FLYOUT("CountItems");
  host::FlyoutMenuInfo* m = host::FindFlyoutMenu(menu);
  if (m == nullptr || count == nullptr) return kBadParameterErr;
  *count = static_cast<int32_t>(m->items.size());
  return kNoErr;
}

// Unknown menu and unknown item both give kBadParameterErr.
HostErr EnableMenuItem(FlyoutMenuRef menu, uint32_t itemID, bool enable) {
  ENTER_FLYOUT("EnableItem");
  host::FlyoutMenuInfo* m = host::FindFlyoutMenu(menu);
  host::FlyoutItem* item = m ? FindItem(m, itemID) : nullptr;
  if (item == nullptr) return kBadParameterErr;
  item->enabled = enable;
  return kNoErr;
}

HostErr CheckMenuItem(FlyoutMenuRef menu, uint32_t itemID, bool check) {
  ENTER_FLYOUT("CheckItem");
  host::FlyoutMenuInfo* m = host::FindFlyoutMenu(menu);
  host::FlyoutItem* item = m ? FindItem(m, itemID) : nullptr;
  if (item == nullptr) return kBadParameterErr;
  item->checked = check;
  return kNoErr;
}

// All checks on the arguments are left to host::NewPanel.
HostErr Create(PluginRef plugin, const char* id, const char* title, int32_t stateCount, const PanelSize* minimumSize,
               bool resizable, FlyoutMenuRef flyout, void* userData, PanelRef* panel) {
  ENTER("Create");
  return host::NewPanel(plugin, id, title, stateCount, minimumSize, resizable, flyout, userData, panel);
}

HostErr Destroy(PanelRef panel) {
  ENTER("Destroy");
  return host::DestroyPanel(panel);
}

HostErr Show(PanelRef panel, bool show) {
  ENTER("Show");
  return host::ShowPanel(panel, show);
}

HostErr IsShown(PanelRef panel, bool* shown) {
  ENTER("IsShown");
  const host::PanelInfo* p = host::FindPanel(panel);
  if (p == nullptr || shown == nullptr) return kBadParameterErr;
  *shown = p->shown;
  return kNoErr;
}

HostErr GetSize(PanelRef panel, PanelSize* size) {
  ENTER("GetSize");
  const host::PanelInfo* p = host::FindPanel(panel);
  if (p == nullptr || size == nullptr) return kBadParameterErr;
  *size = p->size;
  return kNoErr;
}

// The size is copied and host::SetPanelSize decides whether the panel accepts it.
HostErr SetSize(PanelRef panel, const PanelSize* size) {
  ENTER("SetSize");
  if (size == nullptr) return kBadParameterErr;
  return host::SetPanelSize(panel, *size);
}

// The output is cleared before the window check, so a failure under the Windows shim leaves the
// caller holding null along with kMissingErr. In that build a null or no-longer-valid window gives
// kMissingErr; in other builds the stored pointer is returned as is, null included.
HostErr GetPlatformWindow(PanelRef panel, void** window) {
  ENTER("GetPlatformWindow");
  const host::PanelInfo* p = host::FindPanel(panel);
  if (p == nullptr || window == nullptr) return kBadParameterErr;
  *window = nullptr;
#ifdef FOLIX_HOST_WINSHIM
  if (p->window == nullptr || !IsWindow(static_cast<HWND>(p->window))) return kMissingErr;
#endif
  *window = p->window;
  return kNoErr;
}

HostErr GetUserData(PanelRef panel, void** userData) {
  ENTER("GetUserData");
  const host::PanelInfo* p = host::FindPanel(panel);
  if (p == nullptr || userData == nullptr) return kBadParameterErr;
  *userData = p->userData;
  return kNoErr;
}

// proc is not checked, so a null proc is stored as given.
HostErr SetFlyoutMenuPressedProc(PanelRef panel, PanelFlyoutMenuProc proc) {
  ENTER("SetFlyoutMenuPressedProc");
  host::PanelInfo* p = host::FindPanel(panel);
  if (p == nullptr) return kBadParameterErr;
  p->flyoutProc = proc;
  return kNoErr;
}

HostErr SetSizeChangedProc(PanelRef panel, PanelSizeChangedProc proc) {
  ENTER("SetSizeChangedProc");
  host::PanelInfo* p = host::FindPanel(panel);
  if (p == nullptr) return kBadParameterErr;
  p->sizeProc = proc;
  return kNoErr;
}

const PanelFlyoutMenuSuite kFlyoutTable = {CreateMenu, DestroyMenu, AppendItem, AppendSeparator,
                                           CountItems, EnableMenuItem, CheckMenuItem};
const PanelSuite kPanelTable = {Create, Destroy, Show, IsShown, GetSize, SetSize, GetPlatformWindow, GetUserData,
                                SetFlyoutMenuPressedProc, SetSizeChangedProc};
// With &&, the panel suite is registered only if the flyout suite's registration returned true.
const bool registered = host::RegisterSuite(kAIPanelFlyoutMenuSuite, &kFlyoutTable) &&
                        host::RegisterSuite(kAIPanelSuite, &kPanelTable);

}  // namespace
