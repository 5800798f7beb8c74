// Global and heap memory. Blocks that are not asked zeroed hold 0xA5, so that code reading
// memory it never wrote shows up in tests. Any allocation can be made to fail.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WIN_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WIN_ADDRESS_SANITIZER 1
#endif
#ifdef WIN_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define WIN_POISON(p, n) __asan_poison_memory_region((p), (n))
#define WIN_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#else
#define WIN_POISON(p, n) ((void)(p), (void)(n))
#define WIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "State.h"

namespace win::detail {
namespace {

constexpr unsigned char kFill = 0xA5;

enum class Kind { kGlobal, kHeap };

struct Block {
  std::size_t size;
  Kind kind;
  std::size_t capacity;  // what the block was made with; a shrunk block keeps it
};

std::unordered_map<void*, Block>& Blocks() {
  static auto* blocks = new std::unordered_map<void*, Block>;
  return *blocks;
}

// Large blocks given back are kept for the next block of the same size, as the system's heap
// keeps its free memory: a program that takes and frees megabyte buffers again and again then
// touches no fresh pages. While kept, a block is poisoned for the address sanitizer, so that a
// use after the free is still caught.
constexpr std::size_t kKeptFrom = 128 * 1024;
constexpr std::size_t kKeptMost = 8;

struct Kept {
  void* p;
  std::size_t capacity;
};

std::vector<Kept>& KeptBlocks() {
  static auto* kept = new std::vector<Kept>;
  return *kept;
}

void* TakeKept(std::size_t bytes) {
  std::vector<Kept>& kept = KeptBlocks();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].capacity != bytes) continue;
    void* p = kept[i].p;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    WIN_UNPOISON(p, bytes);
    return p;
  }
  return nullptr;
}

void* Allocate(Kind kind, std::size_t bytes, bool zero) {
  if (AllocationMustFail()) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* p = bytes >= kKeptFrom ? TakeKept(bytes) : nullptr;
  if (p != nullptr) {
    std::memset(p, zero ? 0 : kFill, bytes);
  } else {
    // Zeroed blocks come as the system gives them, from pages that stay zero until touched.
    p = zero ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) {
      SetError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (!zero) std::memset(p, kFill, bytes);
  }
  Blocks()[p] = Block{bytes, kind, bytes};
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
  auto it = Blocks().find(p);
  const std::size_t capacity = it != Blocks().end() ? it->second.capacity : 0;
  if (it != Blocks().end()) Blocks().erase(it);
  --GetState().liveBlocks;
  if (capacity >= kKeptFrom && KeptBlocks().size() < kKeptMost) {
    KeptBlocks().push_back({p, capacity});
    WIN_POISON(p, capacity);
    return;
  }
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
