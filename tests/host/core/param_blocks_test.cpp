// Parameter blocks through the Action Manager suite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/core/ParamBlocks.h"
#include "host/core/UnicodeStrings.h"
#include "host/testing/HostFixture.h"
#include "sdk/suites/ActionManagerSuite.h"
#include "sdk/suites/UnicodeStringSuite.h"

namespace host {
namespace {

// Each test gets the Action Manager and Unicode string suites, and one new parameter block.
class ParamBlocksTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    am = Acquire<ActionManagerSuite>(kAIActionManagerSuite, 5);
    us = Acquire<UnicodeStringSuite>(kAIUnicodeStringSuite, 8);
    ASSERT_EQ(am->NewParamBlock(&block), kNoErr);
  }
  const ActionManagerSuite* am = nullptr;
  const UnicodeStringSuite* us = nullptr;
  ActionParamBlock block = nullptr;
};

TEST_F(ParamBlocksTest, KeysKeepTheirOrderAndTypes) {
  // Keys are four-character codes, and KeyName turns one back into its text.
  ASSERT_EQ(am->SetInteger(block, FourCC("fxcr"), 7), kNoErr);
  ASSERT_EQ(am->SetBoolean(block, FourCC("link"), true), kNoErr);
  ASSERT_EQ(am->SetReal(block, FourCC("mmur"), 2.5), kNoErr);
  ASSERT_EQ(am->SetString(block, FourCC("csvp"), "a.csv"), kNoErr);
  // Setting an existing key replaces its value where it stands. So the count stays 4, "fxcr" stays
  // first, and it reads back 8.
  ASSERT_EQ(am->SetInteger(block, FourCC("fxcr"), 8), kNoErr);  // replaced in place

  uint32_t count = 0;
  ASSERT_EQ(am->GetKeyCount(block, &count), kNoErr);
  ASSERT_EQ(count, 4u);
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < count; ++i) {
    ActionKey key = 0;
    ASSERT_EQ(am->GetNthKey(block, i, &key), kNoErr);
    keys.push_back(KeyName(key));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"fxcr", "link", "mmur", "csvp"}));
  ActionKey key = 0;
  // An index equal to the count is past the last key.
  EXPECT_EQ(am->GetNthKey(block, 4, &key), kBadParameterErr);

  int32_t i = 0;
  double r = 0;
  bool b = false;
  ActionValueType t{};
  EXPECT_EQ(am->GetInteger(block, FourCC("fxcr"), &i), kNoErr);
  EXPECT_EQ(i, 8);
  EXPECT_EQ(am->GetReal(block, FourCC("mmur"), &r), kNoErr);
  EXPECT_EQ(r, 2.5);
  EXPECT_EQ(am->GetBoolean(block, FourCC("link"), &b), kNoErr);
  EXPECT_TRUE(b);
  EXPECT_EQ(am->GetType(block, FourCC("csvp"), &t), kNoErr);
  EXPECT_EQ(t, kActionTypeString);

  // The test's view: exactly the bytes the plug-in set.
  const ParamBlockData* data = FindParamBlock(block);
  // The host's own record stores a string's bytes without a terminating NUL, and a true boolean as
  // the single byte 1.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Find(FourCC("csvp"))->bytes, (std::vector<uint8_t>{'a', '.', 'c', 's', 'v'}));
  EXPECT_EQ(data->Find(FourCC("link"))->bytes, (std::vector<uint8_t>{1}));
}

TEST_F(ParamBlocksTest, MissingKeysAndWrongTypesAreRefused) {
  ASSERT_EQ(am->SetInteger(block, FourCC("fxcr"), 1), kNoErr);
  // The outputs are preset so the test can see that failed calls leave them untouched.
  int32_t i = 42;
  double r = 0;
  bool has = true;
  char buf[8] = "x";
  EXPECT_EQ(am->GetInteger(block, FourCC("fxtg"), &i), kMissingErr);
  EXPECT_EQ(i, 42);
  // A value of the wrong type is refused, not converted.
  EXPECT_EQ(am->GetReal(block, FourCC("fxcr"), &r), kBadParameterErr);
  EXPECT_EQ(am->GetString(block, FourCC("fxcr"), buf, sizeof buf), kBadParameterErr);
  // A missing key is not an error for HasKey; it reports false.
  EXPECT_EQ(am->HasKey(block, FourCC("fxtg"), &has), kNoErr);
  EXPECT_FALSE(has);
  // A zero max leaves no room even for the NUL, so it is refused.
  EXPECT_EQ(am->GetString(block, FourCC("fxcr"), buf, 0), kBadParameterErr);

  // A copy of the handle, kept to show that a deleted block is refused afterwards.
  ActionParamBlock gone = block;
  ASSERT_EQ(am->DeleteParamBlock(block), kNoErr);
  EXPECT_EQ(am->GetInteger(gone, FourCC("fxcr"), &i), kBadParameterErr);
  EXPECT_EQ(am->DeleteParamBlock(gone), kBadParameterErr);
  // The host keeps the contents of deleted blocks for inspection, while the live count drops to
  // zero.
  ASSERT_EQ(DeletedParamBlocks().size(), 1u);
  EXPECT_EQ(DeletedParamBlocks()[0].Find(FourCC("fxcr"))->Integer(), 1);
  EXPECT_EQ(LiveParamBlockCount(), 0u);
}

