// How the installer reads a text's bytes: by the script's language or by the system's code
// page, each also under the other (an English script on a Japanese or Korean system), and how
// it compares the system's names and the lines of its start-up files.
#include <gtest/gtest.h>

#include <string>

#include "SetupFixture.h"

namespace cairnset {
namespace {

using TextReadingTest = testing::SetupFixture;

// The script's lines are read by its language, the system's names by the system's code page,
// each also under the other's: an English script on a Japanese or Korean system.
TEST_F(TextReadingTest, BackslashesAreFoundCharacterByCharacterInTheTextsReading) {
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

// Names compare as the system compares them: ASCII, full-width, Greek and Cyrillic letters in
// either case are one name; a double-byte character whose second byte is a letter is not folded
// as that letter; bytes that are no text of the code page compare byte for byte.
TEST_F(TextReadingTest, NamesCompareAsTheSystemComparesThem) {
  struct Case {
    const char* name;
    UINT system;
    const char* a;
    const char* b;
    bool sameName;    // SameName
    bool sameLine;    // EqualsIgnoringCase, for lines of the start-up files
  } cases[] = {
      {"AsciiInEitherCase", 932, "Illustrator.exe", "ILLUSTRATOR.EXE", true, true},
      {"UnlikeLengths", 932, "file1.dat", "Illustrator.exe", false, false},
      {"FullWidthInEitherCase", 932, "\x82\x84\x82\x81", "\x82\x63\x82\x60", true, false},  // ｄａ, ＤＡ
      {"GreekInEitherCase", 932, "\x83\xBF", "\x83\x9F", true, false},                        // α, Α
      {"CyrillicInEitherCase", 932, "\x84\x74", "\x84\x44", true, false},                     // д, Д
      {"SecondBytesOfOtherCase", 932, "C:\\\x83\x41", "C:\\\x83\x61", false, false},            // ア, ヂ
      {"KoreanSecondBytesOfOtherCase", 949, "C:\\\x8C\x43", "C:\\\x8C\x63", false, false},      // 똂, 똠
      {"FullWidthIsNoAscii", 932, "\x82\x60\x82\x61", "AB\x82\x61", false, false},
      {"NoTextOfTheCodePage", 932, "ab\x81", "AB\x81", true, true},  // a lead byte cut by the end
      {"NoTextAndUnlike", 932, "ab\x81", "ab\x82", false, false},
      {"Empty", 932, "", "", true, true},
  };
  for (int language : {kEnglish, kJapanese, kKorean}) {
    g_setup->languageOffset = language;
    for (const Case& c : cases) {
      win::WinScript::SetCodePage(c.system);
      EXPECT_EQ(SameName(c.a, c.b), c.sameName) << c.name << " in language " << language;
      EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.sameLine) << c.name << " in language " << language;
    }
  }
}

}  // namespace
}  // namespace cairnset
