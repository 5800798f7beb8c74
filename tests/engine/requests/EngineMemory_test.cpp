/*
 * Tests the engine's global blocks: sizes rounded up to a step, zero-filled contents, growth that
 * keeps the old bytes and zeroes the new ones, and allocation failure. Teardown requires every
 * block to have been freed.
 */
#include "engine/requests/EngineMemory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "win/testing/WinScript.h"

namespace {

class EngineMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { win::WinScript::Reset(); }
  void TearDown() override { EXPECT_EQ(win::WinScript::LiveBlockCount(), 0u); }
};

// True when the first n bytes of the block are all zero.
bool AllZero(const void* block, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST_F(EngineMemoryTest, GlobalBlocksRoundUpToTheStepAndGrowKeepingTheirContents) {
  // 1000 bytes rounded up to a step of 256 gives 4 × 256 = 1024.
  void* block = AllocGlobalBlock(1000, 256);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalBlockSize(block), 1024u);
  EXPECT_TRUE(AllZero(block, 1024));
  std::memset(block, 7, 1024);

  // A request that still fits in the current size returns the same block unchanged.
  EXPECT_EQ(GrowGlobalBlock(block, 1000, 256), block);
  EXPECT_EQ(GrowGlobalBlock(block, 1024, 256), block);

  // 1025 needs a fifth step, so 5 × 256 = 1280; the first 1024 bytes keep their 7s and the added
  // 256 start as zero.
  void* grown = GrowGlobalBlock(block, 1025, 256);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(GlobalBlockSize(grown), 1280u);
  const auto* bytes = static_cast<const unsigned char*>(grown);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[1023], 7);
  EXPECT_TRUE(AllZero(bytes + 1024, 256));
  FreeGlobalBlock(grown);

  // A step of 0 keeps the exact size requested.
  void* exact = AllocGlobalBlock(1000, 0);
  EXPECT_EQ(GlobalBlockSize(exact), 1000u);
  FreeGlobalBlock(exact);
  FreeGlobalBlock(nullptr);
}

TEST_F(EngineMemoryTest, FailedGrowthLeavesTheOldBlock) {
  void* block = AllocGlobalBlock(16, 0);
  std::memset(block, 3, 16);
  win::WinScript::FailAllocations();
  // A failed growth returns null and leaves the original block, with its size and contents, still
  // owned by the caller.
  EXPECT_EQ(GrowGlobalBlock(block, 32, 0), nullptr);
  EXPECT_EQ(AllocGlobalBlock(8, 0), nullptr);
  win::WinScript::ClearFailures();
  EXPECT_EQ(GlobalBlockSize(block), 16u);
  EXPECT_EQ(static_cast<unsigned char*>(block)[15], 3);
  FreeGlobalBlock(block);
}

}  // namespace
