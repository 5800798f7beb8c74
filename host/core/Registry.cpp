#include "host/core/Registry.h"

#include <cstring>
#include <map>
#include <utility>

#include "host/core/Blocks.h"
#include "host/core/Failures.h"
#include "host/core/Reset.h"
#include "sdk/SuiteNames.h"

namespace host {
namespace {

struct Counts {
  int acquired = 0;
  int released = 0;
};

struct RegistryState {
  std::map<std::pair<std::string, int32_t>, Counts> counts;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

// Tables survive resets: they are registered once, at load.
std::map<std::string, const void*>& Tables() {
  static std::map<std::string, const void*> tables;
  return tables;
}

// Stands in for a suite that has no operations yet; large enough for any suite's struct.
const void* const kEmptySuite[256] = {};

const bool registered = OnReset([] { State() = RegistryState{}; });

int32_t IsEqual(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

const BasicSuite kBasic = {
    IsEqual, AcquireSuite, ReleaseSuite, AllocateBlock, FreeBlock, ReallocateBlock,
};

}  // namespace

bool RegisterSuite(const char* name, const void* table) {
  Tables()[name] = table;
  return true;
}

bool IsServed(const char* name, int32_t version) {
  if (name == nullptr) return false;
  for (const auto& s : kServedSuites)
    if (s.version == version && std::strcmp(s.name, name) == 0) return true;
  return false;
}

HostErr AcquireSuite(const char* name, int32_t version, const void** suite) {
  if (suite == nullptr) return kBadParameterErr;
  if (!IsServed(name, version)) return kSuiteNotFoundErr;
  if (HostErr injected = EnterCall(name, kAcquireOperation, version); injected != kNoErr) return injected;
  auto it = Tables().find(name);
  *suite = it != Tables().end() ? it->second : static_cast<const void*>(kEmptySuite);
  ++State().counts[{name, version}].acquired;
  return kNoErr;
}

HostErr ReleaseSuite(const char* name, int32_t version) {
  if (!IsServed(name, version)) return kSuiteNotFoundErr;
  auto& c = State().counts[{name, version}];
  // Releasing more often than acquiring is the plug-in's fault; say so rather than go negative.
  if (c.released >= c.acquired) return kBadParameterErr;
  ++c.released;
  return kNoErr;
}

const BasicSuite* Basic() { return &kBasic; }

int AcquireCount(const std::string& name, int32_t version) {
  auto it = State().counts.find({name, version});
  return it == State().counts.end() ? 0 : it->second.acquired;
}

int ReleaseCount(const std::string& name, int32_t version) {
  auto it = State().counts.find({name, version});
  return it == State().counts.end() ? 0 : it->second.released;
}

std::vector<std::string> LiveAcquisitions() {
  std::vector<std::string> live;
  for (const auto& [key, c] : State().counts)
    if (c.acquired != c.released)
      live.push_back(key.first + " " + std::to_string(key.second) + ": " + std::to_string(c.acquired - c.released));
  return live;
}

}  // namespace host
