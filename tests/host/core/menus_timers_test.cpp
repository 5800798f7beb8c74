// Menus and timers, through their suites, with plug-ins linked into the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Clock.h"
#include "host/core/Menus.h"
#include "host/core/Timers.h"
#include "host/testing/HostFixture.h"
#include "sdk/Callers.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/MenuSuite.h"
#include "sdk/suites/TimerSuite.h"
#include "win/testing/WindowScript.h"

namespace host {
namespace {

// Menu and timer messages from both plug-ins, in arrival order. The fixture clears it so each test
// sees only the messages it causes.
std::vector<std::string> gMenuTimerCalls;
// Slots are indexed by PluginMain's template argument, 0 for Tag and 1 for Script, and are filled
// during start-up.
MenuItemHandle gItems[2];
TimerHandle gTimers[2];
// Timer periods in host ticks: Tag's timer every 6 ticks, Script's every 4.
int32_t gPeriods[2] = {6, 4};

// Acquires the menu suite at version 11 through the plug-in's basic suite. Each caller releases
// it.
const MenuSuite* Menus(const BasicSuite* basic) {
  const void* s = nullptr;
  basic->AcquireSuite(kAIMenuSuite, 11, &s);
  return static_cast<const MenuSuite*>(s);
}

// Registers an About item the way every data-merge plug-in does: the first one makes the
// shared group, the others find it by walking the groups.
HostErr AddAboutItem(const MenuSuite* menus, PluginRef self, const char* name, MenuItemHandle* item) {
  // The loop ends at the first group with the shared name. If a lookup fails, it breaks with found
  // still false, and the group is then created anew.
  int32_t count = 0;
  if (HostErr err = menus->CountMenuGroups(&count)) return err;
  bool found = false;
  for (int32_t i = 0; i < count && !found; ++i) {
    MenuGroupHandle g = nullptr;
    const char* groupName = nullptr;
    if (menus->GetNthMenuGroup(i, &g) || menus->GetMenuGroupName(g, &groupName)) break;
    found = std::string(groupName) == "MG_PLUGINS_ABOUT";
  }
  // Only the first plug-in to start gets here. It adds an "About Plug-ins" item to the host's
  // About group and hangs the sorted shared group under it as a submenu. A failed submenu call is
  // not checked here. The item added below then names the group.
  if (!found) {
    MenuItemHandle parent = nullptr;
    MenuGroupHandle group = nullptr;
    if (menus->AddMenuItem(self, "MG_PLUGINS_ABOUT", kAboutMenuGroup, "About Plug-ins", 0, &parent) == kNoErr)
      menus->AddMenuGroupAsSubMenu("MG_PLUGINS_ABOUT", kMenuGroupSortAlphabeticallyOption, parent, &group);
  }
  // The visible text is the name with "..." added, e.g. "Tag..."; the temporary string lives until
  // the call returns.
  return menus->AddMenuItem(self, name, "MG_PLUGINS_ABOUT", (std::string(name) + "...").c_str(), 0, item);
}

// Each Index yields its own entry point sharing one body. Index picks the name, whether the Window
// item asks for updates (only Tag's does), the timer period and the global slots.
template <int Index>
int32_t PluginMain(const char* caller, const char* selector, void* message) {
  auto* m = static_cast<MessageData*>(message);
  std::string who = Index == 0 ? "Tag" : "Script";
  // Start-up adds the Window item, then the About item, then a timer named like "Tag_TIMER". Each
  // step runs only if the previous one returned kNoErr, and the first error goes back to the host.
  if (std::string(selector) == kSelectorStartup) {
    const MenuSuite* menus = Menus(m->basic);
    MenuItemHandle window = nullptr;
    HostErr err = menus->AddMenuItem(m->self, "FOLIX_INFO_GROUP", kToolPalettesMenuGroup, who.c_str(),
                                     Index == 0 ? kMenuItemWantsUpdateOption : 0, &window);
    if (err == kNoErr) err = AddAboutItem(menus, m->self, who.c_str(), &gItems[Index]);
    // The menu suite is released before the timer suite is acquired, so every acquisition made
    // here is paired with a release.
    m->basic->ReleaseSuite(kAIMenuSuite, 11);
    const void* t = nullptr;
    m->basic->AcquireSuite(kAITimerSuite, 5, &t);
    if (err == kNoErr)
      err = static_cast<const TimerSuite*>(t)->AddTimer(m->self, (who + "_TIMER").c_str(), gPeriods[Index],
                                                       &gTimers[Index]);
    m->basic->ReleaseSuite(kAITimerSuite, 5);
    return err;
  }
  // Menu messages record the selector and whether the item is this plug-in's About item. "other"
  // covers the Window item, which is what update messages name.
  if (std::string(caller) == kCallerMenu) {
    auto* menu = static_cast<MenuMessage*>(message);
    gMenuTimerCalls.push_back(who + ":" + selector + ":" + (menu->menuItem == gItems[Index] ? "about" : "other"));
  }
  // Timer messages record the host tick at delivery. "(foreign)" would mark a handle that is not
  // this plug-in's own timer.
  if (std::string(caller) == kCallerTimer) {
    auto* timer = static_cast<TimerMessage*>(message);
    gMenuTimerCalls.push_back(who + "@" + std::to_string(Ticks()) + (timer->timer == gTimers[Index] ? "" : " (foreign)"));
  }
  return kNoErr;
}

// Tag is registered before Script, so Tag starts first, creates the shared About group, and Script
// finds it. The log is cleared again after start-up so each test sees only its own traffic.
class MenusTimersTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    gMenuTimerCalls.clear();
    tag_ = AddInProcessPlugin("FOLIX2Tag", PluginMain<0>);
    script_ = AddInProcessPlugin("FOLIX2Script", PluginMain<1>);
    ASSERT_EQ(StartPlugins(), kNoErr);
    gMenuTimerCalls.clear();
  }
  PluginRef tag_ = nullptr, script_ = nullptr;
};

