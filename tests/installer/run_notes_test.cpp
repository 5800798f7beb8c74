// What an installation tells whoever watches it: commands the system refused, lines passed
// over to the end of the section, and paths that a $ macro left without their folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "installer/commands/RunNotes.h"

namespace cairnset {
namespace {

using win::WinScript;

std::vector<RunNote> g_notes;

const char kNotesGeneral[] =
    "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Full,SI,0,-1\nOPTION0=Plug-ins,300\nINSTALLDIR=$R\\\\Tools\\\\Folio\n\n";

class RunNotesTest : public testing::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    g_notes.clear();
    SetRunNoteSink([](const RunNote& note) { g_notes.push_back(note); });
  }
  void TearDown() override {
    SetRunNoteSink(nullptr);
    InstallFixture::TearDown();
  }

  // The notes of the kind as "line: why".
  static std::vector<std::string> Notes(RunNote::Kind kind) {
    std::vector<std::string> out;
    for (const RunNote& n : g_notes)
      if (n.kind == kind) out.push_back(std::to_string(n.line) + ": " + n.why);
    return out;
  }
};

// The installation goes on (no box for a single file), but each command that did not do its
// work is told with its line. The command stands on line 8.
TEST_F(RunNotesTest, EveryCommandThatFailsIsToldWithItsLine) {
  struct Case {
    const char* name;
    std::function<void()> machine;
    const char* command;
    std::vector<int> answers;  // to the boxes between the start question and the closing report
    const char* why;
  } cases[] = {
      {"a copy into a folder that is not there", [] { Put("D:\\SETUP\\PLUG\\A.AIP", "a"); },
       "FLCOPY PLUG\\\\*.AIP C:\\\\Nowhere\\\\", {},
       "copying PLUG\\A.AIP to C:\\Nowhere\\A.AIP failed: the folder does not exist"},
      {"a copy the system refuses",
       [] {
         Put("D:\\SETUP\\PLUG\\A.AIP", "a");
         WinScript::FailFiles("C:\\A.AIP", ERROR_DISK_FULL, 0, win::kFileCopy);
       },
       "FLCOPY PLUG\\\\A.AIP C:\\\\", {}, "copying PLUG\\A.AIP to C:\\A.AIP failed: the disk is full"},
      {"a move the system refuses",
       [] {
         Put("D:\\SETUP\\m.txt", "m");
         WinScript::FailFiles("C:\\m.txt", ERROR_ACCESS_DENIED, 0, win::kFileMove);
       },
       "FLMOVE m.txt C:\\\\", {}, "moving m.txt to C:\\m.txt failed: access is denied"},
      {"a read-only file",
       [] {
         Put("C:\\Old\\a.txt", "a");
         WinScript::SetReadOnly("C:\\Old\\a.txt", true);
       },
       "REMOVE C:\\\\Old\\\\*.txt", {}, "C:\\Old\\a.txt could not be removed"},
      {"a tree that holds a read-only file",
       [] {
         Put("C:\\Old\\sub\\a.txt", "a");
         WinScript::SetReadOnly("C:\\Old\\sub\\a.txt", true);
       },
       "XREMOVE C:\\\\Old", {},
       "the folder C:\\Old could not be removed whole: C:\\Old\\sub\\a.txt stays (access is denied)"},
      {"attributes the system refuses",
       [] {
         Put("C:\\a.txt", "a");
         WinScript::FailFiles("C:\\a.txt", ERROR_ACCESS_DENIED, 0, win::kFileQuery);
       },
       "SETATTRIBUTE C:\\\\a.txt HIDDEN", {}, "the attributes of C:\\a.txt could not be set"},
      {"a shortcut into a folder that is not there", [] { Put("C:\\Tool.exe", "MZ"); },
       "ALIASFILE C:\\\\Tool.exe C:\\\\Nowhere\\\\Tool.lnk", {}, "the shortcut C:\\Nowhere\\Tool.lnk could not be made"},
      {"a folder ignored", [] {}, "MKDIR C:\\\\No\\\\Parent", {IDIGNORE}, "the folder C:\\No\\Parent could not be made"},
      {"a key that is not there", [] {}, "REGOPEN HKEY_LOCAL_MACHINE SOFTWARE\\\\Nobody", {IDOK},
       "RegOpenKey failed with error 2"},
      // A misspelt root opens nothing; the command names it, and no box comes up.
      {"a key under a misspelt root", [] {}, "REGCREATE HKEY_CURRENT_USR Software\\\\Folio", {},
       "HKEY_CURRENT_USR is no registry root: the roots are HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE "
       "and HKEY_USERS"},
      {"a key deleted under a misspelt root", [] {}, "REGDELETE hkey_local_machin SOFTWARE\\\\Folio", {},
       "hkey_local_machin is no registry root: the roots are HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE "
       "and HKEY_USERS"},
      {"a program that does not start", [] { WinScript::ScriptLaunch({2, 0, 0, 0}); },
       "WINEXEC \"tool.exe\" SHOW", {IDOK}, "tool.exe failed with error 2"},
      {"no program manager", [] { WinScript::SetProgramManager(false); }, "SNDPRG [CreateGroup(Folio)]", {},
       "the program manager could not be reached"},
      {"a start-up file that cannot be written",
       [] { WinScript::FailFiles("C:\\CONFIG.*", ERROR_ACCESS_DENIED); },
       "ADDCONF \"DEVICE=C:\\\\FOLIO.SYS\"", {IDOK}, "C:\\CONFIG.ADD could not be written: it stays as it was"},
      // What the script names without a wildcard must be there; a pattern may match nothing.
      {"a file named that the disk lacks", [] {}, "FLCOPY NAMECARD.DLL $A\\\\", {}, "there is no file NAMECARD.DLL"},
      {"a folder named as a file", [] { Put("D:\\SETUP\\PLUG\\A.AIP", "a"); }, "LZCOPY PLUG $A\\\\", {},
       "PLUG is a folder, not a file"},
      {"a move of a file that is not there", [] {}, "FLMOVE old.txt C:\\\\new.txt", {}, "there is no file old.txt"},
      {"a tree that is not there", [] {}, "XFLCOPY PLUG $A", {}, "there is no folder PLUG"},
      {"a tree copied into itself", [] { Put("C:\\A\\a.txt", "a"); }, "XFLCOPY C:\\\\A C:\\\\A\\\\B", {},
       "the destination C:\\A\\B lies inside the source C:\\A: a tree is never copied into itself"},
      // A program waited for tells by its exit code whether it did its work.
      {"a registration that fails", [] { WinScript::ScriptLaunch({33, 0, 4, 0}); }, "REGSVR C:\\\\x.dll", {},
       "C:\\WINDOWS\\SYSTEM32\\REGSVR32 /s \"C:\\x.dll\" ended with exit code 4"},
      {"a program waited for that fails", [] { WinScript::ScriptLaunch({33, 0, 1, 100}); },
       "WINEXECSYNC \"fix.exe /q\" HIDE", {}, "fix.exe /q ended with exit code 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh installer and machine for each command
    SetUp();
    boxes_.clear();
    c.machine();
    Begin(std::string(kNotesGeneral) + "[INSTALL-SCRIPT]\n" + c.command + "\n");
    Answer(IDOK);
    for (int answer : c.answers) Answer(answer);
    Answer(IDOK);
    Install();
    EXPECT_EQ(Notes(RunNote::kFailed), std::vector<std::string>{std::string("8: ") + c.why});
    ASSERT_FALSE(g_notes.empty());
    EXPECT_EQ(g_notes[0].text, c.command);
    EXPECT_EQ(Notes(RunNote::kIncomplete), std::vector<std::string>{});
  }
}

// Work done as asked is no failure: a file the user chose to skip, an overwrite agreed to.
TEST_F(RunNotesTest, SkippedFilesAndAgreedOverwritesAreNoFailure) {
  Put("D:\\SETUP\\PLUG\\A.AIP", "new a");
  Put("D:\\SETUP\\PLUG\\B.AIP", "new b");
  Put("C:\\Tools\\Folio\\A.AIP", "old a");
  Put("C:\\Tools\\Folio\\B.AIP", "old b");
  Begin(std::string(kNotesGeneral) + "[INSTALL-SCRIPT]\nFLCOPY PLUG\\\\*.AIP $A\\\\\n");
  Answer(IDOK);
  Answer(IDCANCEL);  // A.AIP skipped
  Answer(IDOK);      // B.AIP written over
  Answer(IDOK);
  Install();
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\A.AIP"), "old a");
  EXPECT_EQ(Bytes("C:\\Tools\\Folio\\B.AIP"), "new b");
  EXPECT_TRUE(g_notes.empty());
  EXPECT_EQ(boxes_.back(), "0x40 Install completed.");
}

// No tick reaches the lines after the last command that runs: they are told before the
// closing report, as those between commands are. A section of such lines is no section.
TEST_F(RunNotesTest, LinesPassedOverAfterTheLastCommandAreTold) {
  struct Case {
    const char* name;
    std::string section;
    std::vector<std::string> skipped;
    const char* report;
  } cases[] = {
      {"after the last command", "MKDIR C:\\\\A\nmkdir C:\\\\B\n\n:DISK2 Two\nFLCPY x y\nMKDIR C:\\\\C 5\n",
       {"9: no command of that name", "12: no command of that name",
        "13: it runs only when option row 5 is checked, and there is no option row 5 (a number at the end of a "
        "line is a condition)"},
       "0x40 Install completed."},
      {"empty lines only", "\n\r\n\n", {}, "0x40 Install completed."},
      {"misspelt only", "mkdir C:\\\\A\nMKDIRS C:\\\\B\n",
       {"8: no command of that name", "9: no command of that name"},
       "0x30 The [INSTALL-SCRIPT] section of the setup script holds no command.\nNothing was installed."},
      {"binary", std::string("\x89PNG\x1A\n\0\0\xFFIHDR\n", 14), {"8: no command of that name", "9: no command of that name"},
       "0x30 The [INSTALL-SCRIPT] section of the setup script holds no command.\nNothing was installed."},
      {"UTF-16", std::string("M\0K\0D\0I\0R\0 \0C\0:\0\\\0\\\0A\0\r\0\n\0\n", 27),
       {"8: no command of that name", "9: no command of that name"},
       "0x30 The [INSTALL-SCRIPT] section of the setup script holds no command.\nNothing was installed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    InstallAnsweringOk(std::string(kNotesGeneral) + "[INSTALL-SCRIPT]\n" + c.section + "[DELETE-SCRIPT]\nbogus\n");
    EXPECT_EQ(Notes(RunNote::kSkipped), c.skipped);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back(), c.report);
    EXPECT_EQ(Notes(RunNote::kIncomplete).size(), std::string(c.report).find("holds no command") != std::string::npos ? 1u : 0u);
  }
}

// A line skipped by its condition is told with the row or mode it waited for, plainly when the
// script has no such row or mode (a number meant as an argument reads as a condition), both
// between the commands that run and after the last.
TEST_F(RunNotesTest, LinesSkippedByTheirConditionAreToldWithWhatTheyWaitedFor) {
  Begin(
      "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Set,CI,0,0\nOPTION0=Program,100\nOPTION1=Manual,20\n"
      "INSTALLMODE1=:17E64\nINSTALLMODE2=E32\n\n[INSTALL-SCRIPT]\n"
      "MKDIR C:\\\\Program 0\nMKDIR C:\\\\Manual 1\nREGSETVALDW Sheets 16\nMKDIR C:\\\\For32 2 0\nMKDIR C:\\\\For64 1 -1\n"
      "MKDIR C:\\\\Other 7 -1\nmkdir C:\\\\lower 1\nMKDIR C:\\\\Always -1\nMKDIR C:\\\\Last 1\n");
  g_setup->hostCount = 1;  // a 64-bit host 17, of install mode 1
  g_setup->hosts[0].major = 17;
  g_setup->hosts[0].is64 = 1;
  Answer(IDOK);
  Answer(IDOK);
  Install();
  const std::string unchecked = "it runs only when option row 1 is checked, and it is not";
  EXPECT_EQ(Notes(RunNote::kSkipped),
            (std::vector<std::string>{
                "11: " + unchecked,
                "12: it runs only when option row 16 is checked, and there is no option row 16 (a number at the end "
                "of a line is a condition)",
                "13: it runs only for a host of install mode 2, and the chosen host is of install mode 1",
                "15: it runs only for a host of install mode 7, and there is no install mode 7 (two numbers at the "
                "end of a line are a condition)",
                "16: " + unchecked, "18: " + unchecked}));
  EXPECT_TRUE(Exists("C:\\Program"));
  EXPECT_TRUE(Exists("C:\\For64"));
  EXPECT_TRUE(Exists("C:\\Always"));
  EXPECT_FALSE(Exists("C:\\Manual"));
  EXPECT_EQ(boxes_.back(), "0x40 Install completed.");
}

// A backslash before a character that makes no escape, and a blank outside quotes, read as the
// script's language has them; the command runs so, but is warned of, and nothing fails.
TEST_F(RunNotesTest, LinesReadOtherwiseThanMeantAreWarnedOfAndRunAsRead) {
  struct Case {
    const char* command;
    const char* warning;  // "" for none
    const char* made;     // what the command made
  } cases[] = {
      {"MKDIR $A\\Data", "\\D read as nothing: a backslash is written \\\\ in a script", "C:\\Tools\\Folioata"},
      {"MKDIR C:\\\\Tools\\\\Folio\\Cards\\Backs", "\\C, \\B read as nothing: a backslash is written \\\\ in a script",
       "C:\\Tools\\Folioardsacks"},
      {"MKDIR C:\\\\Tools\\release", "\\r read as nothing: a backslash is written \\\\ in a script", "C:\\Toolselease"},
      {"MKDIR C:\\\\Program Files", "\"Files\" after its arguments is not read: an argument with blanks is written in "
       "double quotes", "C:\\Program"},
      {"MKDIR C:\\\\Program Files\\\\Folio 0", "\"Files\\\\Folio\" after its arguments is not read: an argument "
       "with blanks is written in double quotes", "C:\\Program"},
      {"MKDIR \"C:\\\\Program Files\"", "", "C:\\Program Files"},
      {"MKDIR C:\\\\v1\\.0 -1", "", "C:\\v1.0"},
      {"MERGE C:\\\\all.txt C:\\\\a.txt C:\\\\b.txt 0", "", "C:\\all.txt"},
      // The known words take effect; a misspelt one sets nothing.
      {"SETATTRIBUTE C:\\\\a.txt READONLY+HIDEN", "\"HIDEN\" is no attribute word and sets nothing: the words are "
       "ARCHIVE, HIDDEN, NORMAL, READONLY, SYSTEM and TEMPORARY", "C:\\a.txt"},
      {"SETATTRIBUTE C:\\\\a.txt Hiden|ReadOnly|Sytem", "\"Hiden\", \"Sytem\" are no attribute words and set "
       "nothing: the words are ARCHIVE, HIDDEN, NORMAL, READONLY, SYSTEM and TEMPORARY", "C:\\a.txt"},
      {"SETATTRIBUTE C:\\\\a.txt HIDDEN+READONLY", "", "C:\\a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Afresh();
    Put("C:\\a.txt", "a");
    Put("C:\\b.txt", "b");
    Folder("C:\\Tools\\Folio");
    InstallAnsweringOk(std::string(kNotesGeneral) + "[INSTALL-SCRIPT]\n" + c.command + "\n");
    EXPECT_EQ(Notes(RunNote::kWarning),
              c.warning[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{std::string("8: ") + c.warning});
    EXPECT_TRUE(Exists(c.made));
    EXPECT_EQ(Notes(RunNote::kFailed), std::vector<std::string>{});
    EXPECT_EQ(boxes_.back(), "0x40 Install completed.");
  }
}

// In a Japanese script the text after the arguments is quoted as the script writes it: 表 with
// the one backslash byte it has.
TEST_F(RunNotesTest, TextAfterTheArgumentsIsQuotedAsTheScriptWritesIt) {
  const std::string list = "\x88\xEA\x97\x97\x95\x5C";  // 一覧表
  InstallAnsweringOk("[GENERAL]\nINSTALLSET1=Full,SI\n\n[INSTALL-SCRIPT]\nMKDIR C:\\\\Data " + list + "\n", 1,
                     kJapanese);
  EXPECT_EQ(Notes(RunNote::kWarning),
            std::vector<std::string>{"5: \"" + list + "\" after its arguments is not read: an argument with blanks is "
                                     "written in double quotes"});
  EXPECT_TRUE(Exists("C:\\Data"));
}

// An installation the user aborts stops with part of its files in place: it is told as
// incomplete, naming the line it stopped in or after. An abort the user takes back is none.
TEST_F(RunNotesTest, AnAbortedInstallationIsToldIncompleteWithWhereItStopped) {
  const std::string aborted = "the installation was aborted in script line ";
  const std::string rest = ": that command did not run to its end, and the commands after it did not run";
  // The prompt for a disk comes before the command: it never started.
  const std::string before = "the installation was aborted before script line ";
  struct Case {
    const char* name;
    const char* section;      // lines 8 on
    std::vector<int> answers;  // between the start question and the end
    std::string incomplete;    // "" when the installation ran to its end
  } cases[] = {
      {"Abort at the overwrite question", "MKDIR $A\nFLCOPY PLUG\\\\A.AIP $A\\\\\nMKDIR C:\\\\After\n",
       {IDABORT, IDYES}, "9: " + aborted + "9 \"FLCOPY PLUG\\\\A.AIP $A\\\\\"" + rest},
      {"Abort taken back", "MKDIR $A\nFLCOPY PLUG\\\\A.AIP $A\\\\\nMKDIR C:\\\\After\n", {IDABORT, IDNO, IDOK, IDOK},
       ""},
      {"Abort when a folder cannot be made", "MKDIR C:\\\\No\\\\Parent\nMKDIR C:\\\\After\n", {IDABORT, IDYES},
       "8: " + aborted + "8 \"MKDIR C:\\\\No\\\\Parent\"" + rest},
      {"Cancel at a disk prompt, then Abort", "MKDIR $A\n:DISK2 Second disk\nMKDIR C:\\\\After\n", {IDCANCEL, IDYES},
       "10: " + before + "10 \"MKDIR C:\\\\After\": it and the commands after it did not run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Put("D:\\SETUP\\PLUG\\A.AIP", "new");
    Put("C:\\Tools\\Folio\\A.AIP", "old");
    Begin(std::string(kNotesGeneral) + "[INSTALL-SCRIPT]\n" + c.section);
    Answer(IDOK);
    for (int answer : c.answers) Answer(answer);
    Install();
    EXPECT_EQ(Notes(RunNote::kIncomplete),
              c.incomplete.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.incomplete});
    EXPECT_EQ(Exists("C:\\After"), c.incomplete.empty());
    EXPECT_EQ(Notes(RunNote::kFailed), std::vector<std::string>{});
  }
}

// A setting or a script that reads otherwise than it was likely meant is warned of at its line;
// it is read as before.
TEST_F(RunNotesTest, ScriptsThatLookLikeUtf8AreWarnedOfAtTheirFirstMultiByteLine) {
  const std::string utf8 = "the setup script looks like UTF-8, but it is read in the system code page (932), where "
                           "its text reads otherwise: save it in that code page";
  const std::string general = "[GENERAL]\nLANGUAGE=ENGLISH\n";
  // A long script cut by the buffer inside a character: its whole lines are judged.
  std::string cut = general + "INSTALLSET1=\xE5\x90\x8D\xE5\x88\xBA,SI\n";
  while (cut.size() < 63900) cut += "; a remark of plain text\n";
  cut += std::string(63999 - cut.size(), 'x') + "\xE8\xA1\xA8\n";  // the buffer ends after its first byte
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> warnings;
  } cases[] = {
      {"UTF-8", general + "INSTALLSET1=名刺プラグイン,SI\n\n[INSTALL-SCRIPT]\nMKDIR $A\\\\表示\n", {"3: " + utf8}},
      {"UTF-8 in a command only", general + "INSTALLSET1=Cards,SI\n\n[INSTALL-SCRIPT]\nMKDIR $A\\\\表示\n",
       {"6: " + utf8}},
      {"Shift-JIS", general + "INSTALLSET1=\x96\xBC\x8E\x68,SI\n", {}},
      {"plain ASCII", general + "INSTALLSET1=Cards,SI\n", {}},
      // Every pair of the UTF-8 caption above is a character of the code page too.
      {"UTF-8 of two-byte characters", general + "INSTALLSET1=Caf\xC3\xA9,SI\n", {"3: " + utf8}},
      {"not UTF-8 throughout", general + "INSTALLSET1=名刺,SI\nINSTALLSET2=\x96\xBC\x8E\x68,SI\n", {}},
      {"cut inside a character", cut, {"3: " + utf8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_notes.clear();
    UseScript(c.script);
    EXPECT_EQ(Notes(RunNote::kWarning), c.warnings);
  }
}

TEST_F(RunNotesTest, AnAgreementPageWithNothingToShowIsWarnedOfAtItsConfirmLine) {
  struct Case {
    const char* name;
    const char* setting;
    const char* file;  // nullptr: none
    std::vector<std::string> warnings;
  } cases[] = {
      {"no file", "CONFIRM=TRUE", nullptr,
       {"7: there is no CONFIRM.TXT beside the setup script: the agreement page shows nothing"}},
      {"no part in the file", "CONFIRM=true", "Read me.\r\n[CONTENT]\r\nTerms\r\n",
       {"7: CONFIRM.TXT holds no text after [COMMENT1], [COMMENT2] or [CONTENTS]: the agreement page shows nothing"}},
      {"contents only", "CONFIRM=TRUE", "[CONTENTS]\r\nTerms\r\n", {}},
      {"no agreement page", "CONFIRM=FALSE", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    g_notes.clear();
    if (c.file != nullptr) Put("D:\\SETUP\\CONFIRM.TXT", c.file);
    Begin(std::string(kNotesGeneral) + c.setting + "\n\n[INSTALL-SCRIPT]\nMKDIR $A\n");
    EXPECT_EQ(Notes(RunNote::kWarning), c.warnings);
  }
}

// The shell folders of the machine are there to be named; one that gives nothing leaves the
// path without its folder, and the command is told (it still runs, with the path it got).
TEST_F(RunNotesTest, ShortcutsLandInTheShellFoldersAndAnEmptyMacroIsTold) {
  Put("C:\\Tools\\Folio\\BADGE.EXE", "MZ");
  WinScript::SetSpecialFolder(0x1C, std::nullopt);  // $L
  Begin(std::string(kNotesGeneral) +
        "[INSTALL-SCRIPT]\nALIASFILE $A\\\\BADGE.EXE $2\\\\Badge.lnk\nALIASFILE $A\\\\BADGE.EXE $23\\\\Badge.lnk\n"
        "ALIASFILE $A\\\\BADGE.EXE $16\\\\Badge.lnk\nALIASFILE $A\\\\BADGE.EXE $L\\\\Badge.lnk\n"
        "MERGE $3\\\\all.txt $L\\\\a.txt $$b.txt\n");
  Answer(IDOK);
  Answer(IDIGNORE);  // MERGE: no first source
  Answer(IDOK);
  Install();
  const std::string target = "target=C:\\Tools\\Folio\\BADGE.EXE";
  EXPECT_EQ(Bytes("C:\\Users\\standin\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Badge.lnk"), target);
  EXPECT_EQ(Bytes("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Badge.lnk"), target);
  EXPECT_EQ(Bytes("C:\\Users\\standin\\Desktop\\Badge.lnk"), target);
  // The working folder's root, as on Windows: the set-up disk, a CD-ROM, which takes no writes.
  EXPECT_EQ(Bytes("D:\\Badge.lnk"), "<missing>");
  EXPECT_EQ(Notes(RunNote::kFailed), (std::vector<std::string>{"11: the shortcut \\Badge.lnk could not be made",
                                                               "12: no source could be read: \\all.txt stays as it was"}));
  EXPECT_EQ(Notes(RunNote::kEmptyMacro),
            (std::vector<std::string>{"11: $L expanded to nothing", "12: $3, $L expanded to nothing"}));
  EXPECT_EQ(g_notes[0].text, "ALIASFILE $A\\\\BADGE.EXE $L\\\\Badge.lnk");
}

}  // namespace
}  // namespace cairnset
