#pragma once
// An installation as the user runs it, without the wizard: C:\WINDOWS, the program in
// D:\SETUP, 100 MB free on C:, English texts, a plain main window with the timer and close
// rows of the real one. Boxes are answered in order and recorded as "type text"; every status
// line drawn and the reason of every failed command are recorded too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SetupFixture.h"
#include "installer/commands/Executor.h"
#include "installer/wizard/MessageBox.h"
#include "installer/script/MessageCatalog.h"
#include "installer/commands/Programs.h"
#include "installer/commands/RunNotes.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace cairnset::testing {

inline std::vector<std::string> g_statuses;
inline std::vector<std::string> g_failures;  // why each failed command failed

class InstallFixture : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    g_statuses.clear();
    win::WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'D', DRIVE_CDROM, 0}});
    Folder("C:\\WINDOWS\\SYSTEM32");
    Folder("D:\\SETUP");
    CopyText(g_setup->programFolder, kTextSize, "D:\\SETUP", Reading::kSystem);
    win::WinScript::SetCurrentDirectory("D:\\SETUP");
    InstallSeams seams;
    seams.drawStatus = [](HWND) { g_statuses.push_back(g_setup->status); };
    SetInstallSeams(seams);
    g_failures.clear();
    SetRunNoteSink([](const RunNote& note) {
      if (note.kind == RunNote::kFailed) g_failures.push_back(note.why);
    });
  }

  void TearDown() override {
    if (g_setup != nullptr) CloseRegistryKey();
    SetInstallSeams({});
    SetRunNoteSink(nullptr);
    EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 0u) << "boxes expected but not shown";
    for (const auto& d : win::WindowScript::Dialogs()) EXPECT_FALSE(d.unanswered) << "a box nobody answered";
    SetupFixture::TearDown();
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
    EXPECT_EQ(win::WinScript::OpenRegistryKeyCount(), 0u);
    EXPECT_EQ(win::WinScript::OpenProcessHandleCount(), 0u);
    EXPECT_EQ(win::WinScript::OpenDdeCount(), 0u);
  }

  static void Folder(const std::string& path) { std::filesystem::create_directories(win::WinScript::HostPath(path)); }
  static void Put(const std::string& path, const std::string& bytes) {
    auto host = win::WinScript::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(win::WinScript::HostPath(path), std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(win::WinScript::HostPath(path)); }
  // The names in a folder, sorted, each followed by a blank.
  static std::string Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(win::WinScript::HostPath(folder)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + " ";
    return out;
  }

  // The script read as the first page would, with the texts of the language loaded.
  void Begin(const std::string& script, int language = kEnglish) {
    UseScript(script, language);
    LoadCatalogMessages();
    LoadButtonTexts();
    MakeWindows();
    SetWindowLongPtrA(main_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainProc));
    ParseGeneralSection();
    BuildOptionList();
  }

  // The next box gets this button (IDCANCEL stands for Escape); its type and text are kept.
  void Answer(int button) {
    win::WindowScript::AnswerDialog(
        {win::DialogStep::Call([this](HWND) {
           char type[16];
           std::snprintf(type, sizeof type, "0x%X ", static_cast<unsigned>(g_setup->boxType));
           boxes_.push_back(type + std::string(g_setup->boxText));
         }),
         button == IDCANCEL ? win::DialogStep::Escape() : win::DialogStep::Click(button)},
        kMessageBoxTemplate);
  }

  // The message loop until the window is gone or nothing is left to come.
  void Run() {
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }

  // Starts and runs to the end (the boxes answered beforehand).
  void Install() {
    StartInstall();
    Run();
  }

  // A fresh installer and machine, for the next case of a table.
  void Afresh() {
    TearDown();
    SetUp();
    boxes_.clear();
  }

  // Runs the script to the end with OK for the start question and for the boxes after it.
  void InstallAnsweringOk(const std::string& script, std::size_t boxesAfter = 1, int language = kEnglish) {
    Begin(script, language);
    for (std::size_t i = 0; i <= boxesAfter; ++i) Answer(IDOK);
    Install();
  }

  static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SetupState* s = g_setup;
    if (message == WM_TIMER && s != nullptr) {
      if (s->commandCounter >= 0 && !s->busy) RunNextCommand();
      return 0;
    }
    if (message == WM_CLOSE && s != nullptr) {
      if (s->waiting) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      StopInstall(window);
      s->mainWindow = nullptr;
      DestroyWindow(window);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  std::vector<std::string> boxes_;
};

}  // namespace cairnset::testing
