// Installations from the start question to the closing report: the space check, one command
// per tick, disks, the overwrite question, uninstalling, and the closing texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstallFixture.h"

namespace cairnset {
namespace {

using win::WinScript;
using win::WindowScript;
using testing::g_statuses;

const char kGeneral[] =
    "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Full,SI,0,-1\nOPTION0=Plug-ins,300\nOPTION1=Samples,20\n"
    "INSTALLDIR=$R\\\\Tools\\\\Folio\n\n";

class InstallTest : public testing::InstallFixture {
 protected:
  // Starts (OK to the start question) and runs that many ticks, in which no box may come up:
  // one would fail to show (a disk prompt, a folder that cannot be made) and end the
  // installation instead of waiting. Returns the comment after each tick.
  std::vector<std::string> TicksWithoutBoxes(int ticks) {
    Answer(IDOK);
    StartInstall();
    const std::string question = g_setup->boxText;
    WindowScript::FailDialogs(kMessageBoxTemplate);
    std::vector<std::string> comments;
    for (int tick = 0; tick < ticks; ++tick) {
      RunNextCommand();
      comments.push_back(g_setup->comment);
    }
    EXPECT_EQ(g_setup->boxText, question) << "a box came up";
    return comments;
  }
};

TEST_F(InstallTest, InstallCopiesRegistersAndReports) {
  Put("D:\\SETUP\\PLUG\\A.AIP", "plug-in a");
  Put("D:\\SETUP\\PLUG\\B.AIP", "plug-in b");
  Put("D:\\SETUP\\SAMPLE\\README", "read me");
  Put("D:\\SETUP\\SAMPLE\\sample.ai", "art");
  const auto when = WinScript::FileTimeOf(2020, 5, 6, 7, 8, 9);
  WinScript::SetWriteTime("D:\\SETUP\\PLUG\\A.AIP", when);
  WinScript::SetReadOnly("D:\\SETUP\\PLUG\\A.AIP", true);
  Begin(std::string(kGeneral) +
        "[INSTALL-SCRIPT]\nMKDIR $I\\\\Tools\nMKDIR $A\nFLCOPY PLUG\\\\*.AIP $A\\\\\nFLCOPY SAMPLE\\\\* $A\\\\ 1\n"
        "REGCREATE HKEY_LOCAL_MACHINE SOFTWARE\\\\Maker\\\\Folio\nREGSETVALSZ Path $A\nREGSETVALDW Flags 0x10\n"
        "REGCLOSE\n");
  Answer(IDOK);
  Answer(IDOK);
  Install();
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        "0x41 320KB of disk space required.\n(Free Space=100.0MB)\nInstall?",
                        "0x40 Install completed."}));
  ASSERT_FALSE(g_statuses.empty());
  EXPECT_EQ(g_statuses[0], "'PLUG\\A.AIP' to 'C:\\Tools\\Folio\\A.AIP' copying...");
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\A.AIP"), "plug-in a");
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\B.AIP"), "plug-in b");
  EXPECT_EQ(WinScript::WriteTime("C:\\Tools\\Folio\\A.AIP"), when);
  EXPECT_EQ(WinScript::Attributes("C:\\Tools\\Folio\\A.AIP"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\README"), "read me");
  EXPECT_FALSE(Exists("C:\\Tools\\Folio\\sample.ai"));
  auto path = WinScript::Registry("HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio", "Path");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(path->bytes, std::string("C:\\Tools\\Folio", 15));
  EXPECT_EQ(WinScript::Registry("HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio", "Flags")->bytes, std::string("\x10\0\0\0", 4));
  EXPECT_EQ(g_setup->commandCounter, 9);
  EXPECT_EQ(WindowScript::Stalls(), 1);  // the loop ran out once the window was gone
}

TEST_F(InstallTest, NotEnoughSpaceRefusesAndStartsNothing) {
  WinScript::SetDrives({{'C', DRIVE_FIXED, 320ull << 10}, {'D', DRIVE_CDROM, 0}});
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\nMKDIR $A\n");
  Answer(IDOK);
  StartInstall();
  EXPECT_EQ(boxes_, std::vector<std::string>{"0x40 320KB of disk space required.\n(Free Space=320KB)\nCan't install."});
  EXPECT_EQ(g_setup->commandCounter, -1);
  EXPECT_EQ(WindowScript::TimerCount(), 0u);
  // Cancel on the question stays too.
  WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'D', DRIVE_CDROM, 0}});
  g_setup->spaceDrive = -1;
  Answer(IDCANCEL);
  StartInstall();
  EXPECT_EQ(g_setup->commandCounter, -1);
}

