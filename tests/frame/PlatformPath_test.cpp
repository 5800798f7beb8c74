// Paths in the system code page read a character at a time: names ending in 表 and ソ (second
// byte 0x5C) and ー (0x5B) keep their last character, wherever they stand.
#include "frame/PlatformPath.h"

#include <gtest/gtest.h>

#include <string>

#include "win/testing/WinScript.h"

namespace {

// The system code page is 932.
class PlatformPathTest : public ::testing::Test {
 protected:
  void SetUp() override { win::WinScript::Reset(); }
};

TEST_F(PlatformPathTest, SeparatorsAreFoundCharacterByCharacter) {
  struct Case {
    std::string path;
    std::size_t folder;  // FolderLength
    bool backslash;      // EndsWithBackslash
  } cases[] = {
      {"C:\\\x88\xEA\x97\x97\x95\x5C", 3, false},       // C:\一覧表
      {"C:\\\x88\xEA\x97\x97\x95\x5C\\", 10, true},     // C:\一覧表\  (with its backslash)
      {"C:\\\x95\x5C\\\x83\x5C", 6, false},             // C:\表\ソ
      {"\x83\x5C\\", 3, true},                          // ソ\  (with its backslash)
      {"\x81\x5B", 0, false},                           // ー
      {"C:/a/\x95\x5C", 5, false},                      // C:/a/表
      {"C:\x95\x5C", 2, false},                         // C:表
      {"C:\\Docs\\", 8, true},
      {"\\\x95", 1, false},  // a lead byte cut by the end is a byte of its own
      {"", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderLength(c.path), c.folder) << c.path;
    EXPECT_EQ(EndsWithBackslash(c.path), c.backslash) << c.path;
  }
}

TEST_F(PlatformPathTest, ACutKeepsWholeCharacters) {
  struct Case {
    std::string path;
    std::size_t limit, kept;
  } cases[] = {
      {"abc", 5, 3},
      {"abc", 3, 3},
      {"ab\x95\x5C", 3, 2},  // ab表: 表 would be cut
      {"ab\x95\x5C", 4, 4},
      {"\x95\x5C\x95\x5C", 3, 2},
      {"a\x95\x5C" "b", 2, 1},
      {"a\x95", 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeCharacterLength(c.path, c.limit), c.kept) << c.path << " " << c.limit;
}

}  // namespace
