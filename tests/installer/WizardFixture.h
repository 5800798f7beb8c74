#pragma once
// The installer started as the program starts, on a script of the test: the sandbox holds
// D:\SETUP\CAIRNSET.INI (and what else the test writes), InitSetup builds the window and the
// first page. Keys go through the program's own keyboard filter.

#include <string>
#include <vector>

#include "HostFixture.h"
#include "installer/wizard/MainWindow.h"
#include "installer/wizard/MessageLoop.h"
#include "installer/wizard/Wizard.h"
#include "win/testing/WizardScript.h"

namespace cairnset::testing {

class WizardFixture : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    FreeSetupState();  // InitSetup makes its own
    win::WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'D', DRIVE_CDROM, 0}});
    RegisterWindowClasses(nullptr);
  }

  void TearDown() override {
    if (g_setup != nullptr && g_setup->mainWindow != nullptr) DestroyWindow(g_setup->mainWindow);
    win::WindowScript::DispatchPosted();
    FreeSetupState();
    main_ = nullptr;
    HostFixture::TearDown();
  }

  void Start(const std::string& script) {
    WriteFile("D:\\SETUP\\CAIRNSET.INI", script);
    InitSetup(nullptr);
    ASSERT_NE(g_setup, nullptr);
    main_ = g_setup->mainWindow;
  }

  static void Key(int vk, bool alt = false) {
    MSG m{};
    m.hwnd = GetFocus();
    m.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    m.wParam = static_cast<WPARAM>(vk);
    FilterMessage(&m);
  }

  static void Command(int id) { SendMessageA(g_setup->mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0); }

  static HWND Control(int id) { return GetDlgItem(g_setup->mainWindow, id); }

  static std::vector<int> VisibleControls() {
    std::vector<int> ids;
    for (HWND c = GetWindow(g_setup->mainWindow, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
      if (IsWindowVisible(c)) ids.push_back(GetDlgCtrlID(c));
    return ids;
  }

  static std::string Caption(int id) {
    char text[kTextSize] = {};
    GetWindowTextA(Control(id), text, kTextSize);
    return text;
  }

  static RECT Place(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT origin{0, 0};
    ClientToScreen(GetParent(control), &origin);
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
  }

  // An English script with these [GENERAL] lines.
  static std::string English(const std::string& general, const std::string& rest = "") {
    return "[GENERAL]\nLANGUAGE=ENGLISH\n" + general + "\n" + rest;
  }
};

}  // namespace cairnset::testing