TEST_F(MenusTimersTest, TheHostGroupsExistAndUnknownGroupsAreRefused) {
  const MenuSuite* menus = Acquire<MenuSuite>(kAIMenuSuite, 10);
  MenuItemHandle item = nullptr;
  // An unknown group is refused, and the output handle keeps its null value.
  EXPECT_EQ(menus->AddMenuItem(tag_, "x", "No Such Group", "x", 0, &item), kBadParameterErr);
  EXPECT_EQ(item, nullptr);
  for (const char* group : {kToolPalettesMenuGroup, kAboutMenuGroup, kPlaceDocumentMenuGroup})
    EXPECT_EQ(menus->AddMenuItem(tag_, "x", group, "x", 0, &item), kNoErr) << group;
  // A group name is taken once; an item has one submenu.
  MenuGroupHandle group = nullptr;
  // Here item is the last one added, in the place-document group. The name MG_PLUGINS_ABOUT is
  // already taken by start-up, so it is refused. The fresh name succeeds. The third call fails
  // because the item now has a submenu.
  EXPECT_EQ(menus->AddMenuGroupAsSubMenu("MG_PLUGINS_ABOUT", 0, item, &group), kBadParameterErr);
  EXPECT_EQ(menus->AddMenuGroupAsSubMenu("new group", 0, item, &group), kNoErr);
  EXPECT_EQ(menus->AddMenuGroupAsSubMenu("another", 0, item, &group), kBadParameterErr);
  ReleaseSuite(kAIMenuSuite, 10);
}

TEST_F(MenusTimersTest, TheFirstPluginMakesTheSharedGroupAndTheOthersFindIt) {
  int groups = 0;
  // Exactly one group carries the shared name: Tag created it and Script found it by walking the
  // groups.
  for (const auto& g : MenuGroups()) groups += g.name == "MG_PLUGINS_ABOUT";
  EXPECT_EQ(groups, 1);
  std::vector<std::string> texts;
  for (const MenuItemInfo* i : MenuItemsOf("MG_PLUGINS_ABOUT")) texts.push_back(i->text);
  // Script's item comes first although Tag registered first, because the group was made with the
  // alphabetical sort option.
  EXPECT_EQ(texts, (std::vector<std::string>{"Script...", "Tag..."}));  // sorted group
  // Both Window items share one name; each plug-in holds only its own item.
  auto window = MenuItemsOf(kToolPalettesMenuGroup);
  // Both plug-ins named their Window item with the same identifier, yet the host gives each a
  // distinct handle.
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[0]->name, window[1]->name);
  EXPECT_NE(window[0]->handle, window[1]->handle);
}

