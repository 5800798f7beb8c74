// Panels with their flyout menus and platform windows; the theme colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Panels.h"
#include "host/testing/HostFixture.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/PanelSuite.h"
#include "sdk/suites/UserInterfaceThemeSuite.h"
#include "win/testing/WindowScript.h"

namespace host {
namespace {

// Records panel procedure calls in order; each test starts with it cleared.
std::vector<std::string> gPanelCalls;

// The panels need only a registered plug-in to own them, so this entry point answers every message
// with kNoErr.
int32_t QuietPlugin(const char*, const char*, void*) { return kNoErr; }
void OnFlyout(PanelRef, uint32_t item) { gPanelCalls.push_back("flyout " + std::to_string(item)); }
HostErr OnResize(PanelRef) {
  gPanelCalls.push_back("resize");
  return kNoErr;
}

// The flyout menu has items 1, 2 and 4, with 3 a separator. The panel is created with a 400 by 188
// minimum and is attached to that menu.
class PanelsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    gPanelCalls.clear();
    plugin_ = AddInProcessPlugin("FOLIX2", QuietPlugin);
    ASSERT_EQ(StartPlugins(), kNoErr);
    panels_ = Acquire<PanelSuite>(kAIPanelSuite, 4);
    flyouts_ = Acquire<PanelFlyoutMenuSuite>(kAIPanelFlyoutMenuSuite, 2);
    ASSERT_EQ(flyouts_->Create(&menu_), kNoErr);
    ASSERT_EQ(flyouts_->AppendItem(menu_, 1, "\x8A\x4A\x82\xAD..."), kNoErr);  // 開く... in CP932
    ASSERT_EQ(flyouts_->AppendItem(menu_, 2, "Save as..."), kNoErr);
    ASSERT_EQ(flyouts_->AppendSeparator(menu_, 3), kNoErr);
    ASSERT_EQ(flyouts_->AppendItem(menu_, 4, "Compose"), kNoErr);
    // The minimum also becomes the window's first client size, as the first test checks.
    PanelSize minimum{400, 188};
    ASSERT_EQ(panels_->Create(plugin_, "FOLIX2_INFO_PANEL", "FOLIX2", 1, &minimum, true, menu_, nullptr, &panel_),
              kNoErr);
  }
  void TearDown() override {
    ReleaseSuite(kAIPanelSuite, 4);
    ReleaseSuite(kAIPanelFlyoutMenuSuite, 2);
    HostFixture::TearDown();
  }
  // Fetches the panel's platform window through the suite and expects the call to succeed.
  HWND Window() {
    void* w = nullptr;
    EXPECT_EQ(panels_->GetPlatformWindow(panel_, &w), kNoErr);
    return static_cast<HWND>(w);
  }

  PluginRef plugin_ = nullptr;
  const PanelSuite* panels_ = nullptr;
  const PanelFlyoutMenuSuite* flyouts_ = nullptr;
  FlyoutMenuRef menu_ = nullptr;
  PanelRef panel_ = nullptr;
};

TEST_F(PanelsTest, APanelHasAHiddenWindowOfItsMinimumSizeUntilShown) {
  HWND window = Window();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(win::WindowScript::Text(window), "FOLIX2");
  RECT r{};
  GetClientRect(window, &r);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 188);
  // shown starts true so the test can tell that IsShown really wrote false.
  bool shown = true;
  EXPECT_EQ(panels_->IsShown(panel_, &shown), kNoErr);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(IsWindowVisible(window));
  panels_->Show(panel_, true);
  panels_->IsShown(panel_, &shown);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(IsWindowVisible(window));
  PanelSize minimum{400, 188};
  PanelRef other = nullptr;
  // A second panel with the same identifier is refused, even with another title.
  EXPECT_EQ(panels_->Create(plugin_, "FOLIX2_INFO_PANEL", "again", 1, &minimum, true, nullptr, nullptr, &other),
            kBadParameterErr);
}

