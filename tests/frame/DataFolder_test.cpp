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
    std::string documents;
    std::string expected;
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

TEST_F(DataFolderTest, NoDocumentsFolderIsAnError) {
  win::WinScript::SetSpecialFolder(kPersonal, std::nullopt);
  char folder[kDataFolderMax + 1] = "stale";
  EXPECT_NE(GetIllustratorDataFolder(folder), kNoErr);
  EXPECT_STREQ(folder, "");
  EXPECT_EQ(win::WinScript::LiveIdListCount(), 0u);
}

}  // namespace
