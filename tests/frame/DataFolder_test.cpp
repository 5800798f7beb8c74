#include "frame/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win/testing/WinScript.h"

namespace {

constexpr int kPersonal = 0x0005;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { win::WinScript::Reset(); }
};

TEST_F(DataFolderTest, CreatesEveryMissingLevel) {
  char folder[kDataFolderMax + 1];
  ASSERT_EQ(GetIllustratorDataFolder(folder), kNoErr);
  EXPECT_STREQ(folder, "C:\\Users\\standin\\Documents\\Adobe\\Illustrator");
  EXPECT_TRUE(std::filesystem::is_directory(win::WinScript::HostPath(folder)));
  ASSERT_EQ(GetIllustratorDataFolder(folder), kNoErr);  // existing levels are no error
}

TEST_F(DataFolderTest, PathForms) {
  struct Case {
    std::string documents;  // as the shell keeps it, in UTF-8
    std::string expected;   // in the system code page
  };
  const std::string longDocuments = "C:\\" + std::string(230, 'd');
  const Case cases[] = {
      {"C:\\Docs\\", "C:\\Docs\\Adobe\\Illustrator"},  // no doubled backslash
      {"C:\\Docs", "C:\\Docs\\Adobe\\Illustrator"},
      {longDocuments, (longDocuments + "\\Adobe\\Illustrator").substr(0, kDataFolderMax)},
  };
  for (const Case& c : cases) {
    win::WinScript::SetSpecialFolder(kPersonal, c.documents);
    char folder[kDataFolderMax + 1];
    EXPECT_EQ(GetIllustratorDataFolder(folder), kNoErr) << c.documents;
    EXPECT_EQ(std::string(folder), c.expected);
  }
}

// The second byte of 表 and ソ is a backslash's, of ー a bracket's: a Documents folder whose name
// ends in one keeps it whole, with or without a backslash after it, and the levels are made inside it.
TEST_F(DataFolderTest, DoubleByteNamesEndingInABackslashByteStayWhole) {
  struct Case {
    std::string documents;  // UTF-8
    std::string expected;   // Shift-JIS
  };
  const std::string kSub = "\\Adobe\\Illustrator";
  const Case cases[] = {
      {"C:\\Users\\standin\\文書表", "C:\\Users\\standin\\\x95\xB6\x8F\x91\x95\x5C" + kSub},
      {"C:\\Users\\standin\\文書表\\", "C:\\Users\\standin\\\x95\xB6\x8F\x91\x95\x5C" + kSub},
      {"C:\\ソ", "C:\\\x83\x5C" + kSub},
      {"C:\\ソ\\", "C:\\\x83\x5C" + kSub},
      {"C:\\ー", "C:\\\x81\x5B" + kSub},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.documents);
    win::WinScript::SetSpecialFolder(kPersonal, c.documents);
    char folder[kDataFolderMax + 1];
    ASSERT_EQ(GetIllustratorDataFolder(folder), kNoErr);
    EXPECT_EQ(std::string(folder), c.expected);
    std::string inside = c.documents;
    if (inside.back() != '\\') inside += '\\';
    EXPECT_TRUE(std::filesystem::is_directory(win::WinScript::HostPath(inside + "Adobe\\Illustrator")));
  }
}

// Cut to kDataFolderMax bytes, the path keeps no lead byte without its second byte, which would
// join the backslash that a caller puts after the folder into one character.
TEST_F(DataFolderTest, TheCutKeepsWholeCharacters) {
  // 199 bytes, then 表 across the limit.
  const std::string documents = "C:\\" + std::string(196, 'd');
  win::WinScript::SetSpecialFolder(kPersonal, documents + "表");
  char folder[kDataFolderMax + 1];
  ASSERT_EQ(GetIllustratorDataFolder(folder), kNoErr);
  EXPECT_EQ(std::string(folder), documents);

  win::WinScript::SetSpecialFolder(kPersonal, documents + "d表");
  ASSERT_EQ(GetIllustratorDataFolder(folder), kNoErr);
  EXPECT_EQ(std::string(folder), documents + "d");
}

TEST_F(DataFolderTest, NoDocumentsFolderIsAnError) {
  win::WinScript::SetSpecialFolder(kPersonal, std::nullopt);
  char folder[kDataFolderMax + 1] = "stale";
  EXPECT_NE(GetIllustratorDataFolder(folder), kNoErr);
  EXPECT_STREQ(folder, "");
  EXPECT_EQ(win::WinScript::LiveIdListCount(), 0u);
}

}  // namespace
