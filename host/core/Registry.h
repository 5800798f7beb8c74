#pragma once
// The suite registry: exactly the (name, version) pairs of sdk/SuiteNames.h are served.
// Each host/suites/*.cpp registers its table at static initialisation:
//
//   const bool registered = host::RegisterSuite(kAINotifierSuite, &kNotifierTable);
//
// A served name without a registered table is answered with a table of null operations.
#include <string>
#include <vector>

#include "sdk/Basic.h"

namespace host {

bool RegisterSuite(const char* name, const void* table);

bool IsServed(const char* name, int32_t version);
HostErr AcquireSuite(const char* name, int32_t version, const void** suite);
HostErr ReleaseSuite(const char* name, int32_t version);

// The host's basic suite, as plug-ins get it in every message.
const BasicSuite* Basic();

int AcquireCount(const std::string& name, int32_t version);
int ReleaseCount(const std::string& name, int32_t version);
// Acquisitions not yet released, as "name version: n" lines (empty when all are released).
std::vector<std::string> LiveAcquisitions();

}  // namespace host