TEST_F(PanelsTest, FlyoutItemsReachTheProcedureButSeparatorsDoNot) {
  int32_t count = 0;
  EXPECT_EQ(flyouts_->CountItems(menu_, &count), kNoErr);
  EXPECT_EQ(count, 4);
  // Item ids are unique within a menu, so reusing id 2 is refused.
  EXPECT_EQ(flyouts_->AppendItem(menu_, 2, "twice"), kBadParameterErr);
  // Before a procedure is set, choosing an enabled item succeeds and calls nothing.
  EXPECT_EQ(ChooseFlyoutItem(panel_, 4), kNoErr);  // no procedure yet: nothing happens
  ASSERT_EQ(panels_->SetFlyoutMenuPressedProc(panel_, OnFlyout), kNoErr);
  EXPECT_EQ(ChooseFlyoutItem(panel_, 1), kNoErr);
  // The separator (3), an id not in the menu (9) and a disabled item (4) are all refused. So only
  // item 1 reaches OnFlyout.
  EXPECT_EQ(ChooseFlyoutItem(panel_, 3), kBadParameterErr);
  EXPECT_EQ(ChooseFlyoutItem(panel_, 9), kBadParameterErr);
  flyouts_->EnableItem(menu_, 4, false);
  EXPECT_EQ(ChooseFlyoutItem(panel_, 4), kBadParameterErr);
  EXPECT_EQ(gPanelCalls, (std::vector<std::string>{"flyout 1"}));
  // Looking a panel up by the title given at creation finds the same record as looking it up by
  // its reference.
  EXPECT_EQ(FindPanelByName("FOLIX2"), FindPanel(panel_));
}

TEST_F(PanelsTest, ResizingKeepsTheMinimumAndCallsTheSizeProcedure) {
  ASSERT_EQ(panels_->SetSizeChangedProc(panel_, OnResize), kNoErr);
  // The height 100 is below the 188 minimum and is raised to it, while the width 500 is kept. The
  // platform window follows, and the size procedure runs once.
  EXPECT_EQ(ResizePanel(panel_, PanelSize{500, 100}), kNoErr);
  PanelSize size{};
  EXPECT_EQ(panels_->GetSize(panel_, &size), kNoErr);
  EXPECT_EQ(size.width, 500);
  EXPECT_EQ(size.height, 188);
  RECT r{};
  GetClientRect(Window(), &r);
  EXPECT_EQ(r.right, 500);
  EXPECT_EQ(gPanelCalls, (std::vector<std::string>{"resize"}));
  // The plug-in's own SetSize does not call back.
  PanelSize bigger{600, 300};
  // A size set through the suite changes the panel without calling OnResize, so the log still
  // holds one call.
  EXPECT_EQ(panels_->SetSize(panel_, &bigger), kNoErr);
  EXPECT_EQ(gPanelCalls.size(), 1u);
}

TEST_F(PanelsTest, DestroyingAPanelTakesItsWindowButNotItsFlyout) {
  HWND window = Window();
  EXPECT_EQ(panels_->Destroy(panel_), kNoErr);
  EXPECT_FALSE(IsWindow(window));
  // Once destroyed, the reference is refused.
  EXPECT_EQ(panels_->Destroy(panel_), kBadParameterErr);
  // The flyout menu outlives its panel, and only its own Destroy removes it.
  EXPECT_EQ(LiveFlyoutMenuCount(), 1u);
  EXPECT_EQ(flyouts_->Destroy(menu_), kNoErr);
  EXPECT_EQ(LiveFlyoutMenuCount(), 0u);
  // A window the plug-in destroyed itself is no longer handed out.
  PanelSize minimum{10, 10};
  // A second panel, whose platform window the test destroys directly.
  PanelRef p = nullptr;
  ASSERT_EQ(panels_->Create(plugin_, "OTHER", "Other", 1, &minimum, false, nullptr, nullptr, &p), kNoErr);
  void* w = nullptr;
  panels_->GetPlatformWindow(p, &w);
  DestroyWindow(static_cast<HWND>(w));
  // The suite notices the dead window, reports kMissingErr and clears the output pointer.
  EXPECT_EQ(panels_->GetPlatformWindow(p, &w), kMissingErr);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(panels_->Destroy(p), kNoErr);
  // A destroyed panel cannot be resized.
  EXPECT_EQ(ResizePanel(p, PanelSize{1, 1}), kBadParameterErr);
}

TEST_F(PanelsTest, ThemeColoursOfPanels) {
  const auto* theme = Acquire<UserInterfaceThemeSuite>(kAIUserInterfaceThemeSuite, 1);
  ThemeColor c{};
  // The panel background has red and blue of 0.75, and the panel text has no green component.
  ASSERT_EQ(theme->GetUIThemeColor(kThemePanelElement, kThemeBackgroundState, &c), kNoErr);
  EXPECT_DOUBLE_EQ(c.red, 0.75);
  EXPECT_DOUBLE_EQ(c.blue, 0.75);
  ASSERT_EQ(theme->GetUIThemeColor(kThemePanelElement, kThemeTextState, &c), kNoErr);
  EXPECT_DOUBLE_EQ(c.green, 0);
  EXPECT_EQ(theme->GetUIThemeColor(2, 0, &c), kBadParameterErr);
  ReleaseSuite(kAIUserInterfaceThemeSuite, 1);
}

}  // namespace
}  // namespace host
