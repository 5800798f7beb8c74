// The basic suite: string comparison, suite acquisition with failure injection, blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/core/Failures.h"
#include "host/core/Plugins.h"
#include "host/core/Registry.h"
#include "host/testing/HostFixture.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/BlocksSuite.h"
#include "sdk/suites/NotifierSuite.h"

namespace host {
namespace {

using BasicSuiteTest = HostFixture;

TEST_F(BasicSuiteTest, IsEqualComparesBytes) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"AI Notify", "AI Notify", true}, {"AI Notify", "AI notify", false}, {"AI Go", "AI Go ", false},
      {"", "", true},                   {nullptr, nullptr, true},          {"x", nullptr, false},
  };
  // The comparison is case-sensitive and counts a trailing space. Two nulls are equal, but a null
  // against a string is not. The result is read only as zero or nonzero.
  for (const auto& c : cases) EXPECT_EQ(Basic()->IsEqual(c.a, c.b) != 0, c.equal) << (c.a ? c.a : "null");
}

TEST_F(BasicSuiteTest, ServesExactlyTheListedPairs) {
  std::set<std::string> names;
  for (const auto& s : kServedSuites) names.insert(s.name);
  // Several entries may share a name under different versions. The set counts distinct names, and
  // that count must match kServedSuiteNameCount.
  EXPECT_EQ(names.size(), kServedSuiteNameCount);
  EXPECT_EQ(kServedSuiteNameCount, 136u);

  // An address no suite would have, so a slot that still holds it after a call shows the call left
  // it untouched.
  const void* marker = &names;
  struct Case {
    const char* name;
    int32_t version;
    HostErr code;
  } cases[] = {
      {kAINotifierSuite, 3, kNoErr},       {kAINotifierSuite, 4, kNoErr},
      {kAINotifierSuite, 5, kSuiteNotFoundErr},  // version not served
      {"AI Notifier", 4, kSuiteNotFoundErr},     // name not served
      {kAIMeshPatchSuite, 3, kNoErr},            // no operations yet, still served
      {nullptr, 1, kSuiteNotFoundErr},
  };
  for (const auto& c : cases) {
    // Each case starts from the marker, so success shows as a change and failure as no change.
    const void* out = marker;
    EXPECT_EQ(Basic()->AcquireSuite(c.name, c.version, &out), c.code) << (c.name ? c.name : "null");
    if (c.code == kNoErr) {
      EXPECT_NE(out, nullptr);
      EXPECT_NE(out, marker);
      // Each successful acquisition is released at once, so no acquisition is left live at the
      // end.
      EXPECT_EQ(Basic()->ReleaseSuite(c.name, c.version), kNoErr);
    } else {
      EXPECT_EQ(out, marker) << "a failed acquisition must leave the slot alone";
    }
  }
  // Releasing what was not acquired is refused rather than counted below zero.
  EXPECT_EQ(Basic()->ReleaseSuite(kAINotifierSuite, 4), kBadParameterErr);
  EXPECT_TRUE(LiveAcquisitions().empty());
}

// A suite the host does not serve yet is a table of functions, never of null pointers: a call
// answers "not implemented" and leaves a fault that names the suite and the entry.
TEST_F(BasicSuiteTest, EveryEntryOfAnUnservedSuiteIsAFunction) {
  const void* out = nullptr;
  ASSERT_EQ(Basic()->AcquireSuite(kAISwatchListSuite, 7, &out), kNoErr);
  using Call = HostErr (*)(void*, int32_t);
  const auto* entries = static_cast<const Call*>(out);
  // The entries are cast to one function type only so they can be tested for null and one of them
  // called. kUnservedEntries bounds how many entries are checked.
  for (std::size_t i = 0; i < kUnservedEntries; ++i) ASSERT_NE(entries[i], nullptr) << i;
  const std::size_t faults = Faults().size();
  // Entry 3 answers kNotImplementedErr whatever its arguments and appends exactly one fault, which
  // names the suite and the entry index.
  EXPECT_EQ(entries[3](nullptr, 1), kNotImplementedErr);
  ASSERT_EQ(Faults().size(), faults + 1);
  EXPECT_EQ(Faults().back(), "not implemented: AI Swatch List Suite operation 3");
  EXPECT_EQ(Basic()->ReleaseSuite(kAISwatchListSuite, 7), kNoErr);
}

