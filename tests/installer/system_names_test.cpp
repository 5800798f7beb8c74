// Names the system gives (the user's folders, the host folder, the directory box's text, the
// program's own folder) and every path a command builds from them are read in the system's code
// page, whatever the script's language: an English script on a Japanese system, where the
// second byte of 圭, 表 and ソ is that of a backslash and that of ア and ヂ the letters A and a,
// and on a Korean system, where the second bytes of 똂 and 똠 are C and c. A Japanese and a
// Korean script on their own systems are the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "InstallFixture.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/hosts/SetupChecks.h"

namespace cairnset {
namespace {

using win::WinScript;

struct System {
  const char* name;
  int language;  // the script's
  UINT codePage;  // the system's
  // UTF-8 names of the system: names ending in a character whose second byte is that of a
  // backslash where the system has one (圭, 表, ソ), and two characters whose second bytes are
  // an upper-case and a lower-case letter (ア and ヂ, 똂 and 똠).
  const char* user;  // the user's profile folder
  const char* host;  // a host folder the search found
  const char* soft;  // a folder's name typed into the directory box
  const char* upper;
  const char* lower;
};

const System kSystems[] = {
    {"EnglishScriptOnAJapaneseSystem", kEnglish, 932, "C:\\Users\\圭", "C:\\アプリ\\一覧表", "ソ", "ア", "ヂ"},
    {"JapaneseScriptOnItsOwnSystem", kJapanese, 932, "C:\\Users\\圭", "C:\\アプリ\\一覧表", "ソ", "ア", "ヂ"},
    {"EnglishScriptOnAKoreanSystem", kEnglish, 949, "C:\\Users\\똂", "C:\\Apps\\배지도구", "배지", "똂", "똠"},
    {"KoreanScriptOnItsOwnSystem", kKorean, 949, "C:\\Users\\똂", "C:\\Apps\\배지도구", "배지", "똂", "똠"},
};

class SystemNamesTest : public testing::InstallFixture, public ::testing::WithParamInterface<System> {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    WinScript::SetCodePage(GetParam().codePage);
  }

  // The last name of a UTF-8 path.
  static std::string Last(const std::string& utf8) { return utf8.substr(utf8.rfind('\\') + 1); }

