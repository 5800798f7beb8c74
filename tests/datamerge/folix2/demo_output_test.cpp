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
}

}  // namespace
