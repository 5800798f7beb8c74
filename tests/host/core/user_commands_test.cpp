// The runner's commands for what a user does, against a plug-in linked into the test.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/FileDialogs.h"
#include "host/core/Menus.h"
#include "host/core/Panels.h"
#include "host/core/Scenario.h"
#include "host/testing/HostFixture.h"
#include "sdk/Callers.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/MenuSuite.h"
#include "sdk/suites/PanelSuite.h"
#include "win/testing/WindowScript.h"

namespace host {
namespace {

// Log of what the plug-in was asked to do: "menu" for each call of its Window item and "flyout N"
// for each flyout item pressed.
std::vector<std::string> gCommandCalls;
// The Window-menu item, filled in by AddMenuItem at startup.
MenuItemHandle gWindowItem = nullptr;
// The plug-in's panel, created at startup; tests reach the host's record of it through FindPanel.
PanelRef gPanel = nullptr;

// Flyout callback; it records the id of the pressed item, not its title.
void OnCommandFlyout(PanelRef, uint32_t item) { gCommandCalls.push_back("flyout " + std::to_string(item)); }

// A panel plug-in in miniature: a Window item that toggles its panel, a flyout menu.
int32_t PanelPlugin(const char* caller, const char* selector, void* message) {
  // On the startup selector, the plug-in adds an item to the tool palettes group. It then builds a
  // flyout with items 1 and 4 around separator 3, and creates a panel with a 400 by 188 minimum
  // that carries that flyout. On the menu caller's go selector, it toggles the panel's shown flag.
  auto* m = static_cast<MessageData*>(message);
  std::string s = selector;
  if (s == kSelectorStartup) {
    const void* menus = nullptr;
    m->basic->AcquireSuite(kAIMenuSuite, 11, &menus);
    static_cast<const MenuSuite*>(menus)->AddMenuItem(m->self, "FOLIX2_INFO_GROUP", kToolPalettesMenuGroup, "FOLIX2",
                                                      kMenuItemWantsUpdateOption, &gWindowItem);
    m->basic->ReleaseSuite(kAIMenuSuite, 11);
    const void* p = nullptr;
    const void* f = nullptr;
    m->basic->AcquireSuite(kAIPanelSuite, 4, &p);
    m->basic->AcquireSuite(kAIPanelFlyoutMenuSuite, 2, &f);
    auto* panels = static_cast<const PanelSuite*>(p);
    auto* flyouts = static_cast<const PanelFlyoutMenuSuite*>(f);
    FlyoutMenuRef menu = nullptr;
    flyouts->Create(&menu);
    flyouts->AppendItem(menu, 1, "Open...");
    // The separator takes id 3, which lets a later scenario try to press it and be refused.
    flyouts->AppendSeparator(menu, 3);
    flyouts->AppendItem(menu, 4, "Compose");
    PanelSize minimum{400, 188};
    panels->Create(m->self, "FOLIX2_INFO_PANEL", "FOLIX2", 1, &minimum, true, menu, nullptr, &gPanel);
    panels->SetFlyoutMenuPressedProc(gPanel, OnCommandFlyout);
    m->basic->ReleaseSuite(kAIPanelSuite, 4);
    m->basic->ReleaseSuite(kAIPanelFlyoutMenuSuite, 2);
  }
  // Each menu call flips visibility, so two calls bring the panel back to where it was.
  if (std::string(caller) == kCallerMenu && s == kSelectorGo) {
    gCommandCalls.push_back("menu");
    PanelInfo* p = FindPanel(gPanel);
    ShowPanel(gPanel, !p->shown);
  }
  return kNoErr;
}

class UserCommandsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    gCommandCalls.clear();
    // The log is cleared and the plug-in restarted for each test. This way the startup selector
    // has set gPanel and gWindowItem before any scenario runs.
    AddInProcessPlugin("FOLIX2", PanelPlugin);
    ASSERT_EQ(StartPlugins(), kNoErr);
  }
  std::string Run(const std::string& text) { return RunScenario(text, ScenarioContext{"/base", "/out", {}}, "s.txt"); }
};

