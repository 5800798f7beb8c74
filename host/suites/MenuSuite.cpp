/*
 * Implements the menu suite over the host's menu registry. Adding items and submenu groups is
 * forwarded whole to host functions. The other calls find a group or item by handle and read or
 * write its name, text, enabled flag or checked flag, returning kBadParameterErr for an unknown
 * handle or a null pointer.
 */
#include "sdk/suites/MenuSuite.h"

#include "host/core/Failures.h"
#include "host/core/Menus.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIMenuSuite, op)) return e_

HostErr AddMenuItem(PluginRef plugin, const char* name, const char* groupName, const char* text, int32_t options,
                    MenuItemHandle* item) {
  ENTER("AddMenuItem");
  // All argument checks and the result come from host::AddMenuItem.
  return host::AddMenuItem(plugin, name, groupName, text, options, item);
}

HostErr AddMenuGroupAsSubMenu(const char* name, int32_t options, MenuItemHandle parent, MenuGroupHandle* group) {
  ENTER("AddMenuGroupAsSubMenu");
  // Likewise forwarded unchanged to the host.
  return host::AddMenuGroupAsSubMenu(name, options, parent, group);
}

HostErr CountMenuGroups(int32_t* count) {
  ENTER("CountMenuGroups");
  if (count == nullptr) return kBadParameterErr;
  *count = static_cast<int32_t>(host::MenuGroups().size());
  return kNoErr;
}

HostErr GetNthMenuGroup(int32_t index, MenuGroupHandle* group) {
  ENTER("GetNthMenuGroup");
  const auto& groups = host::MenuGroups();
  if (group == nullptr || index < 0 || index >= static_cast<int32_t>(groups.size())) return kBadParameterErr;
  *group = groups[static_cast<std::size_t>(index)].handle;
  return kNoErr;
}

HostErr GetMenuGroupName(MenuGroupHandle group, const char** name) {
  ENTER("GetMenuGroupName");
  const host::MenuGroupInfo* g = host::FindMenuGroup(group);
  if (g == nullptr || name == nullptr) return kBadParameterErr;
  *name = g->name.c_str();
  return kNoErr;
}

HostErr GetMenuItemName(MenuItemHandle item, const char** name) {
  ENTER("GetMenuItemName");
  const host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr || name == nullptr) return kBadParameterErr;
  *name = i->name.c_str();
  return kNoErr;
}

HostErr GetItemText(MenuItemHandle item, char* buffer, uint32_t max) {
  ENTER("GetItemText");
  const host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr || buffer == nullptr || max == 0) return kBadParameterErr;
  // The copy's outcome is not inspected; with valid arguments the call returns kNoErr.
  host::CopyPlatformOut(i->text, buffer, max);
  return kNoErr;
}

HostErr SetItemText(MenuItemHandle item, const char* text) {
  ENTER("SetItemText");
  host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr || text == nullptr) return kBadParameterErr;
  // Replaces the item's text with a copy of the caller's string.
  i->text = text;
  return kNoErr;
}

HostErr EnableItem(MenuItemHandle item, bool enable) {
  ENTER("EnableItem");
  host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr) return kBadParameterErr;
  // Only the stored flag changes here.
  i->enabled = enable;
  return kNoErr;
}

HostErr IsItemEnabled(MenuItemHandle item, bool* enabled) {
  ENTER("IsItemEnabled");
  const host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr || enabled == nullptr) return kBadParameterErr;
  *enabled = i->enabled;
  return kNoErr;
}

HostErr CheckItem(MenuItemHandle item, bool check) {
  ENTER("CheckItem");
  host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr) return kBadParameterErr;
  // Only the stored checked flag changes.
  i->checked = check;
  return kNoErr;
}

HostErr IsItemChecked(MenuItemHandle item, bool* checked) {
  ENTER("IsItemChecked");
  const host::MenuItemInfo* i = host::FindMenuItem(item);
  if (i == nullptr || checked == nullptr) return kBadParameterErr;
  *checked = i->checked;
  return kNoErr;
}

const MenuSuite kTable = {AddMenuItem, AddMenuGroupAsSubMenu, CountMenuGroups, GetNthMenuGroup, GetMenuGroupName,
                          GetMenuItemName, GetItemText, SetItemText, EnableItem, IsItemEnabled, CheckItem,
                          IsItemChecked};
const bool registered = host::RegisterSuite(kAIMenuSuite, &kTable);

}  // namespace