TEST_F(InstallTest, OneCommandPerTickAndBusyTicksAreNotCounted) {
  Begin(std::string(kGeneral) +
        "[INSTALL-SCRIPT]\nMKDIR C:\\\\A\nMKDIRS C:\\\\typo\nWINEXECSYNC \"tool.exe\" HIDE\nMKDIR C:\\\\B\n"
        "[DELETE-SCRIPT]\nMKDIR C:\\\\Never\n");
  WinScript::ScriptLaunch({33, 0, 0, 180});  // runs for more than three ticks
  Answer(IDOK);
  StartInstall();
  EXPECT_EQ(g_setup->commandTotal, 3);
  RunNextCommand();
  EXPECT_TRUE(Exists("C:\\A"));
  EXPECT_FALSE(Exists("C:\\B"));
  RunNextCommand();  // the misspelt line is passed over within the tick
  EXPECT_EQ(WinScript::Launches().size(), 1u);
  EXPECT_GE(WindowScript::Milliseconds(), 180u);  // the wait let the timer tick meanwhile
  EXPECT_EQ(g_setup->commandCounter, 2);
  EXPECT_FALSE(Exists("C:\\B"));
  Answer(IDOK);
  Run();
  EXPECT_TRUE(Exists("C:\\B"));
  EXPECT_FALSE(Exists("C:\\Never"));
  EXPECT_EQ(boxes_.back(), "0x40 Install completed.");
}

TEST_F(InstallTest, LinesAndArgumentsCutForLengthTakeTheirTickAndDoNothing) {
  const std::string longName(600, 'A');
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\" + longName + "\nMKDIR C:\\\\Short\n" +
        "MKDIR C:\\\\" + [] { std::string a; for (int i = 0; i < 40; ++i) a += "$A"; return a; }() + "\n");
  Answer(IDOK);
  StartInstall();
  EXPECT_EQ(g_setup->commandTotal, 3);
  RunNextCommand();
  EXPECT_EQ(g_setup->commandCounter, 1);
  EXPECT_FALSE(Exists("C:\\" + longName.substr(0, 200)));
  RunNextCommand();
  EXPECT_TRUE(Exists("C:\\Short"));
  RunNextCommand();  // the expanded folder does not fit a token
  EXPECT_EQ(WinScript::ChangeLog(), std::vector<std::string>{"mkdir C:\\Short"});
}

TEST_F(InstallTest, AnEmptySectionEndsOnTheFirstTick) {
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\X 5\n\n[DELETE-SCRIPT]\n");
  Answer(IDOK);
  Answer(IDOK);
  Install();
  EXPECT_EQ(g_setup->commandTotal, 0);
  EXPECT_EQ(g_setup->commandCounter, 1);
  EXPECT_EQ(boxes_.back(), "0x40 Install completed.");
  EXPECT_FALSE(Exists("C:\\X"));
}

