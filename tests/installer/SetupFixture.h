#pragma once
// A fresh stand-in Windows and a fresh installer state per test, with helpers to give the
// installer a script and the windows its readers fill.

#include <gtest/gtest.h>

#include <string>

#include "installer/wizard/ListRows.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace cairnset::testing {

class SetupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
    ASSERT_NE(CreateSetupState(nullptr), nullptr);
  }

  void TearDown() override {
    if (main_ != nullptr) DestroyWindow(main_);
    FreeSetupState();
    EXPECT_EQ(win::WinScript::LiveBlockCount(), 0u);
  }

  // The script as the installer would have loaded it, in that language.
  void UseScript(const std::string& text, int language = kEnglish) {
    g_setup->languageOffset = language;
    SetScriptText(text.data(), static_cast<int>(text.size()));
  }

  // The main window with the directory box, the install set box and the option list.
  void MakeWindows() {
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "CairnsetTest";
    RegisterClassExA(&c);
    main_ = CreateWindowExA(0, "CairnsetTest", "Plug-in Installer", WS_CAPTION, 0, 0, 500, 400, nullptr, nullptr,
                            nullptr, nullptr);
    g_setup->mainWindow = main_;
    CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 18, 296, 432, 16, main_, Id(kDirectoryBox), nullptr,
                    nullptr);
    CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 17, 17, 240, 16, main_, Id(kInstallSetBox),
                    nullptr, nullptr);
    g_setup->optionList = CreateWindowExA(0, "CairnsetTest", "", WS_CHILD | WS_VSCROLL, 17, 17, 450, 163, main_,
                                          Id(kOptionListControl), nullptr, nullptr);
  }

  static HMENU Id(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

  std::string DirectoryText() const {
    char text[kTextSize] = {};
    GetDlgItemTextA(main_, kDirectoryBox, text, kTextSize);
    return text;
  }

  HWND Row(int control) const { return GetDlgItem(g_setup->optionList, control); }

  HWND main_ = nullptr;
};

}  // namespace cairnset::testing
