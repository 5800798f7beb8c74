// Heap memory and the zero-filled global memory blocks of the engine.
#pragma once

#include <cstddef>

void* AllocMemory(std::size_t n);  // not zeroed; null when none can be had
void* ReallocMemory(void* block, std::size_t n);
void FreeMemory(void* block);  // nothing for null

// A zero-filled block of n bytes rounded up to a multiple of step (step 0: exactly n), or null.
void* AllocGlobalBlock(std::size_t n, std::size_t step);
// The block itself when it already holds n bytes (rounded up to the step); else a new
// zero-filled block with the old contents, the old one freed; null (old block untouched)
// when none can be had.
void* GrowGlobalBlock(void* block, std::size_t n, std::size_t step);
void FreeGlobalBlock(void* block);
std::size_t GlobalBlockSize(void* block);
// Bracket the art database's reads of a block; fixed blocks need neither.
void LockBlock(void* block);
void UnlockBlock(void* block);
