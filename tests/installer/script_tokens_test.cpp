// Script lines, tokens, conditions and the per-disk command count.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SetupFixture.h"
#include "installer/script/ScriptLines.h"
#include "win/testing/WinScript.h"

namespace cairnset {
namespace {

class ScriptTokensTest : public testing::SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    g_setup->languageOffset = kEnglish;
    CopyText(g_setup->installDir, kTextSize, "C:\\Tools\\Folio", Reading::kSystem);
  }

  static std::string Token(const std::string& line, char delimiter = ' ', bool* cut = nullptr) {
    char token[kTextSize];
    int position = 0;
    int n = NextToken(delimiter, position, line.c_str(), token, cut);
    return std::string(token, static_cast<std::size_t>(n));
  }

  // The line as ReadScriptLine cuts it out of a script of these bytes.
  std::string Line(const std::string& script, bool* cut = nullptr) {
    SetScriptText(script.data(), static_cast<int>(script.size()));
    char line[kTextSize];
    int32_t cursor = 0;
    ReadScriptLine(cursor, line, cut);
    return line;
  }
};

TEST_F(ScriptTokensTest, EscapesAndMacrosDecodeAsTheScriptWritesThem) {
  struct Case {
    const char* line;
    char delimiter;
    std::string token;
  } cases[] = {
      {"$A\\\\x.dll", ' ', "C:\\Tools\\Folio\\x.dll"},
      {"$A\\ rest", ' ', "C:\\Tools\\Folio\\"},   // a lone backslash before the delimiter stays
      {"$A\\\\ rest", ' ', "C:\\Tools\\Folio\\"},
      {"$I", ' ', "C:"},
      {"$R\\\\CONFIG.SYS", ' ', "C:\\CONFIG.SYS"},
      {"$W", ' ', "C:\\WINDOWS"},
      {"$S", ' ', "C:\\WINDOWS\\SYSTEM32"},
      {"$99", ' ', ""},  // no such shell folder
      {"$5", ' ', "C:\\Users\\standin\\Documents"},
      {"$$x", ' ', "$x"},
      {"$Qx", ' ', "x"},
      {"a$", ' ', "a$"},
      {"C:\\data", ' ', "C:ata"},
      {"a\\tb", ' ', "a\tb"},
      {"\\n", ' ', "\r\n"},
      {"a\\rb", ' ', "ab"},
      {"a\\fb\\vc\\ad\\be", ' ', "a\fb\vc\ad\be"},
      {"\\\"q\\'\\?\\.", ' ', "\"q'?."},
      {"a\\0b", ' ', std::string("a\0b", 3)},
      {"a\\, b,c", ',', "a, b"},
      {"KEY=value", '=', "KEY"},
      {"to the end", '\0', "to the end"},
  };
  for (const Case& c : cases) EXPECT_EQ(Token(c.line, c.delimiter), c.token) << c.line;
}

TEST_F(ScriptTokensTest, PositionStopsOnTheDelimiter) {
  const char* line = "FLCOPY A.AIP $A\\\\";
  char token[kTextSize];
  int position = 0;
  NextToken(' ', position, line, token);
  EXPECT_STREQ(token, "FLCOPY");
  EXPECT_EQ(position, 6);
  ++position;
  NextToken(' ', position, line, token);
  EXPECT_STREQ(token, "A.AIP");
  ++position;
  NextToken(' ', position, line, token);
  EXPECT_STREQ(token, "C:\\Tools\\Folio\\");
  EXPECT_EQ(position, static_cast<int>(std::strlen(line)));
}

TEST_F(ScriptTokensTest, DoubleByteTrailBackslashSurvivesOnlyInDoubleByteLanguages) {
  const std::string bytes = "\x95\x5C\x74";
  g_setup->languageOffset = kJapanese;
  std::string line = Line(bytes + "\r\n");
  EXPECT_EQ(line, "\x95\x5C\x5C\x74");  // the trail byte doubled for NextToken
  EXPECT_EQ(Token(line), bytes);
  g_setup->languageOffset = kKorean;
  EXPECT_EQ(Token(Line(bytes)), bytes);
  g_setup->languageOffset = kEnglish;
  EXPECT_EQ(Token(Line(bytes)), "\x95\x09");
}