TEST_F(UserCommandsTest, MenusPanelsAndFlyouts) {
  // The first show-panel finds the panel hidden and chooses its menu item, logging "menu". "flyout
  // ... 4" presses by id. "Open..." is matched by title and reaches the callback as id 1.
  EXPECT_EQ(Run("show-panel FOLIX2\nshow-panel FOLIX2\nflyout FOLIX2 4\nflyout FOLIX2 Open...\n"), "");
  // The second show-panel finds the panel shown and leaves it.
  EXPECT_EQ(gCommandCalls, (std::vector<std::string>{"menu", "flyout 4", "flyout 1"}));
  EXPECT_TRUE(FindPanel(gPanel)->shown);
  // The menu command finds the item by the group name given to AddMenuItem and hides the panel
  // again.
  EXPECT_EQ(Run("menu FOLIX2_INFO_GROUP"), "");
  EXPECT_FALSE(FindPanel(gPanel)->shown);
  EXPECT_EQ(Run("resize-panel FOLIX2 500 300"), "");
  EXPECT_EQ(FindPanel(gPanel)->size.width, 500);
}

TEST_F(UserCommandsTest, MistakesAreReportedWithTheirLine) {
  struct Case {
    std::string line;
    std::string error;
  } cases[] = {
      {"flyout FOLIX2 3", "s.txt:1: flyout failed (code 1346458189)"},  // the separator
      {"flyout FOLIX2 Save", "s.txt:1: flyout: panel 'FOLIX2' has no item 'Save'"},
      {"flyout Nothing 1", "s.txt:1: flyout: no panel 'Nothing'"},
      {"menu Nothing", "s.txt:1: menu: no item 'Nothing'"},
      {"show-panel Nothing", "s.txt:1: show-panel: the Window menu has no item 'Nothing'"},
      {"dialog ok frob", "s.txt:1: dialog: cannot read the step 'frob'"},
      {"dialog text:x=1", "s.txt:1: dialog: cannot read the step 'text:x=1'"},
      {"message-box maybe", "s.txt:1: message-box: no button 'maybe'"},
      {"select-row FOLIX2 0", "s.txt:1: select-row: panel 'FOLIX2' shows no list"},
      {"view 0 1 2", "s.txt:1: view wants left, top, right, bottom and zoom"},
      {"view 0 800 600 0 1", "s.txt:1: view: no document is open"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.error) << c.line;
  // None of the rejected dialog lines left an answer queued.
  EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 0u);
}

TEST_F(UserCommandsTest, AnswersWaitForTheirDialogs) {
  EXPECT_EQ(Run("file-dialog C:\\data\\a.csv\nfile-dialog cancel\n"
                "dialog \"text:1001=two words\" check:9=1 ticks:12 ok\nmessage-box yes"),
            "");
  // Answers wait in queues until a dialog asks. Nothing here opened a file dialog, so both file
  // answers are still pending, and the one dialog answer likewise.
  EXPECT_EQ(PendingFileDialogAnswers(), 2u);
  EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 1u);
  // The queued message-box answer is consumed by the next MessageBoxW, which returns IDYES from
  // it.
  EXPECT_EQ(MessageBoxW(nullptr, u"?", u"", MB_YESNO), IDYES);
}

TEST_F(UserCommandsTest, RowsOfThePanelsList) {
  auto panelWindow = static_cast<HWND>(FindPanel(gPanel)->window);
  // A report-style list view, id 1001, as a child of the panel window; select-row acts on this
  // list.
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 5, 5, 390, 170, panelWindow,
                              reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 50;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  // Five rows with indices 0 to 4.
  for (int r = 0; r < 5; ++r) {
    LVITEMW item{};
    item.iItem = r;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(Run("select-row FOLIX2 4"), "");
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4);
  // Row 5 is one past the last index and is refused.
  EXPECT_EQ(Run("select-row FOLIX2 5"), "s.txt:1: select-row: the list has no row 5");
  // Row -1 clears the selection, so LVM_GETNEXTITEM from -1 then finds no selected row.
  EXPECT_EQ(Run("select-row FOLIX2 -1"), "");
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
}

}  // namespace
}  // namespace host
