#pragma once
// The suite registry: exactly the (name, version) pairs of sdk/SuiteNames.h are served.
// Each host/suites/*.cpp registers its table at static initialisation:
//
//   const bool registered = host::RegisterSuite(kAINotifierSuite, &kNotifierTable);
//
// Every entry of a table the host hands out is a function: an operation a registered table
// leaves null, and every entry of a served name without a table (kUnservedEntries of them),
// returns kNotImplementedErr and records a fault naming the suite and the entry.
#include <cstddef>
#include <string>
#include <vector>

#include "sdk/Basic.h"

namespace host {

inline constexpr std::size_t kUnservedEntries = 128;

// table is a struct of function pointers, size bytes long.
bool RegisterSuiteTable(const char* name, const void* table, std::size_t size);
template <class Table>
bool RegisterSuite(const char* name, const Table* table) {
  return RegisterSuiteTable(name, table, sizeof(Table));
}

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
