#pragma once
// "AI Menu Suite": the host's menus. Items live in named groups; a group may be the submenu of
// an item. The host has the groups "Tool Palettes" (the Window menu), "About" and
// "Place Document" from the start. Texts are platform text (system code page).
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kMenuSuiteVersions[] = {10, 11};

inline constexpr char kToolPalettesMenuGroup[] = "Tool Palettes";
inline constexpr char kAboutMenuGroup[] = "About";
inline constexpr char kPlaceDocumentMenuGroup[] = "Place Document";

// Item option: the host sends the item's plug-in "AI Menu"/"AI Update" before the menu shows.
inline constexpr int32_t kMenuItemWantsUpdateOption = 1;
// Group option: the group lists its items in alphabetical order of their texts.
inline constexpr int32_t kMenuGroupSortAlphabeticallyOption = 1;

struct MenuSuite {
  // Adds an item to the group of that name. Item names may repeat; each call makes a new item.
  // 'PARM' for an unknown group or plug-in, or a missing name.
  HostErr (*AddMenuItem)(PluginRef plugin, const char* name, const char* groupName, const char* text,
                         int32_t options, MenuItemHandle* item);
  // Makes a group that is the submenu of parent. 'PARM' for a group name that exists already,
  // or a parent that has a submenu.
  HostErr (*AddMenuGroupAsSubMenu)(const char* name, int32_t options, MenuItemHandle parent,
                                   MenuGroupHandle* group);
  HostErr (*CountMenuGroups)(int32_t* count);
  // In the order the groups were made; 'PARM' for an index out of range.
  HostErr (*GetNthMenuGroup)(int32_t index, MenuGroupHandle* group);
  // The name stays valid as long as the host runs.
  HostErr (*GetMenuGroupName)(MenuGroupHandle group, const char** name);
  HostErr (*GetMenuItemName)(MenuItemHandle item, const char** name);
  // Keeps at most max - 1 bytes and a NUL.
  HostErr (*GetItemText)(MenuItemHandle item, char* buffer, uint32_t max);
  HostErr (*SetItemText)(MenuItemHandle item, const char* text);
  HostErr (*EnableItem)(MenuItemHandle item, bool enable);
  HostErr (*IsItemEnabled)(MenuItemHandle item, bool* enabled);
  HostErr (*CheckItem)(MenuItemHandle item, bool check);
  HostErr (*IsItemChecked)(MenuItemHandle item, bool* checked);
};