// GetString writes at most max-1 bytes plus a NUL. For example, max 4 gives "abc", and max 9 or
// more gives all eight bytes. The '#' fill shows that byte buf[max] is never written, which for
// max 64 is buf's last byte.
TEST_F(ParamBlocksTest, GetStringKeepsMaxMinusOneBytes) {
  ASSERT_EQ(am->SetString(block, FourCC("name"), "abcdefgh"), kNoErr);
  struct Case {
    uint32_t max;
    const char* expected;
  } cases[] = {{1, ""}, {4, "abc"}, {9, "abcdefgh"}, {64, "abcdefgh"}};
  for (const auto& c : cases) {
    char buf[65];
    std::memset(buf, '#', sizeof buf);
    ASSERT_EQ(am->GetString(block, FourCC("name"), buf, c.max), kNoErr);
    EXPECT_STREQ(buf, c.expected);
    EXPECT_EQ(buf[c.max], '#') << "wrote past max " << c.max;
  }
  uint32_t length = 0;
  // The length is in bytes and leaves out the NUL.
  EXPECT_EQ(am->GetStringLength(block, FourCC("name"), &length), kNoErr);
  EXPECT_EQ(length, 8u);
}

// A cut never leaves the lead byte of a double-byte character at the end.
TEST_F(ParamBlocksTest, GetStringCutsBetweenDoubleByteCharacters) {
  ASSERT_EQ(am->SetString(block, FourCC("name"), "\x83\x65\x83\x58\x83\x67"), kNoErr);  // テスト
  struct Case {
    uint32_t max;
    const char* expected;
  } cases[] = {{2, ""}, {3, "\x83\x65"}, {4, "\x83\x65"}, {6, "\x83\x65\x83\x58"}};
  for (const auto& c : cases) {
    char buf[8];
    ASSERT_EQ(am->GetString(block, FourCC("name"), buf, c.max), kNoErr);
    EXPECT_STREQ(buf, c.expected) << "max " << c.max;
  }
}

TEST_F(ParamBlocksTest, StringKindsConvertThroughTheCodePage) {
  // テスト: CP932 83 65 83 58 83 67
  const char cp932[] = "\x83\x65\x83\x58\x83\x67";
  UnicodeStringRef text = nullptr;
  ASSERT_EQ(us->FromUtf8("テスト", -1, &text), kNoErr);
  // The block keeps its own copy, since the text is disposed before it is read back.
  ASSERT_EQ(am->SetUnicodeString(block, FourCC("uni "), text), kNoErr);
  ASSERT_EQ(am->SetString(block, FourCC("plat"), cp932), kNoErr);
  ASSERT_EQ(us->Dispose(text), kNoErr);

  char buf[32];
  // A Unicode value read as a plain string comes out as the code-page bytes.
  ASSERT_EQ(am->GetString(block, FourCC("uni "), buf, sizeof buf), kNoErr);
  EXPECT_STREQ(buf, cp932);
  UnicodeStringRef back = nullptr;
  // Code-page bytes read as Unicode convert back to the same UTF-8 text.
  ASSERT_EQ(am->GetUnicodeString(block, FourCC("plat"), &back), kNoErr);
  uint32_t n = 0;
  ASSERT_EQ(us->ToUtf8(back, buf, sizeof buf, &n), kNoErr);
  EXPECT_STREQ(buf, "テスト");
  ASSERT_EQ(us->Dispose(back), kNoErr);
  // Every Unicode string made in this test has been disposed.
  EXPECT_EQ(LiveUnicodeStringCount(), 0u);
}

}  // namespace
}  // namespace host
