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

}  // namespace
}  // namespace cairnset