  // A UTF-8 text in the bytes of the system's code page, as the system gives it.
  static std::string Sys(const std::string& utf8) {
    WCHAR wide[kTextSize] = {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide, kTextSize);
    char bytes[kTextSize * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, n, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
  }

  // The script of one install set of that mode, with these command lines, in the system's language.
  void Script(const std::string& mode, const std::string& commands, const std::string& general = "") {
    const bool remove = mode == "SD" || mode == "CD";
    Begin("[GENERAL]\n" + general + "INSTALLSET1=Set," + mode + "\n\n" +
              (remove ? "[DELETE-SCRIPT]\n" : "[INSTALL-SCRIPT]\n") + commands,
          GetParam().language);
  }

  std::vector<std::string> TicksWithoutBoxes(int ticks) {
    Answer(IDOK);
    StartInstall();
    win::WindowScript::FailDialogs(kMessageBoxTemplate);
    std::vector<std::string> comments;
    for (int tick = 0; tick < ticks; ++tick) {
      RunNextCommand();
      comments.push_back(g_setup->comment);
    }
    return comments;
  }
};

// $M, $L and $n name the user's folders whole: what is made, copied, merged and stored lands in
// them, never beside them in C:\Users.
TEST_P(SystemNamesTest, TheUsersFoldersTakeWhatTheCommandsWrite) {
  const std::string user = GetParam().user;
  WinScript::SetSpecialFolder(0x1A, user + "\\AppData\\Roaming");  // $M
  WinScript::SetSpecialFolder(0x1C, user + "\\AppData\\Local");    // $L
  WinScript::SetSpecialFolder(40, user);                           // $40, the profile
  Folder(user + "\\AppData\\Roaming");
  Folder(user + "\\AppData\\Local");
  Put("D:\\SETUP\\A.TXT", "a");
  Put("D:\\SETUP\\README.TXT", "r");
  Put("C:\\Temp\\P1.TXT", "1");
  Put("C:\\Temp\\P2.TXT", "2");
  Script("SI",
         "MKDIR $M\\\\BadgeTool\n"
         "LZCOPY A.TXT $M\\\\BadgeTool\\\\\n"
         "MERGE $M\\\\BadgeTool\\\\ALL.TXT C:\\\\Temp\\\\P1.TXT C:\\\\Temp\\\\P2.TXT\n"
         "MKDIR $L\\\\BadgeTool\n"
         "FLCOPY A.TXT $L\\\\BadgeTool\\\\A.TXT\n"
         "FLCOPY README.TXT $40\\\\README.TXT\n"
         "MKDIR $40\\\\BadgeTool\n"
         "REGCREATE HKEY_CURRENT_USER Software\\\\BadgeTool\n"
         "REGSETVALSZ Profile $40\n");
  TicksWithoutBoxes(9);
  EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
  EXPECT_EQ(Bytes(user + "\\AppData\\Roaming\\BadgeTool\\A.TXT"), "a");
  EXPECT_EQ(Bytes(user + "\\AppData\\Roaming\\BadgeTool\\ALL.TXT"), "12");
  EXPECT_EQ(Bytes(user + "\\AppData\\Local\\BadgeTool\\A.TXT"), "a");
  EXPECT_EQ(Bytes(user + "\\README.TXT"), "r");
  EXPECT_TRUE(Exists(user + "\\BadgeTool"));
  EXPECT_EQ(Names("C:\\Users"), "standin " + Last(user) + " ");
  auto profile = WinScript::Registry("HKEY_CURRENT_USER\\Software\\BadgeTool", "Profile");
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->bytes, Sys(user) + std::string(1, '\0'));
}

// $A is the host folder the search found, whole: a copy into it goes into it, and its statuses
// name it as it is.
TEST_P(SystemNamesTest, TheHostFolderTakesWhatIsCopiedIntoIt) {
  const std::string host = GetParam().host;
  Folder(host);
  Put("D:\\SETUP\\README.TXT", "r");
  Put("D:\\SETUP\\PLUG\\X.AIP", "x");
  Script("SI", "FLCOPY README.TXT $A\\\\\nXFLCOPY PLUG $A\n");
  SetDlgItemTextA(main_, kDirectoryBox, Sys(host).c_str());
  TicksWithoutBoxes(2);
  EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
  EXPECT_EQ(Bytes(host + "\\README.TXT"), "r");
  EXPECT_EQ(Bytes(host + "\\X.AIP"), "x");
  const std::string parent = host.substr(0, host.rfind('\\'));
  EXPECT_EQ(Names(parent), Last(host) + " ");
  ASSERT_FALSE(testing::g_statuses.empty());
  EXPECT_NE(testing::g_statuses.back().find(Sys(host) + "\\X.AIP"), std::string::npos) << testing::g_statuses.back();
}

// The directory box's text is the system's: folders that exist are accepted, the host folder
// the search found among them, also by an uninstall, which tests the folder itself.
TEST_P(SystemNamesTest, TheDirectoryCheckFindsTheFoldersThatExist) {
  const std::string host = GetParam().host, soft = GetParam().soft;
  struct Case {
    const char* mode;
    std::string typed;
    int accepted;
  } cases[] = {
      {"SI", host, 1},                     // the folder that holds it exists
      {"CI", "C:\\" + soft, 1},            // the drive's root holds it
      {"SI", "C:\\Apps\\" + soft, 1},
      {"SI", "C:\\" + soft + "表\\", 1},  // a final backslash after a character ending in one's byte
      {"SD", host, 1},                     // the uninstall tests the host folder itself
      {"SD", host + "X", 0},               // which must exist
      {"SI", "C:\\Missing\\" + soft, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.typed);
    Afresh();
    Folder(host);
    Folder("C:\\Apps\\" + soft);
    Script(c.mode, "", "SEARCHKEY=Illustrator.exe\n");
    SetDlgItemTextA(main_, kDirectoryBox, Sys(c.typed).c_str());
    UpdateFreeSpace();
    if (!c.accepted) Answer(IDOK);
    EXPECT_EQ(ValidateInstallDir(), c.accepted) << g_setup->boxText;
  }
}

// Disks lie beside the program's own folder, whatever its name ends in.
TEST_P(SystemNamesTest, DisksBesideTheProgramFolderAreFound) {
  const std::string program = std::string("D:\\") + GetParam().soft + "1";
  Put(program + "\\one.txt", "1");
  Put("D:\\DISK2\\two.txt", "2");
  CopyText(g_setup->programFolder, kTextSize, Sys(program).c_str(), Reading::kSystem);
  WinScript::SetCurrentDirectory(program);
  Script("SI", ":# First disk\nFLCOPY one.txt C:\\\\\n:DISK2 Second disk\nFLCOPY two.txt C:\\\\\n");
  EXPECT_EQ(TicksWithoutBoxes(2), (std::vector<std::string>{"First disk", "Second disk"}));
  EXPECT_EQ(Bytes("C:\\one.txt") + Bytes("C:\\two.txt"), "12");
}

// A line of the user's start-up files is known by its whole file name, also where that name
// begins with a character whose second byte is a backslash's: it is neither replaced by the
// script's line nor deleted for it.
TEST_P(SystemNamesTest, TheUsersStartUpLinesAreKeyedByTheirWholeFileNames) {
  const std::string mine = Sys(std::string("DEVICE=C:\\DRV\\") + Last(GetParam().user) + "BADGE.SYS");
  const std::string myAuto = Sys(std::string("C:\\UTIL\\") + GetParam().soft + "BADGE.EXE /Q");
  struct Case {
    const char* name;
    const char* mode;
    std::string commands, config, autoexec, configAfter, autoexecAfter;
  } cases[] = {
      {"added", "SI", "ADDCONF \"DEVICE=C:\\\\BADGE\\\\BADGE.SYS\"\nADDAUTO \"C:\\\\BADGE\\\\BADGE.EXE /Q\"\n",
       mine + "\r\n", myAuto + "\r\n", mine + "\r\nDEVICE=C:\\BADGE\\BADGE.SYS\r\n",
       myAuto + "\r\nC:\\BADGE\\BADGE.EXE /Q\r\n"},
      {"deleted", "SD", "DELCONF \"DEVICE=C:\\\\BADGE\\\\BADGE.SYS\"\nDELAUTO \"C:\\\\BADGE\\\\BADGE.EXE /Q\"\n",
       mine + "\r\nDEVICE=C:\\BADGE\\BADGE.SYS\r\n", myAuto + "\r\nC:\\BADGE\\BADGE.EXE /Q\r\n", mine + "\r\n",
       myAuto + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Put("C:\\CONFIG.SYS", c.config);
    Put("C:\\AUTOEXEC.BAT", c.autoexec);
    Script(c.mode, c.commands);
    TicksWithoutBoxes(2);
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
    EXPECT_EQ(Bytes("C:\\CONFIG.SYS"), c.configAfter);
    EXPECT_EQ(Bytes("C:\\AUTOEXEC.BAT"), c.autoexecAfter);
  }
}

// The PATH entry of the host folder is told from another whose last character differs only in
// its second byte's case: ADDPATH adds it beside the other, DELPATH removes it, not the other.
TEST_P(SystemNamesTest, PathEntriesAreToldApartByWholeCharacters) {
  const std::string ours = Sys(std::string("C:\\Apps\\") + GetParam().upper);
  const std::string theirs = Sys(std::string("C:\\Apps\\") + GetParam().lower);
  struct Case {
    const char* name;
    const char* mode;
    const char* command;
    std::string before, after;
  } cases[] = {
      {"added", "SI", "ADDPATH \"$A\"\n", "PATH " + theirs + "\r\n", "PATH " + theirs + ";" + ours + ";\r\n"},
      {"deleted", "SD", "DELPATH \"$A\"\n", "PATH " + theirs + ";" + ours + ";\r\n", "PATH " + theirs + ";\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Put("C:\\AUTOEXEC.BAT", c.before);
    Script(c.mode, c.command);
    SetDlgItemTextA(main_, kDirectoryBox, ours.c_str());
    TicksWithoutBoxes(1);
    EXPECT_EQ(Bytes("C:\\AUTOEXEC.BAT"), c.after);
  }
}

// A link inside a user's folder is a link: a removal takes the link alone, and a tree copy
// takes nothing from where it points, on a system that would go through it.
TEST_P(SystemNamesTest, TreeCommandsNeverGoThroughALinkInAUsersFolder) {
  const std::string user = GetParam().user;
  WinScript::FollowLinks(true);
  WinScript::SetSpecialFolder(40, user);
  Put("C:\\Keep\\K.TXT", "k");
  Folder(user);
  WinScript::MakeJunction(user + "\\Link", "C:\\Keep");
  Script("SI", "XFLCOPY $40\\\\Link C:\\\\Copy\nXREMOVE $40\\\\Link\n");
  TicksWithoutBoxes(2);
  EXPECT_EQ(Bytes("C:\\Keep\\K.TXT"), "k");
  EXPECT_FALSE(Exists("C:\\Copy\\K.TXT"));
  EXPECT_EQ(Names(user), "");
}

INSTANTIATE_TEST_SUITE_P(Systems, SystemNamesTest, ::testing::ValuesIn(kSystems),
                         [](const ::testing::TestParamInfo<System>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cairnset