// A section of nothing but empty lines has nothing to do, and is done: only lines that name no
// command make a report of work left undone.
TEST_F(InstallTest, ASectionOfEmptyLinesEndsAsComplete) {
  struct Case {
    const char* name;
    std::string script;
    const char* closing;
  } cases[] = {
      {"install", std::string(kGeneral) + "[INSTALL-SCRIPT]\n\n\r\n\n[DELETE-SCRIPT]\nREMOVE C:\\\\X\n",
       "0x40 Install completed."},
      {"install at the end", std::string(kGeneral) + "[INSTALL-SCRIPT]\n", "0x40 Install completed."},
      {"uninstall",
       "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Remove,SD\n\n[INSTALL-SCRIPT]\nMKDIR C:\\\\X\n[DELETE-SCRIPT]\n\n",
       "0x40 Uninstall completed."},
      {"a disk line is a line", std::string(kGeneral) + "[INSTALL-SCRIPT]\n:DISK2 Second disk\n",
       "0x30 The [INSTALL-SCRIPT] section of the setup script holds no command.\nNothing was installed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    InstallAnsweringOk(c.script);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1], c.closing);
    EXPECT_FALSE(Exists("C:\\X"));
  }
}

// Commands that failed leave the installation incomplete, and the closing box says so, with
// how many failed (a command that failed for several files counts once); a restart it needs
// is still asked for after it.
TEST_F(InstallTest, FailedCommandsTurnTheClosingBoxIntoAWarningWithTheirCount) {
  struct Case {
    const char* name;
    int language;
    const char* set;
    const char* extra;
    std::vector<std::string> closing;
  } cases[] = {
      {"English", kEnglish, "SI", "", {"0x30 The installation did not complete.\nCommands that failed: 2."}},
      {"uninstall", kEnglish, "SD", "", {"0x30 The uninstallation did not complete.\nCommands that failed: 2."}},
      // "インストールは完了しませんでした。\n2 個のコマンドが失敗しました。"
      {"Japanese", kJapanese, "SI", "",
       {"0x30 \x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xCD\x8A\xAE\x97\xB9\x82\xB5\x82\xDC\x82\xB9\x82"
        "\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\n2 \x8C\xC2\x82\xCC\x83\x52\x83\x7D\x83\x93\x83\x68\x82\xAA\x8E\xB8"
        "\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42"}},
      // "설치가 완료되지 않았습니다.\n실패한 명령: 2개."
      {"Korean", kKorean, "SI", "",
       {"0x30 \xBC\xB3\xC4\xA1\xB0\xA1 \xBF\xCF\xB7\xE1\xB5\xC7\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.\n"
        "\xBD\xC7\xC6\xD0\xC7\xD1 \xB8\xED\xB7\xC9: 2\xB0\xB3."}},
      {"a restart still asked for", kEnglish, "SI", "ADDCONF \"FILES=40\"\n",
       {"0x30 The installation did not complete.\nCommands that failed: 2.",
        "0x40 System files was changed.\nIt is necessary to restart the computer."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Put("D:\\SETUP\\PLUG\\A.AIP", "a");
    Put("D:\\SETUP\\PLUG\\B.AIP", "b");
    Put("C:\\CONFIG.SYS", "FILES=30\r\n");
    const std::string commands = std::string("FLCOPY PLUG\\\\*.AIP C:\\\\Nowhere\\\\\nMKDIR C:\\\\Made\n") +
                                 "FLCOPY NAMECARD.DLL C:\\\\Made\\\\\n" + c.extra;
    InstallAnsweringOk(std::string("[GENERAL]\nINSTALLSET1=Set,") + c.set + "\n\n[INSTALL-SCRIPT]\n" + commands +
                           "[DELETE-SCRIPT]\n" + commands,
                       c.closing.size(), c.language);
    EXPECT_TRUE(Exists("C:\\Made"));
    ASSERT_EQ(boxes_.size(), c.closing.size() + 1);
    EXPECT_EQ(std::vector<std::string>(boxes_.begin() + 1, boxes_.end()), c.closing);
  }
}

// The buffer ends in the middle of "XREMOVE C:\\Tools\\Folio\\Old": what is left of that line
// names the whole install folder, and must not run.
TEST_F(InstallTest, AScriptLongerThanTheBufferRunsNoCutLineAndSaysWhereItWasCut) {
  Put("C:\\Tools\\Folio\\A.AIP", "installed before");
  Put("C:\\Tools\\Folio\\Old\\B.AIP", "old");
  std::string script = std::string(kGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\First\n";
  const std::string cutLine = "XREMOVE C:\\\\Tools\\\\Folio\\\\Old\n";
  const std::size_t kept = std::string("XREMOVE C:\\\\Tools\\\\Folio").size();
  // Padding lines whose command is not chosen (option 7 does not exist).
  while (script.size() + 40 < kMaxScriptBytes - kept) script += "MKDIR C:\\\\Pad 7\n";
  script += "REM" + std::string(kMaxScriptBytes - kept - script.size() - 4, '-') + "\n";
  ASSERT_EQ(script.size() + kept, static_cast<std::size_t>(kMaxScriptBytes));
  const int cutAt = 1 + static_cast<int>(std::count(script.begin(), script.end(), '\n'));
  script += cutLine;
  for (int i = 0; i < 1000; ++i) script += "MKDIR C:\\\\After\n";
  Begin(script);
  EXPECT_EQ(g_setup->scriptCut, 1);
  Answer(IDOK);
  Answer(IDOK);
  Install();
  EXPECT_TRUE(Exists("C:\\First"));
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\A.AIP"), "installed before");
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\Old\\B.AIP"), "old");
  EXPECT_FALSE(Exists("C:\\After"));
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], "0x30 The setup script is longer than 64000 bytes and was cut at line " + std::to_string(cutAt) +
                           ".\nThat line and the lines after it were not run.");
}

// Nothing to run is no success: the report says which section is missing.
TEST_F(InstallTest, AScriptWithoutItsCommandSectionReportsThatNothingWasDone) {
  struct Case {
    const char* name;
    std::string script;
    const char* report;
  } cases[] = {
      {"empty", "", "0x30 The setup script has no [INSTALL-SCRIPT] section.\nNothing was installed."},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\xFF[INSTALL-SCRIPT]", 19),
       "0x30 The setup script has no [INSTALL-SCRIPT] section.\nNothing was installed."},
      {"header without its ]", std::string(kGeneral) + "[INSTALL-SCRIPT\nMKDIR C:\\\\X\n",
       "0x30 The setup script has no [INSTALL-SCRIPT] section.\nNothing was installed."},
      {"uninstall", "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Remove,SD\n\n[INSTALL-SCRIPT]\nMKDIR C:\\\\X\n",
       "0x30 The setup script has no [DELETE-SCRIPT] section.\nNothing was uninstalled."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    InstallAnsweringOk(c.script);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1], c.report);
    EXPECT_FALSE(Exists("C:\\X"));
  }
}

