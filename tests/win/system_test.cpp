// The installer's machine: command line, folders, drives, procedures by name; and the window
// behaviour it relies on (edit notices, scroll ranges, device arrival).

#include <gtest/gtest.h>

#include <dbt.h>
#include <windows.h>
#include <win/Resources.h>

#include <string>
#include <vector>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

using win::WinScript;
using win::WindowScript;

// Each test resets both scripts first, so the default command line, folders, drives and procedure
// table hold again and no window state carries over from an earlier test.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinScript::Reset();
    WindowScript::Reset();
  }
};

TEST_F(SystemTest, ProgramAndFoldersHaveDefaultsAndCanBeSet) {
  EXPECT_STREQ(GetCommandLineA(), "D:\\SETUP\\CAIRNSET.EXE");
  char buffer[64];
  // The path "D:\SETUP\CAIRNSET.EXE" is 21 characters; the count returned leaves out the
  // terminating null.
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), 21u);
  EXPECT_STREQ(buffer, "D:\\SETUP\\CAIRNSET.EXE");
  // With room for 5, four characters plus the null are copied, the full size 5 comes back and the
  // last error is set.
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 5), 5u);  // cut and terminated
  EXPECT_STREQ(buffer, "D:\\S");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 19u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM32");
  // "C:\WINDOWS\SYSTEM32" is 19 characters, so 20 counts its terminator; a successful call returns
  // 19 instead.
  EXPECT_EQ(GetSystemDirectoryA(buffer, 5), 20u);  // the size it needs

  WinScript::SetCommandLine("\"E:\\\xE3\x82\xBD\\SETUP.EXE\" /x");  // UTF-8 in, code page out
  EXPECT_STREQ(GetCommandLineA(), "\"E:\\\x83\x5C\\SETUP.EXE\" /x");
  WinScript::SetWindowsFolders("D:\\WIN", "D:\\WIN\\SYS");
  GetWindowsDirectoryA(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "D:\\WIN");
  // Reset brings back the default command line as well as the default folders.
  WinScript::Reset();
  EXPECT_STREQ(GetCommandLineA(), "D:\\SETUP\\CAIRNSET.EXE");
}

TEST_F(SystemTest, WorkingFolderChangesOnlyToAnExistingFolder) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Work", nullptr));
  char buffer[64];
  EXPECT_TRUE(SetCurrentDirectoryA("C:\\Work"));
  // "C:\Work" is 7 characters; with a 3-byte buffer the call returns 8, its length plus the null.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 7u);
  EXPECT_STREQ(buffer, "C:\\Work");
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), 8u);
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\Missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE f = CreateFileA("C:\\Work\\file", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  CloseHandle(f);
  // Naming an existing file gives ERROR_DIRECTORY rather than ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\Work\\file"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  // Neither failed change moved the working folder.
  GetCurrentDirectoryA(sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "C:\\Work");
}

TEST_F(SystemTest, DrivesComeFromTheTable) {
  // Each entry is a drive letter, its type and its free bytes.
  WinScript::SetDrives({{'A', DRIVE_REMOVABLE, 0}, {'C', DRIVE_FIXED, 100ull << 20}, {'Z', DRIVE_REMOTE, 1ull << 45}});
  // Bit n stands for letter 'A' + n: A is bit 0, C is bit 2, Z is bit 25.
  EXPECT_EQ(GetLogicalDrives(), (1u << 0) | (1u << 2) | (1u << 25));
  EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
  // A lower-case letter and a root without its backslash are both accepted.
  EXPECT_EQ(GetDriveTypeA("z:"), static_cast<UINT>(DRIVE_REMOTE));
  // A letter missing from the table reads as having no root folder.
  EXPECT_EQ(GetDriveTypeA("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  ULARGE_INTEGER callerFree{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:", &callerFree, &total, &free));
  EXPECT_EQ(free.QuadPart, 100ull << 20);
  EXPECT_EQ(callerFree.QuadPart, 100ull << 20);
  // Only total >= free is checked, so the total size is left open.
  EXPECT_GE(total.QuadPart, free.QuadPart);
  EXPECT_FALSE(GetDiskFreeSpaceExA("Q:", &callerFree, &total, &free));
  DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &freeClusters, &clusters));
  // Whatever split is chosen, sectors times bytes times free clusters gives back the 100 MiB free.
  EXPECT_EQ(static_cast<ULONGLONG>(sectors) * bytes * freeClusters, 100ull << 20);
  ASSERT_TRUE(GetDiskFreeSpaceA("Z:\\", &sectors, &bytes, &freeClusters, &clusters));
  EXPECT_EQ(freeClusters, 0xFFFFFFFFu);  // capped at 32 bits
}

