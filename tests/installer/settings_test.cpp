// The [GENERAL] section: start-up settings, install sets, modes and options, the option list,
// comments and the agreement file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SetupFixture.h"
#include "installer/script/MessageCatalog.h"
#include "installer/script/ScriptLines.h"

namespace cairnset {
namespace {

// Fixture for the [GENERAL] tests. Each test starts from SetupFixture's fresh state and uses these
// helpers to put files where the installer looks, to load and parse a script, and to read back
// window text.
class SettingsTest : public testing::SetupFixture {
 protected:
  // Creates the parent folders, then writes the bytes in binary mode to the host path that
  // win::WinScript::HostPath gives for the Windows path. CR LF pairs and long files therefore
  // reach the reader unchanged.
  static void WriteFile(const std::string& windowsPath, const std::string& bytes) {
    auto host = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }

  // The general section read as the first page does.
  void Parse(const std::string& script, int language = kEnglish) {
    // The main window and its children are made before parsing, since the parse fills controls
    // such as the install set box and the directory text that the tests read afterwards.
    MakeWindows();
    UseScript(script, language);
    ParseGeneralSection();
  }

  // The zeroed buffer makes a window whose text cannot be read come back as an empty string.
  std::string Caption(HWND window) const {
    char text[kTextSize] = {};
    GetWindowTextA(window, text, kTextSize);
    return text;
  }
};

// Each script is loaded as Japanese, so an expected kJapanese means the LANGUAGE line was not
// honoured. Lower-case values, keys after an empty line or after another section, and a first line
// that is not exactly "[GENERAL]" all leave the defaults. VERSIONLIMIT with one number sets the
// minimum and leaves the maximum 0.
TEST_F(SettingsTest, StartupSettingsStopAtTheFirstEmptyLine) {
  struct Case {
    const char* script;
    int language;
    int activeCheck;
    int min;
    int max;
  } cases[] = {
      {"[GENERAL]\nLANGUAGE=ENGLISH\nACTIVECHECK=TRUE\nVERSIONLIMIT=16,17\n", kEnglish, 1, 16, 17},
      {"[GENERAL]\r\nLANGUAGE=KOREAN\r\nVERSIONLIMIT=16\r\n", kKorean, 0, 16, 0},
      {"[GENERAL]\nLANGUAGE=english\nACTIVECHECK=true\n", kJapanese, 0, 0, 0},
      {"[GENERAL]\nSEARCHKEY=x\n\nLANGUAGE=ENGLISH\n", kJapanese, 0, 0, 0},
      {"[GENERAL]\nX=1\n[INSTALL-SCRIPT]\nLANGUAGE=ENGLISH\n", kJapanese, 0, 0, 0},
      {"LANGUAGE=ENGLISH\n", kJapanese, 0, 0, 0},
      {" [GENERAL]\nLANGUAGE=ENGLISH\n", kJapanese, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UseScript(c.script, kJapanese);
    // No case expects this value, so each expected 0 shows that ReadStartupSettings wrote the
    // field rather than leaving it.
    g_setup->activeCheck = 7;
    ReadStartupSettings();
    EXPECT_EQ(g_setup->languageOffset, c.language) << c.script;
    EXPECT_EQ(g_setup->activeCheck, c.activeCheck) << c.script;
    EXPECT_EQ(g_setup->versionMin, c.min) << c.script;
    EXPECT_EQ(g_setup->versionMax, c.max) << c.script;
  }
}

// ReadSettings reads CAIRNSET.INI when it exists and SETUP.INI otherwise, so the later
// CAIRNSET.INI wins over the SETUP.INI still on disk.
TEST_F(SettingsTest, TheScriptIsCairnsetIniElseSetupIni) {
  WriteFile("C:\\SETUP.INI", "[GENERAL]\nLANGUAGE=KOREAN\n");
  ReadSettings();
  EXPECT_EQ(g_setup->languageOffset, kKorean);
  WriteFile("C:\\CAIRNSET.INI", "[GENERAL]\nLANGUAGE=ENGLISH\n");
  ReadSettings();
  EXPECT_EQ(g_setup->languageOffset, kEnglish);
  // A 70000-byte file is kept only up to kMaxScriptBytes, as scriptLength shows.
  WriteFile("C:\\CAIRNSET.INI", std::string(70000, 'x'));
  ReadSettings();
  EXPECT_EQ(g_setup->scriptLength, kMaxScriptBytes);
  // With every file gone there is no script, and the language falls back to Japanese.
  win::WinScript::Reset();
  ReadSettings();
  EXPECT_EQ(g_setup->script, nullptr);
  EXPECT_EQ(g_setup->languageOffset, kJapanese);
}

// ParseNumberedKey matches the name case-sensitively and reads the number after it. 0 to 255 are
// accepted; 256, a sign, an empty suffix and the longer digit runs give -1; a non-digit suffix is
// accepted and reads 0.
TEST_F(SettingsTest, NumberedKeys) {
  struct Case {
    const char* key;
    const char* name;
    int number;
  } cases[] = {
      {"OPTION0", "OPTION", 0},   {"OPTION255", "OPTION", 255}, {"OPTION256", "OPTION", -1},
      {"OPTION", "OPTION", -1},   {"OPTION00001", "OPTION", -1}, {"OPTIONX", "OPTION", 0},  // kept: reads 0
      {"option1", "OPTION", -1},  {"OPTION-1", "OPTION", -1},   {"INSTALLMODE12", "INSTALLMODE", 12},
      {"INSTALLMODE1234", "INSTALLMODE", -1},  // 20 characters or more
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberedKey(c.key, c.name), c.number) << c.key;
}

// The section is read past its empty line, up to [INSTALL-SCRIPT]. Of the two OPTION2 lines only
// the first counts. The set with an empty caption is left out, so two of the three sets reach the
// box.
TEST_F(SettingsTest, GeneralSectionFillsTablesAndWindows) {
  Parse(
      "[GENERAL]\n"
      "INSTALLDIR = C:\\\\App\n"
      "OPTION1=One,10\n"
      "OPTION2=Two\n"
      "OPTION3=Three,20\n"
      "OPTION2=Again,99\n"
      "\n"
      "INSTALLSET1=Full install,SD,0,-1\n"
      "INSTALLSET7=Custom,XX\n"
      "INSTALLSET2=,SI\n"
      "INSTALLMODE3=:16E32,rest\n"
      "SEARCHKEY=Illustrator.exe, InDesign.exe\n"
      "COVERPAGE=true\n"
      "CONFIRM=No\n"
      "[INSTALL-SCRIPT]\n"
      "MKDIR $A\n"
      "[DELETE-SCRIPT]\n"
      "XREMOVE $A\n");
  EXPECT_EQ(DirectoryText(), "C:\\");  // the blanks around "=" make it no key
  // Options get controls from 1000 in file order, and one with no size field has sizeKb 0.
  ASSERT_EQ(g_setup->optionCount, 3);
  EXPECT_EQ(g_setup->options[0].control, 1001);
  EXPECT_STREQ(g_setup->options[1].caption, "Two");
  EXPECT_EQ(g_setup->options[1].sizeKb, 0);
  EXPECT_EQ(g_setup->options[2].sizeKb, 20);
  // Only the text before the first comma of INSTALLMODE3 is kept as its pattern, while SEARCHKEY
  // keeps its commas and blanks.
  ASSERT_EQ(g_setup->modeCount, 1);
  EXPECT_STREQ(g_setup->modes[0].pattern, ":16E32");
  EXPECT_STREQ(g_setup->searchKey, "Illustrator.exe, InDesign.exe");
  EXPECT_EQ(g_setup->coverPage, 1);
  EXPECT_EQ(g_setup->confirm, 0);
  HWND sets = GetDlgItem(main_, kInstallSetBox);
  EXPECT_EQ(SendMessageA(sets, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(sets, CB_GETCURSEL, 0, 0), 0);
  RECT r;
  GetWindowRect(sets, &r);
  // The box is sized from its longest caption, "Full install" of 12 characters: (12 + 5) * 8 - 3 =
  // 133 pixels wide, and four 16-pixel lines high.
  EXPECT_EQ(r.right - r.left, (12 + 5) * 8 - 3);
  EXPECT_EQ(r.bottom - r.top, 4 * 16);
  char text[kTextSize];
  // Messages 2001 and 2002 hold each listed set's descriptor, the text after its caption, in list
  // order, so INSTALLSET7 is 2002.
  GetMessageText(2001, text);
  EXPECT_STREQ(text, "SD,0,-1");
  GetMessageText(2002, text);
  EXPECT_STREQ(text, "XX");
  // installPos and deletePos are script offsets of the first line after each section header, and
  // ReadScriptLine from them yields that section's first command.
  ASSERT_GE(g_setup->installPos, 0);
  ASSERT_GE(g_setup->deletePos, 0);
  char line[kTextSize];
  int32_t cursor = g_setup->installPos;
  ReadScriptLine(cursor, line);
  EXPECT_STREQ(line, "MKDIR $A");
  cursor = g_setup->deletePos;
  ReadScriptLine(cursor, line);
  EXPECT_STREQ(line, "XREMOVE $A");

  // Option rows are numbered by file order: the second row is OPTION2's.
  BuildOptionList();
  // An option row's caption starts with "C". A size follows after a tab, right-aligned in five
  // columns, and a size of 0 shows none.
  EXPECT_EQ(Caption(Row(1000)), "COne\t   10 KB");
  EXPECT_EQ(Caption(Row(1001)), "CTwo");
  EXPECT_EQ(Caption(Row(1002)), "CThree\t   20 KB");
  EXPECT_EQ(Row(1003), nullptr);
}

// A plain value ends at its first comma, a quoted one keeps its commas and blanks, and $R expands
// to the drive's root.
TEST_F(SettingsTest, InstallDirectoryForms) {
  struct Case {
    const char* line;
    std::string directory;
  } cases[] = {
      {"INSTALLDIR=D:\\\\Tools\\\\Folio,x", "D:\\Tools\\Folio"},
      {"INSTALLDIR=\"D:\\\\My Tools, Folio\"", "D:\\My Tools, Folio"},
      {"INSTALLDIR=$R\\\\Tools", "C:\\Tools"},
  };
  for (const Case& c : cases) {
    Parse(std::string("[GENERAL]\n") + c.line + "\n");
    EXPECT_EQ(DirectoryText(), c.directory) << c.line;
    // The window is destroyed so the next Parse builds a fresh one to fill.
    DestroyWindow(main_);
    main_ = nullptr;
  }
  // A directory that does not fit is ignored: a cut folder could name another one.
  CopyText(g_setup->installDir, kTextSize, std::string(300, 'a').c_str(), Reading::kSystem);
  Parse("[GENERAL]\nINSTALLDIR=D:\\\\$A\\\\$A\n");
  EXPECT_EQ(DirectoryText(), "C:\\");
}

// The first two letters pick the mode: SI 1, MI 2, unknown or empty 3, SD 4, CD 5. The next number
// is the field, with a negative one read as 0 and none as -2. Option numbers then follow until an
// empty field or -1, and -1 means all options.
TEST_F(SettingsTest, DescriptorsChooseModeFieldAndOptions) {
  struct Case {
    const char* text;
    int mode;
    int field;
    bool all;
    std::vector<int> options;
  } cases[] = {
      {"SD,0,-1", 4, 0, true, {}},
      {"XX", 3, -2, false, {}},
      {"", 3, -2, false, {}},
      {"SI,5,0,2,,1", 1, 5, false, {0, 2}},
      {"CD,-3,1,-1,2", 5, 0, true, {1}},
      {"MI", 2, -2, false, {}},
  };
  for (const Case& c : cases) {
    InstallDescriptor d = ParseDescriptor(c.text);
    EXPECT_EQ(d.mode, c.mode) << c.text;
    EXPECT_EQ(d.field, c.field) << c.text;
    EXPECT_EQ(d.allOptions, c.all) << c.text;
    EXPECT_EQ(std::vector<int>(d.options, d.options + d.optionCount), c.options) << c.text;
  }
}

// Each set's descriptor checks its rows and sums their sizes. SD,0,-1 checks all, for 1 + 2 + 4 =
// 7; XX checks none; SI,0,0,2 checks rows 0 and 2, for 1 + 4 = 5.
TEST_F(SettingsTest, DescriptorChecksTheRowsItNames) {
  Parse(
      "[GENERAL]\nOPTION0=A,1\nOPTION1=B,2\nOPTION2=C,4\n"
      "INSTALLSET1=Delete,SD,0,-1\nINSTALLSET2=Custom,XX\nINSTALLSET3=Some,SI,0,0,2\n");
  BuildOptionList();
  EXPECT_EQ(g_setup->installMode, 4);
  EXPECT_TRUE(IsRowChecked(Row(1000)) && IsRowChecked(Row(1001)) && IsRowChecked(Row(1002)));
  EXPECT_EQ(g_setup->spaceRequired, 7);
  g_setup->installSet = 1;
  BuildOptionList();
  EXPECT_EQ(g_setup->installMode, 3);
  EXPECT_FALSE(IsRowChecked(Row(1000)) || IsRowChecked(Row(1001)) || IsRowChecked(Row(1002)));
  EXPECT_EQ(g_setup->spaceRequired, 0);
  g_setup->installSet = 2;
  BuildOptionList();
  EXPECT_EQ(g_setup->installMode, 1);
  EXPECT_TRUE(IsRowChecked(Row(1000)) && !IsRowChecked(Row(1001)) && IsRowChecked(Row(1002)));
  EXPECT_EQ(g_setup->spaceRequired, 5);
}

// Versions 15 and 16 at 32 bits get mode 1 from ":16E32", and every 64-bit case gets 2 from "E64".
// The 18/64 host gets 2, not the 0 that INSTALLMODE0 names.
TEST_F(SettingsTest, InstallModeOfAHostFollowsItsVersionAndBits) {
  Parse("[GENERAL]\nINSTALLMODE1=:16E32\nINSTALLMODE2=E64\nINSTALLMODE0=:18E64\n");
  struct Case {
    int major;
    int is64;
    int mode;
  } cases[] = {{16, 0, 1}, {17, 1, 2}, {15, 0, 1}, {18, 1, 2}, {16, 1, 2}};
  for (const Case& c : cases) {
    g_setup->hosts[3].major = static_cast<int16_t>(c.major);
    g_setup->hosts[3].is64 = static_cast<int16_t>(c.is64);
    EXPECT_EQ(InstallModeOfHost(3), c.mode) << c.major << "/" << c.is64;
  }
  // A host that no pattern matches, here 64 bits against an E32 pattern, gets mode 0.
  Parse("[GENERAL]\nINSTALLMODE4=:16E32\n");
  g_setup->hosts[0].major = 17;
  g_setup->hosts[0].is64 = 1;
  EXPECT_EQ(InstallModeOfHost(0), 0);
}

TEST_F(SettingsTest, OptionListPlacesHostRowsThenOptionRows) {
  Parse("[GENERAL]\nINSTALLSET1=Full,CI,0,-1\nOPTION0=Plug-ins,300\nOPTION1=Big,2048\n");
  // Host rows come first, with controls from 1300 and captions of "R" plus the folder; currentHost
  // picks the host row that starts checked.
  g_setup->hostCount = 2;
  CopyText(g_setup->hosts[0].folder, kTextSize, "C:\\Host16", Reading::kSystem);
  CopyText(g_setup->hosts[1].folder, kTextSize, "C:\\Host17", Reading::kSystem);
  g_setup->currentHost = 1;
  BuildOptionList();
  struct Case {
    int control;
    std::string caption;
    int y;
  } cases[] = {
      {1300, "RC:\\Host16", 2},
      {1301, "RC:\\Host17", 21},
      {1000, "CPlug-ins\t  300 KB", 59},
      {1001, "CBig\t  2.0 MB", 78},
  };
  // Rows are 19 pixels apart from y 2: the hosts at 2 and 21, a blank row at 40, the options at 59
  // and 78. A size of 2048 KB shows as "2.0 MB".
  for (const Case& c : cases) {
    HWND row = Row(c.control);
    ASSERT_NE(row, nullptr) << c.control;
    EXPECT_EQ(Caption(row), c.caption);
    POINT at;
    ASSERT_TRUE(GetRowPosition(row, &at));
    EXPECT_EQ(at.x, 8);
    EXPECT_EQ(at.y, c.y) << c.control;
    RECT r;
    GetWindowRect(row, &r);
    EXPECT_EQ(r.right - r.left, 432);
    EXPECT_EQ(r.bottom - r.top, 16);
  }
  int low = -1, high = -1;
  GetScrollRange(g_setup->optionList, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);  // the rows, a blank one between the groups, fit in the eight shown
  EXPECT_EQ(g_setup->focusedRow, 1300);
  EXPECT_EQ(g_setup->highlightedRow, Row(1300));
  EXPECT_EQ(g_setup->checkedHostRow, 1);
  EXPECT_FALSE(IsRowChecked(Row(1300)));
  EXPECT_TRUE(IsRowChecked(Row(1301)));
  // Only checked options count, 300 + 2048 = 2348, so the host rows add nothing.
  EXPECT_EQ(g_setup->spaceRequired, 2348);
  // NextListRow steps over the blank row and gives null past either end; passing true steps back.
  EXPECT_EQ(NextListRow(Row(1301), false), Row(1000));
  EXPECT_EQ(NextListRow(Row(1300), true), nullptr);
  EXPECT_EQ(NextListRow(Row(1001), false), nullptr);

  // Rebuilding replaces the rows; without hosts the options start at the top.
  g_setup->hostCount = 0;
  // Without hosts the options take the first places, so the second is at 2 + 19 = 21, and rowCount
  // counts just these two rows.
  BuildOptionList();
  EXPECT_EQ(Row(1300), nullptr);
  POINT at;
  GetRowPosition(Row(1001), &at);
  EXPECT_EQ(at.y, 21);
  GetScrollRange(g_setup->optionList, SB_VERT, &low, &high);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(g_setup->rowCount, 2);

  // Two hosts, the blank row and seven options are ten rows: the list scrolls by two.
  std::string seven = "[GENERAL]\nINSTALLSET1=Full,CI,0,-1\n";
  for (int i = 0; i < 7; ++i) seven += "OPTION" + std::to_string(i) + "=O,1\n";
  Parse(seven);
  g_setup->hostCount = 2;
  BuildOptionList();
  GetScrollRange(g_setup->optionList, SB_VERT, &low, &high);
  // Ten rows with eight shown leave two to scroll, 2 * 19 = 38 pixels.
  EXPECT_EQ(high, 2 * 19);
}

// The set checks all 25 options, sized 0 to 24 KB, which add up to 0 + 1 + ... + 24 = 300. The
// main window is no row, so it reads as size 0 and unchecked.
TEST_F(SettingsTest, RowTableGrowsTenRowsAtATime) {
  std::string script = "[GENERAL]\n";
  for (int i = 0; i < 25; ++i) script += "OPTION" + std::to_string(i) + "=O" + std::to_string(i) + "," + std::to_string(i) + "\n";
  Parse(script + "INSTALLSET1=All,SI,0,-1\n");
  BuildOptionList();
  EXPECT_EQ(g_setup->rowCount, 25);
  EXPECT_EQ(GetRowSize(Row(1024)), 24);
  EXPECT_EQ(g_setup->spaceRequired, 300);
  EXPECT_EQ(GetRowSize(main_), 0);
  EXPECT_FALSE(IsRowChecked(main_));
}

// Of 150 lines of each kind only the first kTableSize are kept, as the last option's control
// shows.
TEST_F(SettingsTest, TablesHoldAHundredEntries) {
  std::string script = "[GENERAL]\n";
  for (int i = 0; i < 150; ++i) script += "OPTION" + std::to_string(i) + "=O,1\nINSTALLMODE" + std::to_string(i) + "=E32\n";
  Parse(script);
  EXPECT_EQ(g_setup->optionCount, kTableSize);
  EXPECT_EQ(g_setup->modeCount, kTableSize);
  EXPECT_EQ(g_setup->options[kTableSize - 1].control, 1000 + kTableSize - 1);
}

// Set comments are the SCOMMENT lines in file order whatever their numbers, so n 0 is SCOMMENT5. A
// mode comment decodes "\," and ends at a plain comma, and in mode 4 an RCOMMENT is used before
// the MCOMMENT of the same number.
TEST_F(SettingsTest, CommentsAreLookedUpByKindAndNumber) {
  Parse(
      "[GENERAL]\n"
      "RCOMMENT2=never found\n"
      "MCOMMENT1=Mode one\n"
      "MCOMMENT2=Mode two\\, with a comma,hidden\n"
      "RCOMMENT2=Removing two\n"
      "SCOMMENT5=Set A\n"
      "SCOMMENT2=Set B\n"
      "OCOMMENT0=,\n"
      "OCOMMENT0=Option zero\n"
      "OCOMMENT1=Option one\n"
      "\n"
      "OCOMMENT3=after an empty line\n");
  struct Case {
    int mode;
    int kind;
    int n;
    const char* comment;
  } cases[] = {
      {1, kSetComment, 0, "Set A"},
      {1, kSetComment, 1, "Set B"},
      {1, kModeComment, 2, "Mode two, with a comma"},
      {4, kModeComment, 2, "Removing two"},
      {4, kModeComment, 1, "Mode one"},  // no RCOMMENT1: the MCOMMENT
      {1, kOptionComment, 0, "Option zero"},
      {1, kOptionComment, 1, "Option one"},
  };
  for (const Case& c : cases) {
    g_setup->installMode = c.mode;
    // "previous" shows whether ShowComment wrote the comment; when nothing is found, it stays.
    CopyText(g_setup->comment, kTextSize, "previous", Reading::kScript);
    ShowComment(c.kind, c.n);
    EXPECT_STREQ(g_setup->comment, c.comment) << c.kind << " " << c.n;
  }
  CopyText(g_setup->comment, kTextSize, "previous", Reading::kScript);
  // OCOMMENT3 lies after the empty line and is not found, and there is no third set comment.
  ShowComment(kOptionComment, 3);
  EXPECT_STREQ(g_setup->comment, "previous");
  ShowComment(kSetComment, 2);
  EXPECT_STREQ(g_setup->comment, "previous");

  g_setup->hostCount = 1;
  g_setup->installMode = 1;
  // The script is rebuilt from its own text plus one line, which the parse still reads though it
  // follows an empty line. ShowModeComment on host row 1300 then ends on mode 2's comment.
  UseScript(std::string(g_setup->script, static_cast<std::size_t>(g_setup->scriptLength)) + "INSTALLMODE2=E32\n");
  ParseGeneralSection();
  ShowModeComment(1300);
  EXPECT_STREQ(g_setup->comment, "Mode two, with a comma");
}

TEST_F(SettingsTest, CommentsWithoutTheirFirstLineShowNothing) {
  // With only MCOMMENT1 in the script, an option comment leaves the old text, while mode 1's
  // comment is found.
  Parse("[GENERAL]\nMCOMMENT1=one\n");
  CopyText(g_setup->comment, kTextSize, "previous", Reading::kScript);
  ShowComment(kOptionComment, 1);
  EXPECT_STREQ(g_setup->comment, "previous");
  g_setup->installMode = 1;
  ShowComment(kModeComment, 1);
  EXPECT_STREQ(g_setup->comment, "one");
}

// ParseConfirmText splits the text at [COMMENT1], [COMMENT2] and [CONTENTS]. Bytes before the
// first marker are dropped, leading line ends of the contents go, and each comment is cut to 255
// bytes.
TEST_F(SettingsTest, AgreementFileHasThreeMarkedParts) {
  struct Case {
    std::string file;
    std::string comment1;
    std::string comment2;
    std::string contents;
  } cases[] = {
      {"[COMMENT1]\r\nRead this.\r\n[COMMENT2]\r\nLine one\r\nline two\r\n[CONTENTS]\r\nTerms\r\nmore",
       "Read this.", "Line one\r\nline two\r", "Terms\r\nmore"},  // the break before "[" ends it
      {"junk[CONTENTS]\n\nA", "", "", "A"},
      {"[COMMENT1]" + std::string(300, 'x'), std::string(255, 'x'), "", ""},
      {"[COMMENT2]\n" + std::string(300, 'y') + "\n[", "", std::string(255, 'y'), ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    ConfirmTexts t = ParseConfirmText(c.file.data(), c.file.size());
    EXPECT_EQ(t.comment1, c.comment1) << c.file;
    EXPECT_EQ(t.comment2, c.comment2) << c.file;
    EXPECT_EQ(t.contents, c.contents) << c.file;
  }
  // A cut keeps double-byte characters whole.
  std::string kanji;
  // With 200 two-byte characters, a cut at 255 would split the 128th, so in Japanese the comment
  // stops at 254 bytes, 127 whole characters.
  for (int i = 0; i < 200; ++i) kanji += "\x88\x9F";
  g_setup->languageOffset = kJapanese;
  // The length passed is the 10 bytes of "[COMMENT1]" plus the characters.
  EXPECT_EQ(ParseConfirmText(("[COMMENT1]" + kanji).data(), 10 + kanji.size()).comment1.size(), 254u);

  MakeWindows();
  // ReadConfirmFile puts the contents into the kAgreementBox control, so that edit window must
  // exist on the main window first.
  CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_READONLY, 10, 50, 480, 200, main_, Id(kAgreementBox),
                  nullptr, nullptr);
  WriteFile("C:\\CONFIRM.TXT", cases[0].file);
  // It reads C:\CONFIRM.TXT and keeps the two comments in agreement1 and agreement2.
  ReadConfirmFile();
  EXPECT_STREQ(g_setup->agreement1, "Read this.");
  EXPECT_STREQ(g_setup->agreement2, "Line one\r\nline two\r");
  EXPECT_EQ(Caption(GetDlgItem(main_, kAgreementBox)), "Terms\r\nmore");
}

}  // namespace
}  // namespace cairnset
