// "SP Blocks Suite": the basic suite's allocator under its own name.
#include "sdk/suites/BlocksSuite.h"

#include "host/core/Blocks.h"
#include "host/core/Registry.h"

namespace {
const BlocksSuite kTable = {host::AllocateBlock, host::FreeBlock, host::ReallocateBlock};
const bool registered = host::RegisterSuite(kSPBlocksSuite, &kTable);
}  // namespace