// The line's text as the script holds it, for what is shown as it stands: only the trail bytes
// that ReadScriptLine wrote twice are undone, not the escapes of the script.
TEST_F(ScriptTokensTest, ScriptTextUndoesOnlyTheDoubledTrailBytes) {
  g_setup->languageOffset = kJapanese;
  const std::string cases[] = {
      "\x95\x5C\x8C\x76\x8E\x5A\x83\x5C\x83\x74\x83\x67",  // 表計算ソフト
      "\x95\x5C\\\\x \x95$ $$",                       // 表, an escaped backslash; a lead byte before $
      "C:\\\\A\\n",
  };
  for (const std::string& bytes : cases) EXPECT_EQ(ScriptText(Line(bytes)), bytes) << bytes;
}

// Folders that end in a character whose second byte is that of a backslash (表, ソ, 十, 能, 予)
// expand whole: only a backslash of its own at the end goes. The folders are the Japanese
// system's, read as it reads them whatever the script's language.
TEST_F(ScriptTokensTest, ExpansionsOfFoldersEndingInADoubleByteCharacterKeepIt) {
  win::WinScript::SetWindowsFolders("C:\\WIN表", "C:\\WIN表\\SYS十");
  win::WinScript::SetSpecialFolder(0x1C, "C:\\Users\\standin\\L能");  // $L
  win::WinScript::SetSpecialFolder(0x1A, "C:\\Users\\standin\\Mソ");  // $M
  win::WinScript::SetSpecialFolder(0x05, "C:\\Users\\standin\\D予");  // $5
  struct Case {
    const char* installDir;
    const char* line;
    std::string token;
  } cases[] = {
      {"C:\\\x90\xAC\x90\xD1\x95\x5C", "$A\\\\x.dll", "C:\\\x90\xAC\x90\xD1\x95\x5C\\x.dll"},  // C:\成績表
      {"C:\\\x90\xAC\x90\xD1\x95\x5C\\", "$A\\\\x.dll", "C:\\\x90\xAC\x90\xD1\x95\x5C\\x.dll"},
      {"C:\\\x83\x5C", "$A", "C:\\\x83\x5C"},                  // C:\ソ
      {"\x83\x5C\x83\x74\x83\x67", "$I", "\x83\x5C"},         // ソフト: its first character
      {"", "$W\\\\WIN.INI", "C:\\WIN\x95\x5C\\WIN.INI"},
      {"", "$S", "C:\\WIN\x95\x5C\\SYS\x8F\x5C"},
      {"", "$R\\\\CONFIG.SYS", "C:\\CONFIG.SYS"},
      {"", "$L", "C:\\Users\\standin\\L\x94\x5C"},
      {"", "$M", "C:\\Users\\standin\\M\x83\x5C"},
      {"", "$5\\\\", "C:\\Users\\standin\\D\x97\x5C\\"},
  };
  for (int language : {kJapanese, kEnglish, kKorean}) {
    g_setup->languageOffset = language;
    for (const Case& c : cases) {
      CopyText(g_setup->installDir, kTextSize, c.installDir, Reading::kSystem);
      EXPECT_EQ(Token(c.line), c.token) << c.line << " with " << c.installDir << " in language " << language;
    }
  }
}

// What a token lost to escapes that make nothing, as the script wrote it, for the warning.
TEST_F(ScriptTokensTest, EscapesReadAsNothingAreListedAsWritten) {
  struct Case {
    const char* line;
    std::string dropped;
  } cases[] = {
      {"C:\\BadgeTool\\README.TXT", "\\B, \\R"},
      {"$A\\NAMECARD.EXE", "\\N"},
      {"a\\rb", "\\r"},
      {"C:\\1\\-", "\\1, \\-"},
      {"$A\\\\x.dll \\t\\n\\,\\0", ""},
      {"a\\", ""},  // a lone backslash at the end stays
  };
  TakeDroppedEscapes();
  for (const Case& c : cases) {
    Token(c.line, '\0');
    EXPECT_EQ(TakeDroppedEscapes(), c.dropped) << c.line;
  }
  // A double-byte character whose trail byte is a backslash is no escape.
  g_setup->languageOffset = kJapanese;
  Token(Line("C:\\\\\x95\x5C\\\x95\x5C"), '\0');
  EXPECT_EQ(TakeDroppedEscapes(), "\\\x95\x5C");
}

