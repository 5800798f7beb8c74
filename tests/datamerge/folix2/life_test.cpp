// FOLIX2's start-up and menus: the shared About group in any start-up order, the Window item
// before and after the panel exists, the About box, and shut-down.
#include <gtest/gtest.h>

#include "Folix2Fixture.h"
#include "datamerge/common/PanelPlugin.h"
#include "frame/Suites.h"
#include "host/core/Events.h"
#include "host/core/Menus.h"

namespace folix2_test {
namespace {

// A companion plug-in in the test's process that registers its menus with the shared code,
// and may choose FOLIX2's Window item when the application-started notice reaches it first.
datamerge::PanelPluginCommon gCompanion;
// Reset to false in every SetUp; while it is true, each notifier call that reaches the companion
// chooses FOLIX2's Window item, if FOLIX2 has registered it by then.
bool gChooseWindowItemOnStart = false;
// The same identity goes to both InitPanelPluginCommon and RegisterPluginMenus, so the companion's
// About item reads "FOLIX2Tag...".
const datamerge::PluginIdentity kCompanion{"FOLIX2Tag", "2.0.0.1", "FOLIX_INFO_GROUP", "AFOLIX3_TIMER", 12};

// Only the start-up call from the interface registers anything, and its registration error becomes
// the start-up result; every other call returns kNoErr.
int32_t CompanionMain(const char* caller, const char* selector, void* message) {
  auto* m = static_cast<MessageData*>(message);
  if (std::string(caller) == kCallerInterface && std::string(selector) == kSelectorStartup) {
    const void* menus = nullptr;
    // The menu suite is held in sAIMenu only while the shared code registers the menus, then
    // released and cleared again.
    m->basic->AcquireSuite(kAIMenuSuite, 11, &menus);
    sAIMenu = static_cast<const MenuSuite*>(menus);
    datamerge::InitPanelPluginCommon(gCompanion, kCompanion);
    HostErr err = datamerge::RegisterPluginMenus(m, gCompanion, kCompanion);
    m->basic->ReleaseSuite(kAIMenuSuite, 11);
    sAIMenu = nullptr;
    NotifierHandle h = nullptr;
    // The handle is not kept; the notifier only makes the host call CompanionMain again with
    // kCallerNotifier once the application has started.
    host::AddNotifier(m->self, "", kApplicationStartedNotifier, &h);
    return err;
  }
  if (std::string(caller) == kCallerNotifier && gChooseWindowItemOnStart) {
    // Null while FOLIX2 has not yet added its item, and then nothing is chosen.
    host::MenuItemInfo* item = host::FindMenuItemByNameOrText("FOLIX2_INFO_GROUP");
    if (item != nullptr) host::ChooseMenuItem(item->handle);
  }
  return kNoErr;
}

class Life : public Folix2Fixture {
 protected:
  void SetUp() override {
    Folix2Fixture::SetUp();
    // The flag is a global that outlives each test, and OneAboutGroupWhateverStartsFirst calls
    // SetUp more than once.
    gChooseWindowItemOnStart = false;
  }
  static std::vector<std::string> AboutItems() {
    std::vector<std::string> texts;
    for (const host::MenuItemInfo* item : host::MenuItemsOf("MG_PLUGINS_ABOUT")) texts.push_back(item->text);
    return texts;
  }
  static int AboutGroups() {
    int n = 0;
    // Counts groups by name, adding one per match, so a second registration of the shared group
    // would give 2.
    for (const auto& g : host::MenuGroups()) n += g.name == "MG_PLUGINS_ABOUT";
    return n;
  }
};

TEST_F(Life, OneAboutGroupWhateverStartsFirst) {
  for (bool companionFirst : {true, false}) {
    SCOPED_TRACE(companionFirst ? "companion first" : "FOLIX2 first");
    // Restarts the host for each order, so the first pass also drops what the fixture's own SetUp
    // made.
    TearDown();
    SetUp();
    // Adding the companion before or after loading FOLIX2 decides which plug-in registers the
    // shared About group first.
    if (companionFirst) host::AddInProcessPlugin("FOLIX2Tag", CompanionMain);
    folix2 = LoadPlugin("FOLIX2");
    if (!companionFirst) host::AddInProcessPlugin("FOLIX2Tag", CompanionMain);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
    EXPECT_EQ(AboutGroups(), 1);
    EXPECT_EQ(AboutItems(), (std::vector<std::string>{"FOLIX2...", "FOLIX2Tag..."}));
    const host::MenuItemInfo* parent = host::FindMenuItemByNameOrText("MG_PLUGINS_ABOUT");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->group, "About");
    EXPECT_EQ(parent->text, "About Plug-ins (MOSSGATE INC.)");
  }
}

TEST_F(Life, StartupRegistersTimerNotifiersEventAndOptions) {
  Start();
  const host::PluginInfo* info = host::FindPlugin(folix2);
  // Only bit 2 of the options is checked; other bits may take any value.
  EXPECT_EQ(info->options & 2, 2);
  const DataMergeGlobals* g = Globals();
  EXPECT_STREQ(g->common.name, "FOLIX2");
  EXPECT_STREQ(g->common.version, "2.0.0.3");
  EXPECT_EQ(g->place_linkimage, 1);
  const host::TimerInfo* timer = host::FindTimer(g->common.timer);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->name, "AFOLIX2_TIMER");
  EXPECT_EQ(timer->period, 12);
  std::vector<std::pair<std::string, std::string>> notifiers;
  for (const auto& n : host::Notifiers())
    if (n.plugin == folix2) notifiers.emplace_back(n.name, n.type);
  EXPECT_EQ(notifiers, (std::vector<std::pair<std::string, std::string>>{
                           {"FOLIX2 App Started Notifier", kApplicationStartedNotifier},
                           {"", BatchFillNotifierType},
                           {"", FieldRequestNotifierType}}));
  const host::EventInfo* event = host::FindEvent("FOLIX2_COMPOSE_INSIDECMD");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->localizedName, "FOLIX2 Compose Inside Objects Command");
  EXPECT_EQ(host::LiveParamTypeCount(), 0u);
}

