// Registry commands and program starts as the script runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallFixture.h"

namespace cairnset {
namespace {

using win::WinScript;

// Shared [GENERAL] section; the checks in the server test show its install folder reaching
// commands as C:\Tools\Folio through $A.
const char kProgramsGeneral[] =
    "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Full,SI,0,-1\nOPTION0=Plug-ins,300\nINSTALLDIR=$R\\\\Tools\\\\Folio\n\n";

class ProgramsTest : public testing::InstallFixture {
 protected:
  // Queues the given number of OK answers before Install, which runs to the end. The count covers
  // every box, the start question and closing report included, so the first test's 6 are the start
  // question, four error boxes and the report.
  void Script(const std::string& commands, int boxes) {
    Begin(std::string(kProgramsGeneral) + "[INSTALL-SCRIPT]\n" + commands);
    for (int i = 0; i < boxes; ++i) Answer(IDOK);
    Install();
  }
};

TEST_F(ProgramsTest, RegistryNumbersAndFailures) {
  Script(
      "REGSETVALDW Early 1 -1 -1\n"  // no key open: the error box, nothing written
      "REGCREATE HKEY_CURRENT_USER Software\\\\Folio\nREGSETVALDW Hex 0x10\nREGSETVALDW Octal 010 -1 -1\n"
      "REGSETVALDW Plain 10 -1 -1\nREGSETVALSZ \"\" default\nREGCLOSE\nREGSETVALSZ Late x\n"
      "REGOPEN HKEY_CURRENT_USER Software\\\\Missing\nREGOPEN HKEY_NOWHERE X\nREGDELETE HKEY_CURRENT_USER Software\n",
      6);
  auto value = [](const char* name) {
    auto v = WinScript::Registry("HKEY_CURRENT_USER\\Software\\Folio", name);
    return v ? v->bytes : std::string("<none>");
  };
  // Each DWORD comes back as four little-endian bytes, and the number is read C-style: 0x10 is 16,
  // the leading zero of 010 makes it octal 8, and 10 stays decimal.
  EXPECT_EQ(value("Hex"), std::string("\x10\0\0\0", 4));
  EXPECT_EQ(value("Octal"), std::string("\x08\0\0\0", 4));
  EXPECT_EQ(value("Plain"), std::string("\x0a\0\0\0", 4));
  EXPECT_EQ(value(""), std::string("default", 8));  // the key's default value
  EXPECT_EQ(value("Early"), "<none>");
  EXPECT_EQ(value("Late"), "<none>");
  // boxes_[0], the start question, is matched against itself. Early and Late find no key open
  // (ERRCODE 6), and the closing count of 5 includes HKEY_NOWHERE, which shows no box.
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        boxes_[0], "0x40 >RegSetValueEx is Failed. \nERRCODE = 6",
                        "0x40 >RegSetValueEx is Failed. \nERRCODE = 6", "0x40 >RegOpenKey is Failed. \nERRCODE = 2",
                        "0x40 >RegDeleteKey is Failed. \nERRCODE = 5",
                        // HKEY_NOWHERE shows no box, but it fails its command too.
                        "0x30 The installation did not complete.\nCommands that failed: 5."}));
}

TEST_F(ProgramsTest, ServersAreRegisteredAndWaitedFor) {
  Script("REGSVR $A\\\\x.dll\nUNREGSVR \"C:\\\\y.dll\\\" /i:evil\"\nWINEXEC \"tool.exe\" SHOW\nWINEXEC \"no-show.exe\"\n"
         "SNDPRG \"[CreateGroup(Folio)]\"\n",
         3);
  const auto& launches = WinScript::Launches();
  ASSERT_GE(launches.size(), 1u);
  EXPECT_EQ(launches[0].command, "C:\\WINDOWS\\SYSTEM32\\REGSVR32 /s \"C:\\Tools\\Folio\\x.dll\"");
  EXPECT_EQ(launches[0].show, static_cast<UINT>(SW_MINIMIZE));
  EXPECT_TRUE(launches[0].waited);
  // The UNREGSVR path holding a quote starts nothing and shows ERRCODE 123 in its box instead.
  ASSERT_EQ(launches.size(), 2u);  // the quoted library is refused; WINEXEC without show word is skipped
  EXPECT_EQ(launches[1].command, "tool.exe");
  EXPECT_EQ(boxes_[1], "0x40 >C:\\y.dll\" /i:evil is Failed. \nERRCODE = 123");
  EXPECT_EQ(WinScript::DdeCommands(), std::vector<std::string>{"[CreateGroup(Folio)]"});
  EXPECT_EQ(testing::g_statuses.size(), 0u);
  EXPECT_STREQ(g_setup->status, "Send Command to ProgramManager...");
}

TEST_F(ProgramsTest, FailedStartsShowTheirCode) {
  WinScript::ScriptLaunch({2, 0, 0, 0});
  // The two scripted starts fail in different ways, yet both boxes report ERRCODE 2.
  WinScript::ScriptLaunch({33, ERROR_FILE_NOT_FOUND, 0, 0});
  Script("WINEXEC \"tool.exe\" SHOW\nWINEXECSYNC \"gone.exe\" HIDE\n", 4);
  EXPECT_EQ(boxes_[1], "0x40 >tool.exe is Failed. \nERRCODE = 2");
  EXPECT_EQ(boxes_[2], "0x40 >gone.exe is Failed. \nERRCODE = 2");
}

TEST_F(ProgramsTest, AWaitEndsWhenTheProgramEndsEvenWithCode259AndACloseEndsItToo) {
  WinScript::ScriptLaunch({33, 0, 259, 400});
  Begin(std::string(kProgramsGeneral) + "[INSTALL-SCRIPT]\nWINEXECSYNC \"setup2.exe\" SHOW\nMKDIR C:\\\\After\n");
  Answer(IDOK);
  StartInstall();
  RunNextCommand();
  EXPECT_GE(win::WindowScript::Milliseconds(), 400u);
  EXPECT_EQ(g_setup->waiting, 0);
  // RunNextCommand ran only the wait, so the MKDIR after it has not run yet.
  EXPECT_FALSE(Exists("C:\\After"));

  // A close request during a wait ends the wait; the window closes once it is over.
  g_setup->busy = 1;  // as inside a tick
  WinScript::ScriptLaunch({33, 0, 0, 100000});
  RunProgramAndWait("forever.exe", "SHOW");
  EXPECT_TRUE(IsWindow(main_));
  const DWORD before = win::WindowScript::Milliseconds();
  // Posts WM_CLOSE 120 ms into the 100000 ms wait. The wait returns well under a second, and the
  // window stays open until Run below handles the close.
  win::WindowScript::At(before + 120, [this] { PostMessageA(main_, WM_CLOSE, 0, 0); });
  WinScript::ScriptLaunch({33, 0, 0, 100000});
  RunProgramAndWait("forever.exe", "SHOW");
  EXPECT_LT(win::WindowScript::Milliseconds(), before + 1000);
  Run();
  EXPECT_FALSE(IsWindow(main_));
}

}  // namespace
}  // namespace cairnset