TEST_F(SystemTest, ProceduresAreFoundByNameUnlessHidden) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(kernel, nullptr);
  // The lookup ignores case and finds the module without its ".dll" suffix.
  EXPECT_EQ(GetModuleHandleA("KERNEL32"), kernel);
  EXPECT_EQ(GetModuleHandleA("nothere.dll"), nullptr);
  // The address handed out is that of the very function the test calls directly.
  EXPECT_EQ(GetProcAddress(kernel, "GetDiskFreeSpaceExA"), reinterpret_cast<FARPROC>(&GetDiskFreeSpaceExA));
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchCall"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // Hiding one name leaves the other names in the module reachable; Reset makes the hidden one
  // found again.
  WinScript::HideProcedure("GetDiskFreeSpaceExA");
  EXPECT_EQ(GetProcAddress(kernel, "GetDiskFreeSpaceExA"), nullptr);
  EXPECT_NE(GetProcAddress(kernel, "GetDiskFreeSpaceA"), nullptr);
  WinScript::Reset();
  EXPECT_NE(GetProcAddress(kernel, "GetDiskFreeSpaceExA"), nullptr);
}

// Pairs of control id and notification code, held across calls and cleared at the start of the
// edit test.
std::vector<std::pair<int, int>>& Notices() {
  static std::vector<std::pair<int, int>> notices;
  return notices;
}

// WM_COMMAND answers 5, which is also the value the Type checks below expect to get back.
LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    Notices().push_back({LOWORD(wParam), HIWORD(wParam)});
    return 5;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(SystemTest, SingleLineEditTellsItsParentOfEveryNewText) {
  Notices().clear();
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = RecordCommands;
  c.lpszClassName = "RecordCommands";
  RegisterClassExA(&c);
  HWND parent = CreateWindowExA(0, "RecordCommands", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND single = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 10, parent, reinterpret_cast<HMENU>(1601), nullptr,
                                nullptr);
  HWND multi = CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE, 0, 0, 50, 10, parent,
                               reinterpret_cast<HMENU>(1607), nullptr, nullptr);
  SetWindowTextA(single, "C:\\");
  SetWindowTextA(multi, "terms");
  // Setting text notifies the parent only for the single-line edit; typing notifies for both
  // kinds.
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{1601, EN_CHANGE}}));
  Notices().clear();
  EXPECT_EQ(WindowScript::Type(single, "x"), 5);
  EXPECT_EQ(WindowScript::Type(multi, "y"), 5);
  EXPECT_EQ(Notices(), (std::vector<std::pair<int, int>>{{1601, EN_CHANGE}, {1607, EN_CHANGE}}));
  DestroyWindow(parent);
}

// Only a device-arrival WM_DEVICECHANGE ends the dialog, with 42; any other message is left
// unhandled.
INT_PTR CALLBACK ArrivalDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_DEVICECHANGE && wParam == DBT_DEVICEARRIVAL) {
    EndDialog(dialog, 42);
    return TRUE;
  }
  return FALSE;
}

TEST_F(SystemTest, DeviceArrivalStepReachesTheDialog) {
  // The static registration provides dialog template 77 and the module handle that the
  // DialogBoxParamA call loads it from.
  static const win::ResourceRegistration resources{
      win::ModuleResources{std::nullopt, {}, {win::DialogTemplate{77, u"Box", u"Courier", 9, RECT{0, 0, 100, 50}, 0, 0, {}}}, {}, {}}};
  // The scripted device-arrival step is delivered to dialog 77, so the box closes with
  // ArrivalDialog's 42.
  WindowScript::AnswerDialog({win::DialogStep::DeviceArrival()}, 77);
  EXPECT_EQ(DialogBoxParamA(resources.module(), MAKEINTRESOURCEA(77), nullptr, ArrivalDialog, 0), 42);
}

TEST_F(SystemTest, ScrollRangeIsKeptWithTheWindow) {
  HWND w = CreateWindowExA(0, "STATIC", "", WS_VSCROLL, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 76, TRUE));
  int low = -1, high = -1;
  EXPECT_TRUE(GetScrollRange(w, SB_VERT, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 76);
  // 100 lies beyond the range 0..76 and is held at 76; the call returns the previous position, 0.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 100, TRUE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 76);
  DestroyWindow(w);
}

}  // namespace
