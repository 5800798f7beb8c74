/*
 * Tracks each block it hands out in a map from address to requested size, so that FreeBlock and
 * ReallocateBlock refuse pointers it never gave or already freed, and the reset hook frees every
 * block still live. AllocateBlock and ReallocateBlock null their output first, then pass through
 * EnterCall, which can return an injected error before any memory is touched.
 */
#include "host/core/Blocks.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "host/core/Failures.h"
#include "host/core/Reset.h"
#include "sdk/SuiteNames.h"

namespace host {
namespace {

std::map<const void*, std::size_t>& Live() {
  static std::map<const void*, std::size_t> live;
  return live;
}

const bool registered = OnReset([] {
  for (auto& [block, size] : Live()) std::free(const_cast<void*>(block));
  Live().clear();
});

void* NewBlock(std::size_t size) {
  // A zero-byte request still gets a distinct block that can be freed.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return nullptr;
  std::memset(p, kBlockFill, size == 0 ? 1 : size);
  // The requested size is recorded, not the one byte taken, so a zero-byte block reports size 0
  // from BlockSize.
  Live()[p] = size;
  return p;
}

}  // namespace

HostErr AllocateBlock(size_t size, void** block) {
  if (block == nullptr) return kBadParameterErr;
  *block = nullptr;
  if (HostErr injected = EnterCall(kSPBlocksSuite, kAllocateOperation); injected != kNoErr) return injected;
  *block = NewBlock(size);
  return *block ? kNoErr : kOutOfMemoryErr;
}

HostErr FreeBlock(void* block) {
  if (block == nullptr) return kNoErr;
  auto it = Live().find(block);
  if (it == Live().end()) return kBadParameterErr;  // not ours, or freed twice
  Live().erase(it);
  std::free(block);
  return kNoErr;
}

HostErr ReallocateBlock(void* block, size_t newSize, void** newBlock) {
  if (newBlock == nullptr) return kBadParameterErr;
  *newBlock = nullptr;
  std::size_t oldSize = 0;
  if (block != nullptr) {
    auto it = Live().find(block);
    if (it == Live().end()) return kBadParameterErr;
    oldSize = it->second;
  }
  if (HostErr injected = EnterCall(kSPBlocksSuite, kReallocateOperation); injected != kNoErr) return injected;
  void* fresh = NewBlock(newSize);
  if (fresh == nullptr) return kOutOfMemoryErr;
  if (block != nullptr) {
    // Copies only the smaller size: growing 8 bytes to 20 leaves bytes 8 to 19 at the fill value.
    // If the new block cannot be made, the old one stays live and unchanged.
    std::memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
    FreeBlock(block);
  }
  *newBlock = fresh;
  return kNoErr;
}

std::size_t LiveBlockCount() { return Live().size(); }

std::size_t BlockSize(const void* block) {
  auto it = Live().find(block);
  return it == Live().end() ? 0 : it->second;
}

}  // namespace host
