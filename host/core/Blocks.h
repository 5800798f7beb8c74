#pragma once
// The host's block allocator (basic suite and "SP Blocks Suite"). Blocks are filled with 0xA5,
// never zeroed, so that code reading memory it did not write is caught.
#include <cstddef>

#include "sdk/Errors.h"

namespace host {

inline constexpr unsigned char kBlockFill = 0xA5;

HostErr AllocateBlock(size_t size, void** block);
HostErr FreeBlock(void* block);
HostErr ReallocateBlock(void* block, size_t newSize, void** newBlock);

std::size_t LiveBlockCount();
// Size of a live block, 0 for anything else.
std::size_t BlockSize(const void* block);

}  // namespace host
