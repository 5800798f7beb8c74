// The host's open and save dialogs, answered from the queue.
#include <gtest/gtest.h>

#include <string>

#include "host/core/FileDialogs.h"
#include "host/testing/HostFixture.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/FilePathSuite.h"
#include "sdk/suites/UserSuite.h"

namespace host {
namespace {

// Each test gets the user and file-path suites and one new path. TearDown disposes that path and
// releases both suites at the versions it acquired.
class FileDialogsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    user_ = Acquire<UserSuite>(kAIUserSuite, 17);
    paths_ = Acquire<FilePathSuite>(kAIFilePathSuite, 6);
    // Every dialog in a test writes into this one path, so a later cancelled dialog can be checked
    // against the value an earlier dialog left in it.
    ASSERT_EQ(paths_->New(&path_), kNoErr);
  }
  void TearDown() override {
    paths_->Dispose(path_);
    ReleaseSuite(kAIUserSuite, 17);
    ReleaseSuite(kAIFilePathSuite, 6);
    HostFixture::TearDown();
  }
  // Reads the path back in platform form into a fixed 300-byte buffer whose size is passed to
  // GetAsPlatform as its limit.
  std::string Path() {
    char buffer[300];
    EXPECT_EQ(paths_->GetAsPlatform(path_, buffer, sizeof buffer), kNoErr);
    return buffer;
  }
  const UserSuite* user_ = nullptr;
  const FilePathSuite* paths_ = nullptr;
  FilePathRef path_ = nullptr;
};

TEST_F(FileDialogsTest, AnswersComeInOrderAndAMissingAnswerCancels) {
  static const char filter[] = "CSV\0*.csv\0";  // the literal adds the closing NUL
  AnswerFileDialog(std::string("C:\\data\\\u540D\u7C3F.csv"));  // 名簿
  // The queue now holds a path and then an empty answer. The save dialog takes the empty answer
  // and cancels, but it is logged as answered. The third dialog finds nothing queued, which also
  // cancels and is logged as unanswered.
  AnswerFileDialog(std::nullopt);
  EXPECT_EQ(user_->GetFileDialog("Import", filter, path_), kNoErr);
  EXPECT_EQ(Path(), "C:\\data\\\x96\xBC\x95\xEB.csv");  // handed over in the code page
  EXPECT_EQ(user_->PutFileDialog("Export", filter, "Untitled.csv", path_), kCanceledErr);
  // A null filter string is accepted and shows in the log as an empty filter list.
  EXPECT_EQ(user_->GetFileDialog("Import", nullptr, path_), kCanceledErr);
  EXPECT_EQ(Path(), "C:\\data\\\x96\xBC\x95\xEB.csv");  // a cancelled dialog leaves the path
  const auto& log = FileDialogLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].title, "Import");
  EXPECT_EQ(log[0].filters, (std::vector<std::pair<std::string, std::string>>{{"CSV", "*.csv"}}));
  EXPECT_FALSE(log[0].save);
  EXPECT_TRUE(log[1].save);
  EXPECT_EQ(log[1].defaultName, "Untitled.csv");
  EXPECT_FALSE(log[1].unanswered);
  EXPECT_TRUE(log[2].unanswered);
  EXPECT_TRUE(log[2].filters.empty());
  // A null path is refused with kBadParameterErr.
  EXPECT_EQ(user_->GetFileDialog("Import", filter, nullptr), kBadParameterErr);
}

TEST_F(FileDialogsTest, FilterListsSplitIntoPairs) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The list is description and pattern strings, each ended by a NUL, with an empty string ending
  // the list. The literal's own closing NUL adds one more.
  EXPECT_EQ(SplitFilterList("A\0*.a\0B\0*.b\0\0"), (Pairs{{"A", "*.a"}, {"B", "*.b"}}));
  // A list that starts with its empty terminator gives no pairs.
  EXPECT_EQ(SplitFilterList("\0"), Pairs{});
  // A description with no pattern after it still gives a pair, with an empty pattern.
  EXPECT_EQ(SplitFilterList("Lonely\0\0"), (Pairs{{"Lonely", ""}}));
}

}  // namespace
}  // namespace host
