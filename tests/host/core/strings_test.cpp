// Unicode strings, file paths and alerts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/core/Alerts.h"
#include "host/core/FilePaths.h"
#include "host/core/Text.h"
#include "host/core/UnicodeStrings.h"
#include "host/testing/HostFixture.h"
#include "sdk/suites/FilePathSuite.h"
#include "sdk/suites/UnicodeStringSuite.h"
#include "sdk/suites/UserSuite.h"

namespace host {
namespace {

// Each test starts with version 8 of the Unicode string suite acquired on top of the host fixture.
class StringsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    us = Acquire<UnicodeStringSuite>(kAIUnicodeStringSuite, 8);
  }
  const UnicodeStringSuite* us = nullptr;
};

TEST_F(StringsTest, ConversionsRoundTrip) {
  UnicodeStringRef s = nullptr;
  ASSERT_EQ(us->FromPlatform("\x83\x5c\x81\x5b\x83\x58 \\", -1, &s), kNoErr);  // ソース and a backslash
  char buf[64];
  uint32_t n = 0;
  // n counts the bytes written without the terminator, which is why it is compared with strlen.
  ASSERT_EQ(us->ToUtf8(s, buf, sizeof buf, &n), kNoErr);
  EXPECT_STREQ(buf, "ソース \\");
  EXPECT_EQ(n, std::strlen("ソース \\"));
  ASSERT_EQ(us->ToPlatform(s, buf, sizeof buf, &n), kNoErr);
  EXPECT_STREQ(buf, "\x83\x5c\x81\x5b\x83\x58 \\");
  uint32_t units = 0;
  // Length reports UTF-16 code units of the stored string, not bytes of either encoding.
  ASSERT_EQ(us->Length(s, &units), kNoErr);
  EXPECT_EQ(units, 5u);
  EXPECT_EQ(us->Dispose(s), kNoErr);
  // A second Dispose, and any call after the first, is rejected with kBadParameterErr. A stale ref
  // is detected instead of being read.
  EXPECT_EQ(us->Dispose(s), kBadParameterErr);
  EXPECT_EQ(us->Length(s, &units), kBadParameterErr);
}

TEST_F(StringsTest, OutputIsCutAtCharacterBoundaries) {
  UnicodeStringRef s = nullptr;
  ASSERT_EQ(us->FromUtf8("aあ😀", -1, &s), kNoErr);  // 1 + 3 + 4 UTF-8 bytes; 1 + 1 + 2 units
  // Each row gives a buffer size in units of the target encoding and the count each conversion
  // writes. A terminator must also fit. Example for UTF-8 at max 4: "a" takes 1 byte, and "あ"
  // needs 3 more plus the terminator, 5 in all, so only 1 is written. For UTF-16 at max 5: 1 + 1 +
  // 2 units plus the terminator fit exactly, giving 4.
  struct Case {
    uint32_t max;
    uint32_t utf8;
    uint32_t utf16;
    uint32_t platform;
  } cases[] = {{1, 0, 0, 0}, {2, 1, 1, 1}, {4, 1, 2, 3}, {5, 4, 4, 4}, {8, 4, 4, 4}, {9, 8, 4, 4}};
  for (const auto& c : cases) {
    char bytes[16];
    uint16_t wide[16];
    // n starts at 99 so a conversion that leaves it unset cannot pass the check.
    uint32_t n = 99;
    ASSERT_EQ(us->ToUtf8(s, bytes, c.max, &n), kNoErr);
    EXPECT_EQ(n, c.utf8) << "utf-8, max " << c.max;
    // Even a cut output is terminated right after the last whole character.
    EXPECT_EQ(bytes[n], '\0');
    ASSERT_EQ(us->ToUtf16(s, wide, c.max, &n), kNoErr);
    EXPECT_EQ(n, c.utf16) << "utf-16, max " << c.max;
    ASSERT_EQ(us->ToPlatform(s, bytes, c.max, &n), kNoErr);
    EXPECT_EQ(n, c.platform) << "platform, max " << c.max;  // the emoji becomes "?"
  }
  uint32_t full = 0;
  // A null buffer of size 0 still reports the full length, 8 bytes, so a caller can size its
  // buffer first.
  ASSERT_EQ(us->ToUtf8(s, nullptr, 0, &full), kNoErr);
  EXPECT_EQ(full, 8u);
  us->Dispose(s);
}

TEST_F(StringsTest, BrokenUtf8BecomesReplacementCharacters) {
  // Every invalid piece becomes U+FFFD. An overlong pair yields one replacement per byte. A cut
  // sequence or an encoded surrogate yields a single one.
  EXPECT_EQ(Utf8ToUtf16("a\xff" "b"), u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xe3\x81"), u"\uFFFD");          // cut sequence
  EXPECT_EQ(Utf8ToUtf16("\xc0\xaf"), u"\uFFFD\uFFFD");    // overlong
  EXPECT_EQ(Utf8ToUtf16("\xed\xa0\x80"), u"\uFFFD");      // encoded surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");    // lone surrogate
}

TEST_F(StringsTest, AlertsAreRecorded) {
  auto* user = Acquire<UserSuite>(kAIUserSuite, 17);
  UnicodeStringRef s = nullptr;
  ASSERT_EQ(us->FromUtf8("Error=41424344, DCBA", -1, &s), kNoErr);
  EXPECT_EQ(user->ErrorAlert(s), kNoErr);
  EXPECT_EQ(user->MessageAlert(s), kNoErr);
  us->Dispose(s);
  EXPECT_EQ(user->ErrorAlert(s), kBadParameterErr);
  // Only the two calls made with a live string were recorded. The call after Dispose failed and
  // left no alert.
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(Alerts()[0].kind, Alert::kError);
  EXPECT_EQ(Alerts()[0].text, "Error=41424344, DCBA");
  EXPECT_EQ(Alerts()[1].kind, Alert::kMessage);
}

// Unlike Unicode string output, a path that does not fit is refused outright rather than
// shortened.
TEST_F(StringsTest, FilePathsAreNeverCut) {
  auto* fp = Acquire<FilePathSuite>(kAIFilePathSuite, 6);
  FilePathRef path = nullptr;
  ASSERT_EQ(fp->New(&path), kNoErr);
  ASSERT_EQ(fp->SetFromPlatform(path, "C:\\QWG\\\x83\x65\x83\x58\x83\x67.csv"), kNoErr);
  uint16_t wide[300];
  ASSERT_EQ(fp->GetAsUtf16(path, wide, 300), kNoErr);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide)), u"C:\\QWG\\テスト.csv");
  char small[8] = "junk";
  EXPECT_EQ(fp->GetAsPlatform(path, small, sizeof small), kBadParameterErr);
  // The failed call still overwrites the buffer with an empty string, so no stale "junk" is left
  // for the caller to read.
  EXPECT_STREQ(small, "");
  char fits[32];
  ASSERT_EQ(fp->GetAsPlatform(path, fits, sizeof fits), kNoErr);
  EXPECT_STREQ(fits, "C:\\QWG\\\x83\x65\x83\x58\x83\x67.csv");
  EXPECT_EQ(fp->Dispose(path), kNoErr);
  // A count of zero shows that Dispose released the only path this test made.
  EXPECT_EQ(LiveFilePathCount(), 0u);
}

}  // namespace
}  // namespace host
