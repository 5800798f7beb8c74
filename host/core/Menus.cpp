/*
 * Keeps the menu groups and the plug-ins' menu items. Three host groups are added at load and
 * again after every reset. Plug-ins add items to existing groups by name and may attach one
 * submenu group to an item. Handles come from counters kept across resets, and items are held by
 * pointer so lookups stay valid while a message adds more. Updates and choices reach the owning
 * plug-in as menu messages.
 */
#include "host/core/Menus.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "host/core/Text.h"
#include "sdk/Callers.h"
#include "sdk/suites/MenuSuite.h"

namespace host {
namespace {

struct State {
  std::vector<MenuGroupInfo> groups;
  // Pointers stay put while items are added during a message.
  std::vector<std::unique_ptr<MenuItemInfo>> items;
};

// These counters sit outside State, so resets do not rewind them.
uintptr_t nextItem = 0x6D00001;  // never reused, so a stale handle is caught
uintptr_t nextGroup = 0x6700001;

State& S() {
  static State s;
  return s;
}

void AddHostGroups() {
  for (const char* name : {kToolPalettesMenuGroup, kAboutMenuGroup, kPlaceDocumentMenuGroup})
    S().groups.push_back({reinterpret_cast<MenuGroupHandle>(nextGroup++), name, 0, nullptr});
}

// Rebuilding the host groups after a reset keeps their names available, though with new handles.
const bool registered = OnReset([] {
  S() = State{};
  AddHostGroups();
});

// Adds the host groups once at load, before any reset has run.
const bool initialised = (AddHostGroups(), true);

}  // namespace

HostErr AddMenuItem(PluginRef plugin, const char* name, const char* group, const char* text, int32_t options,
                    MenuItemHandle* item) {
  if (item == nullptr || name == nullptr || group == nullptr || FindPlugin(plugin) == nullptr) return kBadParameterErr;
  // The item's group must already exist. The item keeps the group's name, not its handle.
  if (FindMenuGroupByName(group) == nullptr) return kBadParameterErr;
  auto info = std::make_unique<MenuItemInfo>();
  info->handle = reinterpret_cast<MenuItemHandle>(nextItem++);
  info->plugin = plugin;
  info->name = name;
  info->group = group;
  // A null text becomes empty.
  info->text = text ? text : "";
  info->options = options;
  *item = info->handle;
  S().items.push_back(std::move(info));
  return kNoErr;
}

HostErr AddMenuGroupAsSubMenu(const char* name, int32_t options, MenuItemHandle parent, MenuGroupHandle* group) {
  // Group names must be unique and non-empty.
  if (group == nullptr || name == nullptr || *name == '\0' || FindMenuGroupByName(name) != nullptr)
    return kBadParameterErr;
  MenuItemInfo* p = FindMenuItem(parent);
  // An item can carry only one submenu.
  if (p == nullptr || p->submenu != nullptr) return kBadParameterErr;
  MenuGroupInfo info{reinterpret_cast<MenuGroupHandle>(nextGroup++), name, options, parent};
  p->submenu = info.handle;
  S().groups.push_back(info);
  *group = info.handle;
  return kNoErr;
}

const std::vector<MenuGroupInfo>& MenuGroups() { return S().groups; }

const MenuGroupInfo* FindMenuGroup(MenuGroupHandle group) {
  for (const auto& g : S().groups)
    if (g.handle == group) return &g;
  return nullptr;
}

const MenuGroupInfo* FindMenuGroupByName(const std::string& name) {
  for (const auto& g : S().groups)
    if (g.name == name) return &g;
  return nullptr;
}

MenuItemInfo* FindMenuItem(MenuItemHandle item) {
  for (auto& i : S().items)
    if (i->handle == item) return i.get();
  return nullptr;
}

std::vector<const MenuItemInfo*> MenuItemsOf(const std::string& group) {
  std::vector<const MenuItemInfo*> items;
  for (const auto& i : S().items)
    if (i->group == group) items.push_back(i.get());
  const MenuGroupInfo* g = FindMenuGroupByName(group);
  // Items are sorted by text only when the group asks for it. The texts are compared as raw bytes,
  // and stable_sort keeps equal texts in the order they were added.
  if (g != nullptr && (g->options & kMenuGroupSortAlphabeticallyOption))
    std::stable_sort(items.begin(), items.end(),
                     [](const MenuItemInfo* a, const MenuItemInfo* b) { return a->text < b->text; });
  return items;
}

std::vector<const MenuItemInfo*> AllMenuItems() {
  std::vector<const MenuItemInfo*> items;
  for (const auto& i : S().items) items.push_back(i.get());
  return items;
}

MenuItemInfo* FindMenuItemByNameOrText(const std::string& what) {
  for (auto& i : S().items)
    if (i->name == what || PlatformToUtf8(i->text) == what) return i.get();
  return nullptr;
}

void UpdateMenus() {
  // Index loop: an update may add items.
  for (std::size_t k = 0; k < S().items.size(); ++k) {
    const MenuItemInfo& i = *S().items[k];
    // Only items that asked for updates and whose plug-in can receive a message get one.
    if (!(i.options & kMenuItemWantsUpdateOption) || !CanReceive(i.plugin)) continue;
    MenuMessage m{};
    m.menuItem = i.handle;
    SendMessage(i.plugin, kCallerMenu, kSelectorUpdate, &m.d);
  }
}

HostErr ChooseMenuItem(MenuItemHandle item) {
  const MenuItemInfo* i = FindMenuItem(item);
  // Unknown or disabled items fail with no message sent.
  if (i == nullptr || !i->enabled) return kBadParameterErr;
  MenuMessage m{};
  m.menuItem = item;
  return SendMessage(i->plugin, kCallerMenu, kSelectorGo, &m.d);
}

}  // namespace host
