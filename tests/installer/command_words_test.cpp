// Show words of the program starts and numbers of the registry commands.

#include <gtest/gtest.h>

#include <windows.h>

#include "installer/CommandWords.h"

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

}  // namespace
}  // namespace cairnset