TEST_F(BasicSuiteTest, InjectedAcquisitionFailureHitsTheChosenCall) {
  // Fails the second acquisition of notifier version 4 with kSuiteNotFoundErr. Acquisitions of
  // other versions are not counted toward it.
  InjectFailure({kAINotifierSuite, kAcquireOperation, 4, 2, kSuiteNotFoundErr});
  const void* out = nullptr;
  EXPECT_EQ(Basic()->AcquireSuite(kAINotifierSuite, 3, &out), kNoErr);  // other version: not counted
  EXPECT_EQ(Basic()->AcquireSuite(kAINotifierSuite, 4, &out), kNoErr);
  const void* kept = out;
  EXPECT_EQ(Basic()->AcquireSuite(kAINotifierSuite, 4, &out), kSuiteNotFoundErr);
  // The failed call leaves the out slot holding the pointer from the earlier success.
  EXPECT_EQ(out, kept);
  EXPECT_EQ(Basic()->AcquireSuite(kAINotifierSuite, 4, &out), kNoErr);
  // Three calls for version 4 were made, but only the two successes count.
  EXPECT_EQ(AcquireCount(kAINotifierSuite, 4), 2);
  EXPECT_EQ(LiveAcquisitions().size(), 2u);  // versions 3 and 4 still held
}

TEST_F(BasicSuiteTest, InjectedOperationFailureAnswersTheChosenCode) {
  auto* notifier = Acquire<NotifierSuite>(kAINotifierSuite, 4);
  // With this failure injected, Notify answers kCanceledErr. After ClearFailures, the same call
  // succeeds.
  InjectFailure({kAINotifierSuite, "Notify", 0, 0, kCanceledErr});
  EXPECT_EQ(notifier->Notify("nobody", nullptr), kCanceledErr);
  ClearFailures();
  EXPECT_EQ(notifier->Notify("nobody", nullptr), kNoErr);
}

TEST_F(BasicSuiteTest, BlocksAreFilledAndTracked) {
  void* block = nullptr;
  ASSERT_EQ(Basic()->AllocateBlock(64, &block), kNoErr);
  auto* bytes = static_cast<unsigned char*>(block);
  // A fresh block has every one of its 64 bytes set to 0xA5.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0xA5) << i;
  std::memcpy(block, "keep me", 8);

  void* grown = nullptr;
  // Growing to 128 bytes keeps the old contents and fills the new tail with 0xA5. The old pointer
  // stops being a live block.
  ASSERT_EQ(Basic()->ReallocateBlock(block, 128, &grown), kNoErr);
  EXPECT_STREQ(static_cast<char*>(grown), "keep me");
  EXPECT_EQ(static_cast<unsigned char*>(grown)[127], 0xA5);
  EXPECT_EQ(BlockSize(grown), 128u);
  // The old pointer is refused after reallocation, and only the grown block is counted.
  EXPECT_EQ(Basic()->FreeBlock(block), kBadParameterErr);  // already replaced
  EXPECT_EQ(LiveBlockCount(), 1u);

  // The blocks suite is the same allocator.
  auto* blocks = Acquire<BlocksSuite>(kSPBlocksSuite, 2);
  EXPECT_EQ(blocks->FreeBlock(grown), kNoErr);
  // Freeing null succeeds and leaves the count unchanged.
  EXPECT_EQ(blocks->FreeBlock(nullptr), kNoErr);
  EXPECT_EQ(LiveBlockCount(), 0u);
}

TEST_F(BasicSuiteTest, FailedAllocationsChangeNothing) {
  void* block = nullptr;
  ASSERT_EQ(Basic()->AllocateBlock(16, &block), kNoErr);
  std::memcpy(block, "abc", 4);
  InjectFailure({kSPBlocksSuite, "", 0, 0, kOutOfMemoryErr});
  // Starts non-null so the test can see the failed call write null into it.
  void* other = &block;
  EXPECT_EQ(Basic()->AllocateBlock(16, &other), kOutOfMemoryErr);
  EXPECT_EQ(other, nullptr);
  void* grown = &block;
  EXPECT_EQ(Basic()->ReallocateBlock(block, 1024, &grown), kOutOfMemoryErr);
  EXPECT_EQ(grown, nullptr);
  EXPECT_STREQ(static_cast<char*>(block), "abc");  // the old block is still good
  EXPECT_EQ(LiveBlockCount(), 1u);
  // The original block survived the failed reallocation and is freed normally.
  EXPECT_EQ(Basic()->FreeBlock(block), kNoErr);
}

}  // namespace
}  // namespace host