TEST_F(Life, WindowItemTogglesThePanelOnlyOnceItExists) {
  host::AddInProcessPlugin("FOLIX2Tag", CompanionMain);
  // The companion's notifier can then choose the item during Start, before FOLIX2 handles the same
  // notice.
  gChooseWindowItemOnStart = true;  // chosen before FOLIX2 hears that the application started
  Start();
  host::MenuItemInfo* item = host::FindMenuItemByNameOrText("FOLIX2_INFO_GROUP");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->group, "Tool Palettes");
  EXPECT_EQ(item->text, "FOLIX2");
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->shown) << "the early choice changed nothing";

  gChooseWindowItemOnStart = false;
  // The panel starts shown, so three choices give hidden, shown, hidden; UpdateMenus brings the
  // check mark in line after each one.
  for (bool shown : {false, true, false}) {
    ASSERT_EQ(host::ChooseMenuItem(item->handle), kNoErr);
    host::UpdateMenus();
    EXPECT_EQ(Panel()->shown, shown);
    EXPECT_EQ(item->checked, shown);
  }
}

TEST_F(Life, AboutBoxClosesOnlyWithOk) {
  Start();
  host::MenuItemInfo* about = host::FindMenuItemByNameOrText("FOLIX2...");
  ASSERT_NE(about, nullptr);
  // Escape is answered first and does not close the box; the following Enter does, giving result
  // 1.
  win::WindowScript::AnswerDialog({win::DialogStep::Escape(), win::DialogStep::Enter()});
  ASSERT_EQ(host::ChooseMenuItem(about->handle), kNoErr);
  ASSERT_EQ(win::WindowScript::Dialogs().size(), 1u);
  const win::DialogRecord& box = win::WindowScript::Dialogs()[0];
  EXPECT_EQ(box.templateId, 16050);
  EXPECT_EQ(box.caption, "FOLIX2 について");
  EXPECT_EQ(box.result, 1);
  EXPECT_FALSE(box.unanswered);
  EXPECT_EQ(box.texts.at(6), "FOLIX2 2.0.0.3");

  // With only Escape queued, the box sent by SendAbout stays open and is recorded as unanswered.
  win::WindowScript::AnswerDialog({win::DialogStep::Escape()});
  ASSERT_EQ(host::SendAbout(folix2), kNoErr);
  EXPECT_TRUE(win::WindowScript::Dialogs().back().unanswered) << "Escape alone does not close it";
}

TEST_F(Life, ShutdownLeavesNoPanelWindowOrGdiObject) {
  Start();
  HWND window = static_cast<HWND>(Panel()->window);
  ASSERT_TRUE(IsWindow(window));
  // Shut-down must destroy the panel window and its flyout menus and free every GDI object, so the
  // live count falls to zero.
  host::ShutdownPlugins();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(host::Panels().empty());
  EXPECT_EQ(host::LiveFlyoutMenuCount(), 0u);
  EXPECT_EQ(win::WindowScript::LiveGdiObjects(), 0u);
}

}  // namespace
}  // namespace folix2_test