TEST_F(InstallTest, DisksChangeTheWorkingFolderOrPrompt) {
  Folder("D:\\DISK1");
  CopyText(g_setup->programFolder, kTextSize, "D:\\DISK1", Reading::kSystem);
  WinScript::SetCurrentDirectory("D:\\DISK1");
  Put("D:\\DISK1\\one.txt", "1");
  Put("D:\\DISK1\\two.txt", "2");
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\nFLCOPY one.txt C:\\\\\n:DISK2 Second disk\nFLCOPY two.txt C:\\\\\n");
  Answer(IDOK);
  StartInstall();
  RunNextCommand();
  EXPECT_EQ(Bytes("C:\\one.txt"), "1");
  // No D:\DISK2: the prompt; the arrival of a medium answers it.
  WindowScript::AnswerDialog({win::DialogStep::Call([this](HWND) { boxes_.push_back(g_setup->boxText); }),
                              win::DialogStep::DeviceArrival()},
                             kMessageBoxTemplate);
  RunNextCommand();
  EXPECT_STREQ(g_setup->comment, "Second disk");
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1], "Please change disk 'DISK2' disk...\nand Press Enter.");
  // It goes on in the working folder as it is.
  EXPECT_EQ(Bytes("C:\\two.txt"), "2");
}

// Disks named in Japanese, where ソ ends in the byte of a backslash: the installer runs from
// the first one's folder and finds the second beside it, and an ASCII-named disk beside them
// too. No disk is asked for, and each label shows as the script writes it.
TEST_F(InstallTest, DisksNamedWithDoubleByteCharactersAreFoundBesideTheProgramFolder) {
  const std::string soft = "\x83\x5C\x83\x74\x83\x67";  // ソフト
  const std::string label = "\x95\x5C\x8C\x76\x8E\x5A\x83\x5C\x83\x74\x83\x67\x82\xCC\x83\x76\x83\x8D\x83\x4F\x83\x89"
                            "\x83\x80";  // 表計算ソフトのプログラム
  Put("D:\\ソフト1\\one.txt", "1");
  Put("D:\\ソフト2\\two.txt", "2");
  Put("D:\\DISK3\\three.txt", "3");
  CopyText(g_setup->programFolder, kTextSize, ("D:\\" + soft + "1").c_str(), Reading::kSystem);
  WinScript::SetCurrentDirectory("D:\\ソフト1");
  Begin("[GENERAL]\nINSTALLSET1=Full,SI\n\n[INSTALL-SCRIPT]\n:" + soft + "1 " + label + "\nFLCOPY one.txt C:\\\\\n:" +
            soft + "2 " + soft + "2\nFLCOPY two.txt C:\\\\\n:DISK3 Disk 3\nFLCOPY three.txt C:\\\\\n",
        kJapanese);
  EXPECT_EQ(TicksWithoutBoxes(3), (std::vector<std::string>{label, soft + "2", "Disk 3"}));
  EXPECT_EQ(Bytes("C:\\one.txt") + Bytes("C:\\two.txt") + Bytes("C:\\three.txt"), "123");
  EXPECT_EQ(WinScript::CurrentDirectory(), "D:\\DISK3");
}

