#pragma once
// The basic suite: handed to a plug-in in every message. Everything else is reached through it.
#include <cstddef>

#include "sdk/Types.h"

struct BasicSuite {
  // Byte-wise comparison of two NUL-terminated texts: non-zero when equal. Null equals only null.
  int32_t (*IsEqual)(const char* a, const char* b);
  // Puts the suite table of (name, version) into *suite. 'S!Fd' when the pair is not served
  // (or an injected failure); *suite is then left as it was.
  HostErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  HostErr (*ReleaseSuite)(const char* name, int32_t version);
  // A block of size bytes, not zeroed (the host fills it with 0xA5). '!MEM' when none is had.
  HostErr (*AllocateBlock)(size_t size, void** block);
  HostErr (*FreeBlock)(void* block);
  // Grows or shrinks a block, keeping its contents; on failure *newBlock is null and the
  // old block stays valid.
  HostErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
};