TEST_F(MenusTimersTest, ChoosingAndUpdatingReachTheOwningPlugin) {
  // gItems[1] is Script's About item, so Script logs "AI Go" with "about". UpdateMenus then
  // reaches only Tag's Window item, the one added with kMenuItemWantsUpdateOption, so Tag logs "AI
  // Update" with "other".
  ASSERT_EQ(ChooseMenuItem(gItems[1]), kNoErr);
  UpdateMenus();  // only the item that asked for updates
  EXPECT_EQ(gMenuTimerCalls, (std::vector<std::string>{"Script:AI Go:about", "Tag:AI Update:other"}));
  const MenuSuite* menus = Acquire<MenuSuite>(kAIMenuSuite, 11);
  bool checked = false;
  EXPECT_EQ(menus->CheckItem(gItems[0], true), kNoErr);
  EXPECT_EQ(menus->IsItemChecked(gItems[0], &checked), kNoErr);
  EXPECT_TRUE(checked);
  EXPECT_EQ(menus->EnableItem(gItems[0], false), kNoErr);
  // A disabled item cannot be chosen, and nothing is logged for it.
  EXPECT_EQ(ChooseMenuItem(gItems[0]), kBadParameterErr);
  char text[4];
  // A 4-byte buffer holds three bytes and the NUL, so "Tag" fits exactly.
  EXPECT_EQ(menus->GetItemText(gItems[0], text, sizeof text), kNoErr);
  EXPECT_STREQ(text, "Tag");
  // A cut never leaves the lead byte of a double-byte character at the end.
  ASSERT_EQ(menus->SetItemText(gItems[0], "\x83\x65\x83\x58"), kNoErr);  // テス
  // With room for three bytes, the second character's lead byte would land last. The host drops it
  // and keeps only the first two-byte character.
  EXPECT_EQ(menus->GetItemText(gItems[0], text, sizeof text), kNoErr);
  EXPECT_STREQ(text, "\x83\x65");
  // A value that was never handed out as an item handle is refused.
  EXPECT_EQ(menus->CheckItem(reinterpret_cast<MenuItemHandle>(0x1234), true), kBadParameterErr);
  ReleaseSuite(kAIMenuSuite, 11);
}

TEST_F(MenusTimersTest, TimersFireByPeriodInRegistrationOrder) {
  // This covers ticks 1 to 13, so Script fires at 4, 8 and 12, and Tag at 6 and 12. Thirteen ticks
  // is 216.67 ms, which the clock reports as 216.
  Tick(13);
  // Tag every 6 ticks, Script every 4; on tick 12 both are due and Tag was added first.
  EXPECT_EQ(gMenuTimerCalls, (std::vector<std::string>{"Script@4", "Tag@6", "Script@8", "Tag@12", "Script@12"}));
  // Host ticks move the Windows clock along: 13 ticks of 1/60 s.
  EXPECT_EQ(win::WindowScript::Milliseconds(), 216u);
  // 47 more ticks make 60, exactly one second, so the clock reads 1000.
  Tick(47);
  EXPECT_EQ(win::WindowScript::Milliseconds(), 1000u);
  gMenuTimerCalls.clear();
  const TimerSuite* timers = Acquire<TimerSuite>(kAITimerSuite, 4);
  // Script's timer is paused. Tag's period becomes 2 from tick 60, so over ticks 61 to 65 Tag
  // alone fires, at 62 and 64.
  EXPECT_EQ(timers->SetTimerActive(gTimers[1], false), kNoErr);
  EXPECT_EQ(timers->SetTimerPeriod(gTimers[0], 2), kNoErr);  // next due two ticks from now
  Tick(5);
  EXPECT_EQ(gMenuTimerCalls, (std::vector<std::string>{"Tag@62", "Tag@64"}));
  TimerHandle t = nullptr;
  // A zero period is refused.
  EXPECT_EQ(timers->AddTimer(tag_, "zero", 0, &t), kBadParameterErr);
  const char* name = nullptr;
  // An inactive timer keeps its name, which is the one built at start-up.
  EXPECT_EQ(timers->GetTimerName(gTimers[1], &name), kNoErr);
  EXPECT_STREQ(name, "Script_TIMER");
  ReleaseSuite(kAITimerSuite, 4);
}

TEST_F(MenusTimersTest, AShutDownPluginGetsNoTimerMessages) {
  ShutdownPlugins();
  gMenuTimerCalls.clear();
  // Twelve ticks would make both timers due several times, yet a shut-down plug-in receives none
  // of them.
  Tick(12);
  EXPECT_TRUE(gMenuTimerCalls.empty());
}

}  // namespace
}  // namespace host
