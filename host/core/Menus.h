#pragma once
// The host's menus: groups of items, a group possibly the submenu of an item. Tests and the
// runner choose items as a user would.
#include <string>
#include <vector>

#include "sdk/Types.h"

namespace host {

struct MenuItemInfo {
  MenuItemHandle handle = nullptr;
  PluginRef plugin = nullptr;
  std::string name;
  std::string group;
  std::string text;  // platform text as given
  int32_t options = 0;
  bool enabled = true;
  bool checked = false;
  MenuGroupHandle submenu = nullptr;
};

struct MenuGroupInfo {
  MenuGroupHandle handle = nullptr;
  std::string name;
  int32_t options = 0;
  MenuItemHandle parent = nullptr;  // null for the host's own groups
};

HostErr AddMenuItem(PluginRef plugin, const char* name, const char* group, const char* text, int32_t options,
                    MenuItemHandle* item);
HostErr AddMenuGroupAsSubMenu(const char* name, int32_t options, MenuItemHandle parent, MenuGroupHandle* group);

const std::vector<MenuGroupInfo>& MenuGroups();  // creation order, the host's first
const MenuGroupInfo* FindMenuGroup(MenuGroupHandle group);
const MenuGroupInfo* FindMenuGroupByName(const std::string& name);
MenuItemInfo* FindMenuItem(MenuItemHandle item);
// The items of a group as the menu shows them (sorted by text for a sorted group).
std::vector<const MenuItemInfo*> MenuItemsOf(const std::string& group);
// Every item in the order it was added.
std::vector<const MenuItemInfo*> AllMenuItems();
// The first item whose name or text (as UTF-8) equals what, or null.
MenuItemInfo* FindMenuItemByNameOrText(const std::string& what);

// "AI Menu"/"AI Update" to the plug-in of every item that asked for updates, in item order.
void UpdateMenus();
// "AI Menu"/"AI Go" to the item's plug-in; 'PARM' for an unknown or disabled item.
HostErr ChooseMenuItem(MenuItemHandle item);

}  // namespace host
