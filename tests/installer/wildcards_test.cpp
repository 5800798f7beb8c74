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

TEST_F(WildcardsTest, DoubleByteNamesStayWhole) {
  g_setup->languageOffset = kJapanese;
  // "表" is 95 5C: its trail byte is no folder boundary.
  EXPECT_EQ(MatchWildcard("*.TXT", "C:\\\x95\x5C.txt"), 1);
  EXPECT_EQ(MatchWildcard("\x95\x5C.TXT", "\x95\x5C.txt"), 1);
  EXPECT_EQ(ApplyWildcardName("C:\\T\\*.BAK", "\x95\x5C.TXT"), "C:\\T\\\x95\x5C.BAK");
}

TEST_F(WildcardsTest, BackslashesAreFoundCharacterByCharacter) {
  struct Case {
    int language;
    const char* text;
    std::size_t last;  // of LastBackslash
    bool ends;         // EndsWithBackslash
  } cases[] = {
      {kJapanese, "C:\\\x88\xEA\x97\x97\x95\x5C", 2, false},  // C:\一覧表
      {kJapanese, "C:\\\x95\x5C\\", 5, true},
      {kJapanese, "\x83\x5C\\\x83\x5C", 2, false},  // ソ\ソ
      {kJapanese, "\\\x95", 0, false},  // a lead byte cut by the end is a byte of its own
      {kEnglish, "C:\\\x95\x5C", 4, true},  // English has no double-byte characters
      {kKorean, "\xB0\x5C", std::string_view::npos, false},
      {kJapanese, "", std::string_view::npos, false},
  };
  for (const Case& c : cases) {
    g_setup->languageOffset = c.language;
    EXPECT_EQ(LastBackslash(c.text), c.last) << c.text;
    EXPECT_EQ(EndsWithBackslash(c.text), c.ends) << c.text;
  }
}

}  // namespace
}  // namespace cairnset
