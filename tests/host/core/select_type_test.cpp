// The runner's "select" of a text frame by an artwork point and "type" into a panel's edit box.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Panels.h"
#include "host/core/Plugins.h"
#include "host/core/Scenario.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "win/testing/WindowScript.h"

namespace host {
namespace {

// Texts recorded from each EN_CHANGE the panel window receives, in arrival order. It is cleared
// just before the type command so only that command's changes are compared.
std::vector<std::string> gTyped;

// Becomes the panel window's procedure once the window is subclassed. On EN_CHANGE it reads the
// notifying edit box, whose handle arrives in lParam, and records its text cut to 255 bytes. Every
// other message goes to the default procedure.
LRESULT CALLBACK EditParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    char text[256] = {};
    GetWindowTextA(reinterpret_cast<HWND>(lParam), text, sizeof text);
    gTyped.push_back(text);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Plug-in entry that answers every call with kNoErr, which is all NewPanel needs from the owner
// here.
int32_t SilentPlugin(const char*, const char*, void*) { return kNoErr; }

class SelectTypeTest : public HostFixture {
 protected:
  // Runs the text as a scenario with fixed base and output folders. An empty result means every
  // line worked; errors come back as "s.txt:<line>: ...".
  std::string Run(const std::string& line) { return RunScenario(line, ScenarioContext{"/base", "/out", {}}, "s.txt"); }
  // Builds a text frame whose text path is a closed 50 by 20 rectangle. The rectangle's top-left
  // corner is (x, y) and it extends down to y - 20. The frame is placed at the bottom inside the
  // given parent group. Example: (100, 500) covers x 100–150 and y 480–500.
  doc::Art* Frame(doc::Document* d, doc::Art* parent, double x, double y) {
    doc::Art* a = d->create(kTextFrameArt);
    d->makeTextFrame(a, 0, 0);
    doc::Art* path = d->create(kPathArt);
    path->segments = {{{x, y}, {x, y}, {x, y}, 1}, {{x + 50, y}, {x + 50, y}, {x + 50, y}, 1},
                      {{x + 50, y - 20}, {x + 50, y - 20}, {x + 50, y - 20}, 1}, {{x, y - 20}, {x, y - 20}, {x, y - 20}, 1}};
    path->closed = true;
    path->ownerFrame = a;
    a->text.edit().kind = 1;
    a->text.edit().pathObject = path;
    d->place(a, kPlaceInsideOnBottom, parent);
    return a;
  }
};

TEST_F(SelectTypeTest, SelectTakesTheFrontmostTextFrameUnderThePointAlone) {
  doc::Document* d = doc::documents().newDocument();
  doc::documents().setCurrent(d);
  doc::Layer* top = d->addLayer(0, "top");
  doc::Layer* below = d->addLayer(1, "below");
  doc::Art* back = Frame(d, below->group, 100, 500);
  doc::Art* front = Frame(d, top->group, 110, 490);
  doc::Art* elsewhere = Frame(d, top->group, 300, 300);
  elsewhere->selected = true;

  // The point (120, 485) lies in the back frame (x 100–150, y 480–500) and in the front one (x
  // 110–160, y 470–490). The frame on layer "top", added at index 0, wins, and the earlier
  // selection of elsewhere is dropped.
  ASSERT_EQ(Run("select 120 485"), "");
  EXPECT_TRUE(front->selected);
  EXPECT_FALSE(back->selected);
  EXPECT_FALSE(elsewhere->selected);
  ASSERT_EQ(Run("select 102 498"), "");  // only the lower layer's frame is there
  EXPECT_TRUE(back->selected);
  EXPECT_FALSE(front->selected);
  EXPECT_EQ(Run("select 0 0"), "s.txt:1: select: no text frame at 0 0");
  ASSERT_EQ(Run("select none"), "");
  EXPECT_FALSE(back->selected);
  EXPECT_EQ(Run("select 1"), "s.txt:1: select wants an artwork point x y, or 'none'");
}

TEST_F(SelectTypeTest, TypeReplacesTheEditTextWithItsEscapes) {
  PanelRef panel = nullptr;
  ASSERT_EQ(NewPanel(AddInProcessPlugin("Script", SilentPlugin), "SCRIPT_PANEL", "Script", 1, nullptr, true, nullptr,
                     nullptr, &panel),
            kNoErr);
  auto window = static_cast<HWND>(FindPanel(panel)->window);
  // Subclassing routes the notifications of the panel's child controls to EditParent.
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditParent));
  EXPECT_EQ(Run("type Script x"), "s.txt:1: type: panel 'Script' shows no edit box");
  // The edit box is a child of the panel window with control id 1001 and starts out holding "old".
  HWND edit = CreateWindowExW(0, u"EDIT", u"old", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 100, 100, window,
                              reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  gTyped.clear();
  ASSERT_EQ(Run("type Script \"[A]\\r\\n[B] \\\\x\""), "");
  EXPECT_EQ(gTyped, std::vector<std::string>{"[A]\r\n[B] \\x"});
  EXPECT_EQ(Run("type Nowhere x"), "s.txt:1: type: no panel 'Nowhere'");
  (void)edit;
}

}  // namespace
}  // namespace host
