// The demo, played as the runner plays it: its composed document must stay byte for byte the
// checked-in copy, whatever is done to make composition faster.
#include <gtest/gtest.h>

#include <string>

#include "host/core/Alerts.h"
#include "host/testing/HostFixture.h"

namespace {

using DemoOutputTest = host::HostFixture;

TEST_F(DemoOutputTest, ComposedDocumentMatchesTheCheckedInCopy) {
  std::filesystem::path out;
  ASSERT_EQ(PlayExample("demo", out), "");
  EXPECT_TRUE(host::Alerts().empty());
  for (const char* name : {"demo.json", "demo.svg"}) {
    const std::string made = ReadWholeFile(out / name);
    ASSERT_FALSE(made.empty()) << name;
    // A mismatch leaves the new file beside the test's output for a diff.
    EXPECT_TRUE(made == ReadWholeFile(std::filesystem::path(FOLIX_TEST_DATA_DIR) / name))
        << name << " differs from the checked-in copy; see " << (out / name).string();
  }
  // The order table's frame keeps its caption; the table became the tagged result group, and no
  // story holds its markup any more (the script tags still do).
  const std::string json = ReadWholeFile(out / "demo.json");
  const size_t stories = json.find("\"stories\"");
  ASSERT_NE(stories, std::string::npos);
  const std::string storyText = json.substr(stories, json.find("\"version\"", stories) - stories);
  EXPECT_NE(storyText.find("\xE3\x81\x94\xE6\xB3\xA8\xE6\x96\x87\xE6\x98\x8E\xE7\xB4\xB0"), std::string::npos);  // the caption
  EXPECT_EQ(storyText.find("<TABLE"), std::string::npos);
  EXPECT_EQ(storyText.find("<HTML>"), std::string::npos);
  EXPECT_NE(json.find("\"folix2_group\""), std::string::npos);
}

// The drag example composes every card from the first record, which gives the card under the drop
// point the third, then drops the first onto it: the saved card shows the dropped record, and the
// record it showed before is gone from the document.
TEST_F(DemoOutputTest, TheDroppedRecordReplacesWhatTheCardShowed) {
  std::filesystem::path out;
  ASSERT_EQ(PlayExample("drag", out), "");
  EXPECT_TRUE(host::Alerts().empty());
  const std::string json = ReadWholeFile(out / "drag.json");
  EXPECT_NE(json.find("\"text\": \"山田 太郎 様\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"text\": \"ご注文番号: A-1001\""), std::string::npos) << json;
  EXPECT_EQ(json.find("鈴木 一郎"), std::string::npos) << json;
  EXPECT_EQ(json.find("A-1003"), std::string::npos) << json;
}

}  // namespace
