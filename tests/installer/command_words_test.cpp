// Show words of the program starts, numbers of the registry commands and attribute words.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "installer/commands/CommandWords.h"

namespace cairnset {
namespace {

TEST(CommandWordsTest, ShowWords) {
  struct Case {
    const char* word;
    int show;
  } cases[] = {
      {"HIDE", 0},          {"minimize", 6},      {"Restore", 9},  {"SHOW", 5},
      {"SHOWMAXIMIZED", 3}, {"SHOWMINIMIZED", 2}, {"SHOWNA", 8},   {"SHOWNOACTIVATE", 4},
      {"SHOWNORMAL", 1},    {"SHOWN", 1},         {"", 1},         {nullptr, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowCommandOfWord(c.word), c.show) << (c.word ? c.word : "null");
}

TEST(CommandWordsTest, RegistryNumbersTakeTheirBaseFromTheirPrefix) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"0x10", 16}, {"010", 8},    {"10", 10},          {"0", 0},         {"0xFFFFFFFF", 0xFFFFFFFFu},
      {"019", 1},   {"12abc", 12}, {"0x", 0},           {"", 0},          {"4294967296", 0},
      {"-1", 0},    {"0XaB", 171}, {"99999999999", 1215752191u},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRegistryNumber(c.text), c.value) << c.text;
}

// Each known word that stands anywhere in the text counts; a word that holds none of them is
// told, as written, and counts for nothing.
TEST(CommandWordsTest, AttributeWordsAndTheWordsThatAreNone) {
  constexpr uint32_t R = FILE_ATTRIBUTE_READONLY, H = FILE_ATTRIBUTE_HIDDEN, S = FILE_ATTRIBUTE_SYSTEM;
  struct Case {
    const char* words;
    uint32_t set;
    std::vector<std::string> unknown;
  } cases[] = {
      {"HIDDEN+READONLY", H | R, {}},
      {"READONLY+HIDEN", R, {"HIDEN"}},
      {"readonly|Sytem|hidden", R | H, {"Sytem"}},
      {"READONLYHIDDEN", R | H, {}},  // no separator is needed
      {"FILE_ATTRIBUTE_SYSTEM", S, {}},
      {"NORMAL", FILE_ATTRIBUTE_NORMAL, {}},
      {"ARCHIVE,TEMPORARY", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY, {}},
      {"+,+", 0, {}},
      {"", 0, {}},
      {"HIDE+RO", 0, {"HIDE", "RO"}},
      // A double-byte word stays whole, though its second byte is a separator of its own.
      {"READONLY+\x83\x7C\x83\x8A", R, {"\x83\x7C\x83\x8A"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unknown{"left from before"};
    EXPECT_EQ(AttributesOfWords(c.words, &unknown), c.set) << c.words;
    EXPECT_EQ(unknown, c.unknown) << c.words;
  }
  EXPECT_EQ(AttributesOfWords(nullptr), 0u);
}

}  // namespace
}  // namespace cairnset