TEST_F(InstallTest, ACancelledDiskPromptEndsOnlyWhenTheAbortIsConfirmed) {
  Folder("D:\\DISK1");
  CopyText(g_setup->programFolder, kTextSize, "D:\\DISK1", Reading::kSystem);
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\n:..\\\\SETUP Escape\nMKDIR C:\\\\Never\n");
  WinScript::SetCurrentDirectory("D:\\DISK1");
  Answer(IDOK);
  StartInstall();
  g_setup->currentDisk = -1;  // as if the last tick was on another disk
  Answer(IDCANCEL);
  Answer(IDNO);
  Answer(IDCANCEL);
  Answer(IDYES);
  Run();
  EXPECT_FALSE(Exists("C:\\Never"));
  ASSERT_EQ(boxes_.size(), 5u);
  // A disk name with ".." is no folder elsewhere: it is a missing disk.
  EXPECT_EQ(boxes_[1], "0x41 Please change disk '..\\SETUP' disk...\nand Press Enter.");
  EXPECT_EQ(boxes_[2].substr(0, 6), "0x144 ");
  EXPECT_EQ(WinScript::CurrentDirectory(), "D:\\DISK1");
}

// INSTALLDIR=C:\\成績表 in a Japanese script: $A names the folder whole, so it is made and filled.
TEST_F(InstallTest, AnInstallFolderEndingInADoubleByteCharacterIsMadeAndFilled) {
  Put("D:\\SETUP\\A.AIP", "a");
  Begin("[GENERAL]\nINSTALLSET1=Full,SI\nINSTALLDIR=C:\\\\\x90\xAC\x90\xD1\x95\x5C\n\n[INSTALL-SCRIPT]\nMKDIR $A\n"
        "FLCOPY A.AIP $A\\\\\n",
        kJapanese);
  TicksWithoutBoxes(2);
  EXPECT_EQ(Bytes("C:\\成績表\\A.AIP"), "a");
  EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
}

