/*
 * Allocation helpers over the C heap and Windows global memory. A heap request of zero bytes asks
 * for one byte, so a zero size still yields a block to free. Global blocks are fixed and
 * zero-filled, sized up to a multiple of a step, and GrowGlobalBlock reuses a block that is
 * already large enough.
 */
#include "engine/requests/EngineMemory.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

std::size_t RoundUp(std::size_t n, std::size_t step) {
  if (step == 0) return n;
  // n 10, step 8: (10 + 7) / 8 * 8 = 16; n 16 stays 16.
  return (n + step - 1) / step * step;
}

}  // namespace

void* AllocMemory(std::size_t n) { return std::malloc(n == 0 ? 1 : n); }

void* ReallocMemory(void* block, std::size_t n) { return std::realloc(block, n == 0 ? 1 : n); }

void FreeMemory(void* block) { std::free(block); }

void* AllocGlobalBlock(std::size_t n, std::size_t step) {
  return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, RoundUp(n, step));
}

void* GrowGlobalBlock(void* block, std::size_t n, std::size_t step) {
  const std::size_t wanted = RoundUp(n, step);
  const std::size_t held = block != nullptr ? GlobalSize(block) : 0;
  if (block != nullptr && held >= wanted) return block;
  void* grown = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, wanted);
  if (grown == nullptr) return nullptr;
  if (block != nullptr) {
    // Only the held bytes are copied; the rest of the new block stays zero.
    std::memcpy(grown, block, held);
    GlobalFree(block);
  }
  return grown;
}

void FreeGlobalBlock(void* block) {
  if (block != nullptr) GlobalFree(block);
}

std::size_t GlobalBlockSize(void* block) { return block != nullptr ? GlobalSize(block) : 0; }

void LockBlock(void*) {}
void UnlockBlock(void*) {}
