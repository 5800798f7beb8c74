// Name patterns: matching found names and building destination names.

#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "installer/commands/Wildcards.h"

namespace cairnset {
namespace {

class WildcardsTest : public testing::SetupFixture {};

TEST_F(WildcardsTest, Matching) {
  struct Case {
    const char* pattern;
    const char* path;
    int match;
  } cases[] = {
      {"*.*", "SAMPLE\\A.AIP", 1},
      {"*.*", "SAMPLE\\README", 0},  // *.* wants a dot
      {"SAMPLE\\*", "SAMPLE\\README", 1},
      {"SAMPLE\\*", "SAMPLE\\A.AIP", 0},  // * wants none
      {"PLUG\\*.AIP", "PLUG\\a.aip", 1},
      {"*.DLL", "x.tar.dll", 1},
      {"*.DLL", "x.dll.bak", 0},
      {"A*.TXT", "ABC.TXT", 1},
      {"A*.TXT", "BAC.TXT", 0},
      {"README", "C:\\x\\readme", 1},
      {"READ", "README", 0},
      {"README", "READ", 0},
      {"*", "", 1},
      {"", "", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchWildcard(c.pattern, c.path), c.match) << c.pattern << " " << c.path;
}

TEST_F(WildcardsTest, DestinationNames) {
  struct Case {
    const char* destination;
    const char* name;
    const char* result;
  } cases[] = {
      {"C:\\Tools\\Folio\\", "A.AIP", "C:\\Tools\\Folio\\A.AIP"},
      {"C:\\T\\*.*", "A.AIP", "C:\\T\\A.AIP"},
      {"C:\\T\\*.BAK", "A.AIP", "C:\\T\\A.BAK"},
      {"C:\\T\\NEW.TXT", "OLD.DAT", "C:\\T\\NEW.TXT"},
      {"C:\\T\\*", "A.AIP", "C:\\T\\A"},
      {"C:\\T\\*.*", "README", "C:\\T\\README."},
      {"C:\\T\\X*.*", "AB.C", "C:\\T\\XB.C"},
      {"NAME", "A.B", "NAME"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyWildcardName(c.destination, c.name), c.result) << c.destination;
}

// Paths are the Japanese system's, read as it reads them whatever the script's language.
TEST_F(WildcardsTest, DoubleByteNamesStayWhole) {
  for (int language : {kJapanese, kEnglish, kKorean}) {
    g_setup->languageOffset = language;
    // "表" is 95 5C: its trail byte is no folder boundary.
    EXPECT_EQ(MatchWildcard("*.TXT", "C:\\\x95\x5C.txt"), 1) << language;
    EXPECT_EQ(MatchWildcard("\x95\x5C.TXT", "\x95\x5C.txt"), 1) << language;
    EXPECT_EQ(MatchWildcard("C:\\\x95\x5C*.TXT", "C:\\B.TXT"), 0) << language;
    EXPECT_EQ(ApplyWildcardName("C:\\T\\*.BAK", "\x95\x5C.TXT"), "C:\\T\\\x95\x5C.BAK") << language;
    // A letter the system takes for one in either case: ｄａｔａ and ＤＡＴＡ, д and Д.
    EXPECT_EQ(MatchWildcard("\x82\x63\x82\x60\x82\x73\x82\x60.*", "\x82\x84\x82\x81\x82\x94\x82\x81.txt"), 1);
    EXPECT_EQ(MatchWildcard("*.\x84\x44", "A.\x84\x74"), 1) << language;
    EXPECT_EQ(MatchWildcard("\x82\x60.TXT", "\x82\x61.TXT"), 0) << language;  // Ａ and Ｂ
  }
}

// The script's lines are read by its language, the system's names by the system's code page,
// each also under the other's: an English script on a Japanese or Korean system.
TEST_F(WildcardsTest, BackslashesAreFoundCharacterByCharacterInTheTextsReading) {
  struct Case {
    const char* name;
    int language;
    UINT system;
    Reading reading;
    const char* text;
    std::size_t last;  // of LastBackslash
    bool ends;         // EndsWithBackslash
  } cases[] = {
      {"JapaneseScript", kJapanese, 932, Reading::kScript, "C:\\\x88\xEA\x97\x97\x95\x5C", 2, false},  // C:\一覧表
      {"JapaneseScriptEndingInABackslash", kJapanese, 932, Reading::kScript, "C:\\\x95\x5C\\", 5, true},
      {"JapaneseScriptSo", kJapanese, 932, Reading::kScript, "\x83\x5C\\\x83\x5C", 2, false},  // ソ\ソ
      {"LeadByteCutByTheEnd", kJapanese, 932, Reading::kScript, "\\\x95", 0, false},
      {"EnglishScriptHasNoDoubleBytes", kEnglish, 932, Reading::kScript, "C:\\\x95\x5C", 4, true},
      {"KoreanScript", kKorean, 949, Reading::kScript, "\xB0\x5C", std::string_view::npos, false},
      {"Empty", kJapanese, 932, Reading::kScript, "", std::string_view::npos, false},
      // Names a Japanese system gives: C:\Users\圭 (8C 5C) and C:\ｿﾌﾄ\ (BF CC C4); read by the script's
      // language, the last backslash would be taken for part of a character, or found where there is none
      {"JapaneseSystemEnglishScript", kEnglish, 932, Reading::kSystem, "C:\\Users\\\x8C\x5C", 8, false},
      {"ReadByTheEnglishScript", kEnglish, 932, Reading::kScript, "C:\\Users\\\x8C\x5C", 10, true},
      {"JapaneseSystemKoreanScript", kKorean, 932, Reading::kSystem, "C:\\\xBF\xCC\xC4\\", 6, true},
      {"ReadByTheKoreanScript", kKorean, 932, Reading::kScript, "C:\\\xBF\xCC\xC4\\", 2, false},
      // A Korean system's C:\컖\ (B0 81), where a Japanese reading takes 81 5C for a character
      {"KoreanSystemJapaneseScript", kJapanese, 949, Reading::kSystem, "C:\\\xB0\x81\\", 5, true},
      {"ReadByTheJapaneseScript", kJapanese, 949, Reading::kScript, "C:\\\xB0\x81\\", 2, false},
  };
  for (const Case& c : cases) {
    win::WinScript::SetCodePage(c.system);
    g_setup->languageOffset = c.language;
    EXPECT_EQ(LastBackslash(c.text, c.reading), c.last) << c.name;
    EXPECT_EQ(EndsWithBackslash(c.text, c.reading), c.ends) << c.name;
  }
}

}  // namespace
}  // namespace cairnset