TEST_F(InstallTest, OverwriteAsksByDateAndAllCoversOlderOnes) {
  Put("D:\\SETUP\\a.txt", "new a");
  Put("D:\\SETUP\\b.txt", "new b");
  Put("D:\\SETUP\\c.txt", "new c");
  for (const char* n : {"a.txt", "b.txt", "c.txt"})
    WinScript::SetWriteTime(std::string("D:\\SETUP\\") + n, WinScript::FileTimeOf(2020, 1, 1));
  Put("C:\\Dest\\a.txt", "old a");
  Put("C:\\Dest\\b.txt", "old b");
  Put("C:\\Dest\\c.txt", "newer c");
  WinScript::SetWriteTime("C:\\Dest\\a.txt", WinScript::FileTimeOf(2019, 1, 1));
  WinScript::SetWriteTime("C:\\Dest\\b.txt", WinScript::FileTimeOf(2019, 1, 1));
  WinScript::SetWriteTime("C:\\Dest\\c.txt", WinScript::FileTimeOf(2021, 1, 1));
  WinScript::SetReadOnly("C:\\Dest\\a.txt", true);
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\nFLMOVE C:\\\\Dest\\\\b.txt C:\\\\Dest\\\\\nFLCOPY *.txt C:\\\\Dest\\\\\n");
  Answer(IDOK);
  Answer(IDOK);        // moving b onto itself: asked, nothing changes
  Answer(kAllButton);  // a is older: all
  Answer(IDCANCEL);    // c is newer: kept
  Answer(IDOK);
  Install();
  ASSERT_EQ(boxes_.size(), 5u);
  EXPECT_EQ(boxes_[1], "0x47 The file already exists. (Same Date)\nDo you want the 'C:\\Dest\\b.txt' file to overwrite?");
  EXPECT_EQ(boxes_[2], "0x47 The file already exists. (Old Date)\nDo you want the 'C:\\Dest\\a.txt' file to overwrite?");
  EXPECT_EQ(boxes_[3], "0x46 The file already exists. (New Date)\nDo you want the 'C:\\Dest\\c.txt' file to overwrite?");
  EXPECT_EQ(Bytes("C:\\Dest\\a.txt"), "new a");  // read-only, made writable once agreed
  EXPECT_EQ(Bytes("C:\\Dest\\b.txt"), "new b");
  EXPECT_EQ(Bytes("C:\\Dest\\c.txt"), "newer c");
  EXPECT_TRUE(g_setup->yesToAll);
}

TEST_F(InstallTest, EscapeInAbortRetryIgnoreBoxesAsksToAbort) {
  Put("C:\\out.txt", "kept");
  Begin(std::string(kGeneral) +
        "[INSTALL-SCRIPT]\nMERGE C:\\\\out.txt missing.txt\nMKDIR C:\\\\No\\\\Such\nMKDIR C:\\\\Never\n");
  Answer(IDOK);
  Answer(IDCANCEL);  // Escape on "cannot find": the abort question
  Answer(IDNO);
  Answer(IDIGNORE);
  Answer(IDCANCEL);  // Escape on the failed folder
  Answer(IDYES);
  Install();
  std::vector<std::string> types;
  for (const std::string& b : boxes_) types.push_back(b.substr(0, b.find(' ')));
  EXPECT_EQ(types, (std::vector<std::string>{"0x41", "0x112", "0x144", "0x112", "0x42", "0x144"}));
  EXPECT_EQ(Bytes("C:\\out.txt"), "kept");  // no source: the destination stays
  EXPECT_FALSE(Exists("C:\\Never"));
  EXPECT_EQ(g_setup->commandCounter, 2);
}