TEST_F(ScriptTokensTest, ReadScriptLineCountsBytesAndLeavesTheCursorOnTheLineFeed) {
  const std::string script = "ab\r\n\nlast";
  SetScriptText(script.data(), static_cast<int>(script.size()));
  char line[kTextSize];
  int32_t cursor = 0;
  EXPECT_EQ(ReadScriptLine(cursor, line), 3);
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(cursor, 3);
  ++cursor;
  EXPECT_EQ(ReadScriptLine(cursor, line), 0);
  EXPECT_STREQ(line, "");
  ++cursor;
  EXPECT_EQ(ReadScriptLine(cursor, line), 4);
  EXPECT_STREQ(line, "last");
  ++cursor;
  EXPECT_EQ(ReadScriptLine(cursor, line), -1);
  SetScriptText(nullptr, -1);
  cursor = 0;
  EXPECT_EQ(ReadScriptLine(cursor, line), -1);
}

TEST_F(ScriptTokensTest, LongLinesAndTokensAreCutAndMarked) {
  bool cut = false;
  std::string line = Line(std::string(600, 'x') + "\nnext", &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(line.size(), 511u);

  // Doubled trail bytes never overrun the line either; the last pair that does not fit goes.
  g_setup->languageOffset = kJapanese;
  std::string pairs;
  for (int i = 0; i < 200; ++i) pairs += "\x95\x5C";
  line = Line(pairs, &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(line.size(), 510u);

  // A token that macros grow past the buffer is cut on a character boundary and marked.
  g_setup->languageOffset = kEnglish;
  CopyText(g_setup->installDir, kTextSize, std::string(300, 'd').c_str(), Reading::kSystem);
  std::string token = Token("$A\\\\$A\\\\x.dll", ' ', &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(token.size(), 511u);
  EXPECT_EQ(token.substr(0, 301), std::string(300, 'd') + "\\");
  Token("$A\\\\x.dll", ' ', &cut);
  EXPECT_FALSE(cut);
}

TEST_F(ScriptTokensTest, ConditionsAreTheNumbersAtTheEndOfTheLine) {
  struct Case {
    const char* line;
    int m;
    int n;
    int tail;
  } cases[] = {
      {"MKDIR DATA2", -2, -2, 0},       // digits inside a word are no condition
      {"MKDIR DATA 2", -2, 2, 2},
      {"MKDIR 5", -2, 5, 2},            // the folder name is read as option 5
      {"X a 2 5", 2, 5, 4},
      {"REGSETVALDW Count 010 -1 -1", -1, -1, 6},
      {"REGSETVALDW Count 010", -2, 10, 4},  // scripts end such lines with -1 -1
      {"MKDIR x -1", -2, -1, 3},        // a negative option runs always
      {"MKDIR x 5-3", -2, -2, 0},
      {"MKDIR x -", -2, -2, 0},
      {"MKDIR x ", -2, -2, 0},          // an empty field is no number
      {"MKDIR x  5", -2, 5, 2},
      {"MKDIR x 99999", -2, 32767, 6},  // too large: matches nothing
      {"MKDIR", -2, -2, 0},
      {"", -2, -2, 0},
  };
  for (const Case& c : cases) {
    int tail = -1;
    int32_t condition = ParseLineCondition(c.line, &tail);
    EXPECT_EQ(ConditionMode(condition), c.m) << c.line;
    EXPECT_EQ(ConditionOption(condition), c.n) << c.line;
    EXPECT_EQ(tail, c.tail) << c.line;
  }
}

TEST_F(ScriptTokensTest, ArgumentsBeforeTheConditionStayReadable) {
  const char* line = "REGSETVALDW Count 010 -1 -1";
  int32_t condition = ParseLineCondition(line);
  EXPECT_EQ(IsLineSelected(ConditionMode(condition), ConditionOption(condition)), 0);
  char token[kTextSize];
  int position = 0;
  NextToken(' ', position, line, token);
  ++position;
  NextToken(' ', position, line, token);
  EXPECT_STREQ(token, "Count");
  ++position;
  NextToken(' ', position, line, token);
  EXPECT_STREQ(token, "010");
}

TEST_F(ScriptTokensTest, LinesAreSelectedByModeAndCheckedOption) {
  MakeWindows();
  UseScript("[GENERAL]\nINSTALLSET1=Full,CI,0\nINSTALLMODE1=:16E32\nINSTALLMODE2=E64\nOPTION0=A,1\nOPTION1=B,1\n");
  ParseGeneralSection();
  BuildOptionList();
  SetRowChecked(Row(1001), true);
  // Without hosts the mode is not tested.
  EXPECT_EQ(IsLineSelected(5, -2), 0);
  EXPECT_EQ(IsLineSelected(-2, 1), 0);
  EXPECT_EQ(IsLineSelected(-2, 0), 1);
  EXPECT_EQ(IsLineSelected(-2, 2), 1);    // no such row
  EXPECT_EQ(IsLineSelected(-2, 300), 1);  // never a host row's control
  g_setup->hostCount = 1;
  g_setup->hosts[0].major = 17;
  g_setup->hosts[0].is64 = 1;
  EXPECT_EQ(IsLineSelected(2, -1), 0);
  EXPECT_EQ(IsLineSelected(1, -1), 1);
  EXPECT_EQ(IsLineSelected(2, 0), 1);
}

TEST_F(ScriptTokensTest, CommandNamesAreOneCaseSensitiveTable) {
  EXPECT_EQ(FindCommand("MKDIR"), kMkdir);
  EXPECT_EQ(FindCommand("REGCLOSE"), kRegClose);
  EXPECT_EQ(FindCommand("WINEXECSYNC"), kWinexecSync);
  EXPECT_EQ(FindCommand("mkdir"), -1);
  EXPECT_EQ(FindCommand("MKDIRX"), -1);
  for (int i = 0; i < kCommandCount; ++i) EXPECT_EQ(FindCommand(kCommandNames[i]), i);
}

TEST_F(ScriptTokensTest, CommandsAreCountedPerDiskRun) {
  struct Case {
    const char* section;
    std::vector<int> disks;
    int total;
  } cases[] = {
      {"MKDIR $A\n:DISK2 Second disk\nFLCOPY *.AIP $A\\\\\n", {1, 1}, 2},
      {"MKDIR a\nMKDIR b\n", {2}, 2},
      {":DISK1 One\nMKDIR a\n:DISK1 Again\nMKDIR b\n:DISK2 Two\nMKDIR c\n", {0, 2, 1}, 3},
      {":DISK1 One\n:DISK2 Two\nMKDIR c\n", {0, 1}, 1},
      {"MKDIR a 7\nNOTACOMMAND x\n\nRMDIR b\n", {1}, 1},
      {"", {0}, 0},
  };
  for (const Case& c : cases) {
    UseScript(std::string("[GENERAL]\n[INSTALL-SCRIPT]\n") + c.section + "[DELETE-SCRIPT]\nMKDIR z\n");
    ParseGeneralSection();
    g_setup->installMode = 1;
    EXPECT_EQ(CountScriptCommands(), c.total) << c.section;
    EXPECT_EQ(g_setup->lastDisk, static_cast<int>(c.disks.size()) - 1) << c.section;
    for (std::size_t i = 0; i < c.disks.size(); ++i) EXPECT_EQ(g_setup->diskCounts[i], c.disks[i]) << c.section;
  }
  g_setup->installMode = 4;
  EXPECT_EQ(CountScriptCommands(), 1);
}

TEST_F(ScriptTokensTest, RunsPastTheTableJoinItsLastEntry) {
  std::string section;
  for (int i = 0; i < 120; ++i) section += ":D" + std::to_string(i) + " x\nMKDIR a\n";
  UseScript("[GENERAL]\n[INSTALL-SCRIPT]\n" + section);
  ParseGeneralSection();
  g_setup->installMode = 1;
  EXPECT_EQ(CountScriptCommands(), 120);
  EXPECT_EQ(g_setup->lastDisk, kTableSize - 1);
  EXPECT_EQ(g_setup->diskCounts[kTableSize - 1], 22);
}

TEST_F(ScriptTokensTest, DiskOfCommandFindsTheEntryHoldingIt) {
  g_setup->lastDisk = 2;
  g_setup->diskCounts[0] = 0;
  g_setup->diskCounts[1] = 2;
  g_setup->diskCounts[2] = 1;
  EXPECT_EQ(DiskOfCommand(0), 0);
  EXPECT_EQ(DiskOfCommand(1), 1);
  EXPECT_EQ(DiskOfCommand(2), 1);
  EXPECT_EQ(DiskOfCommand(3), 2);
  EXPECT_EQ(DiskOfCommand(4), 0);
}

}  // namespace
}  // namespace cairnset
