#pragma once
// "SP Blocks Suite": the basic suite's block allocator, served as a suite of its own.
#include <cstddef>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kBlocksSuiteVersion = 2;

struct BlocksSuite {
  // A block of size bytes filled with 0xA5 (not zeroed); '!MEM' when none is had.
  HostErr (*AllocateBlock)(size_t size, void** block);
  // Null is accepted and does nothing; a pointer the host did not hand out gives 'PARM'.
  HostErr (*FreeBlock)(void* block);
  // Keeps the contents up to the smaller size; on failure *newBlock is null and the old block
  // stays valid. A null block allocates.
  HostErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
};
