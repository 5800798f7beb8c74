// Global and heap memory. Blocks that are not asked zeroed hold 0xA5, so that code reading
// memory it never wrote shows up in tests. Any allocation can be made to fail.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "State.h"

namespace win::detail {
namespace {

constexpr unsigned char kFill = 0xA5;

enum class Kind { kGlobal, kHeap };

struct Block {
  std::size_t size;
  Kind kind;
};

std::unordered_map<void*, Block>& Blocks() {
  static auto* blocks = new std::unordered_map<void*, Block>;
  return *blocks;
}

void* Allocate(Kind kind, std::size_t bytes, bool zero) {
  if (AllocationMustFail()) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memset(p, zero ? 0 : kFill, bytes);
  Blocks()[p] = Block{bytes, kind};
  ++GetState().liveBlocks;
  return p;
}

Block* Find(const void* p, Kind kind) {
  auto it = Blocks().find(const_cast<void*>(p));
  if (it == Blocks().end() || it->second.kind != kind) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

std::size_t BlockBytesFrom(const void* p) {
  auto at = reinterpret_cast<std::uintptr_t>(p);
  for (const auto& [base, block] : Blocks()) {
    auto start = reinterpret_cast<std::uintptr_t>(base);
    if (at >= start && at - start < block.size) return block.size - (at - start);
  }
  return 0;
}

namespace {

void Release(void* p) {
  Blocks().erase(p);
  --GetState().liveBlocks;
  std::free(p);
}

// Grows or shrinks a block. Without permission to move, a block that must grow fails.
void* Resize(Kind kind, void* p, std::size_t bytes, bool mayMove, bool zero) {
  Block* block = Find(p, kind);
  if (block == nullptr) return nullptr;
  std::size_t old = block->size;
  if (bytes <= old) {
    block->size = bytes;
    return p;
  }
  if (!mayMove) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* grown = Allocate(kind, bytes, zero);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, p, old);
  Release(p);
  return grown;
}

int kProcessHeap;  // its address is the process heap's handle

}  // namespace

bool AllocationMustFail() {
  State& state = GetState();
  if (!state.allocFailArmed) return false;
  ++state.allocSeen;
  return state.allocFailNth == 0 || state.allocSeen == state.allocFailNth;
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  return Allocate(Kind::kGlobal, bytes, (flags & GMEM_ZEROINIT) != 0);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
  return Resize(Kind::kGlobal, block, bytes, (flags & GMEM_MOVEABLE) != 0, (flags & GMEM_ZEROINIT) != 0);
}

SIZE_T WINAPI GlobalSize(HGLOBAL block) {
  Block* b = Find(block, Kind::kGlobal);
  return b == nullptr ? 0 : b->size;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
  if (block == nullptr) return nullptr;
  if (Find(block, Kind::kGlobal) == nullptr) return block;
  Release(block);
  return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL block) { return Find(block, Kind::kGlobal) == nullptr ? nullptr : block; }

BOOL WINAPI GlobalUnlock(HGLOBAL block) {
  // A fixed block has no lock count: zero with no error, as on Windows.
  if (Find(block, Kind::kGlobal) != nullptr) SetError(NO_ERROR);
  return FALSE;
}

HANDLE WINAPI GetProcessHeap(void) { return &kProcessHeap; }

LPVOID WINAPI HeapAlloc(HANDLE, DWORD flags, SIZE_T bytes) {
  return Allocate(Kind::kHeap, bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}

LPVOID WINAPI HeapReAlloc(HANDLE, DWORD flags, LPVOID block, SIZE_T bytes) {
  return Resize(Kind::kHeap, block, bytes, !(flags & HEAP_REALLOC_IN_PLACE_ONLY), (flags & HEAP_ZERO_MEMORY) != 0);
}

SIZE_T WINAPI HeapSize(HANDLE, DWORD, LPCVOID block) {
  Block* b = Find(block, Kind::kHeap);
  return b == nullptr ? static_cast<SIZE_T>(-1) : b->size;
}

BOOL WINAPI HeapFree(HANDLE, DWORD, LPVOID block) {
  if (block == nullptr) return TRUE;
  if (Find(block, Kind::kHeap) == nullptr) return FALSE;
  Release(block);
  return TRUE;
}

}  // extern "C"