TEST_F(InstallTest, UninstallRemovesTheTreeAndTheKey) {
  Put("C:\\Tools\\Folio\\A.AIP", "a");
  Put("C:\\Tools\\Folio\\sub\\B", "b");
  HKEY key;
  RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Folio", &key);
  RegCloseKey(key);
  Begin(
      "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Remove,SD,0,-1\nOPTION0=Plug-ins,300\nOPTION1=Samples,20\n"
      "INSTALLDIR=$R\\\\Tools\\\\Folio\n\n[DELETE-SCRIPT]\nXREMOVE $A\nREGDELETE HKEY_LOCAL_MACHINE SOFTWARE\\\\Maker\\\\Folio\n");
  Answer(IDOK);
  Answer(IDOK);
  Install();
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        "0x41 Deleting the Software will free approximately 320KB on disk.\n(Free Space=100.0MB)\nDelete?",
                        "0x40 Uninstall completed."}));
  EXPECT_FALSE(Exists("C:\\Tools\\Folio"));
  EXPECT_TRUE(Exists("C:\\Tools"));
  EXPECT_FALSE(WinScript::Registry("HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Folio", "*").has_value());
  EXPECT_TRUE(WinScript::Registry("HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker", "*").has_value());
}

TEST_F(InstallTest, ChangedSystemFilesDecideTheClosingText) {
  struct Case {
    const char* name;
    const char* script;
    bool haveConfig;
    std::vector<std::string> boxes;
  } cases[] = {
      // The notice replaces the flag: the user was told to merge the ADD file.
      {"MissingConfigGoesToTheAddFile", "ADDCONF \"DEVICE=C:\\\\NEW\\\\X.SYS\"", false,
       {"0x40 Cannot find 'CONFIG.SYS' file.\nPlease refer to 'CONFIG.ADD' document.", "0x40 Install completed."}},
      {"ExistingConfig", "ADDCONF \"DEVICE=C:\\\\NEW\\\\X.SYS\"", true,
       {"0x40 System files was changed.\nIt is necessary to restart the computer."}},
      {"UnquotedLineIsSkipped", "ADDCONF DEVICE=X.SYS", true, {"0x40 Install completed."}},
      {"WinIni", "ADDWINI Fonts \"Folio=FOLIO.FON\"", true,
       {"0x40 Windows files was changed.\nIt is necessary to restart the windows."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(WinScript::HostPath("C:\\CONFIG.SYS"));
    std::filesystem::remove(WinScript::HostPath("C:\\CONFIG.ADD"));
    Put("C:\\WINDOWS\\WIN.INI", "[windows]\r\nload=\r\n");
    if (c.haveConfig) Put("C:\\CONFIG.SYS", "FILES=40\r\n");
    FreeSetupState();
    ASSERT_NE(CreateSetupState(nullptr), nullptr);
    CopyText(g_setup->programFolder, kTextSize, "D:\\SETUP", Reading::kSystem);
    boxes_.clear();
    Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\n" + c.script + "\n");
    for (std::size_t i = 0; i <= c.boxes.size(); ++i) Answer(IDOK);
    Install();
    std::vector<std::string> closing(boxes_.begin() + 1, boxes_.end());
    EXPECT_EQ(closing, c.boxes);
  }
  EXPECT_EQ(Bytes("C:\\WINDOWS\\WIN.INI"), "[windows]\r\nload=\r\n\r\n[Fonts]\r\nFolio=FOLIO.FON\r\n");
}

TEST_F(InstallTest, JapaneseAndKoreanClosingTexts) {
  Begin(std::string(kGeneral) + "[INSTALL-SCRIPT]\nREGCLOSE\n");
  g_setup->languageOffset = kKorean;
  Answer(IDOK);
  FinishInstall();
  g_setup->languageOffset = kJapanese;
  Answer(IDOK);
  FinishInstall();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0], "0x40 Install completed.");
  EXPECT_EQ(boxes_[1], "0x40 \x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xAA\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42");
}

}  // namespace
}  // namespace cairnset
