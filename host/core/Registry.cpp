#include "host/core/Registry.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "host/core/Blocks.h"
#include "host/core/Failures.h"
#include "host/core/OperationStubs.h"
#include "host/core/Plugins.h"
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

// Operations not built yet: each entry of each suite gets one function of the pool.
struct StubUse {
  std::string suite;
  std::size_t entry = 0;
};
std::array<StubUse, kStubCount>& StubUses() {
  static std::array<StubUse, kStubCount> uses;
  return uses;
}
std::size_t gStubsGiven = 0;

// Past the pool, one function without a name to tell.
int32_t NotImplementedAnywhere() {
  RecordFault("not implemented: an operation of a suite the host does not serve yet");
  return kNotImplementedErr;
}

Operation Stub(const std::string& suite, std::size_t entry) {
  if (gStubsGiven >= kStubCount) return reinterpret_cast<Operation>(&NotImplementedAnywhere);
  StubUses()[gStubsGiven] = StubUse{suite, entry};
  return StubOperation(gStubsGiven++);
}

// Tables survive resets: they are registered once, at load, and copied with their gaps filled.
std::map<std::string, std::unique_ptr<Operation[]>>& Tables() {
  static std::map<std::string, std::unique_ptr<Operation[]>> tables;
  return tables;
}

std::unique_ptr<Operation[]> FilledTable(const std::string& name, const void* table, std::size_t entries) {
  auto filled = std::make_unique<Operation[]>(entries);
  if (table != nullptr) std::memcpy(filled.get(), table, entries * sizeof(Operation));
  for (std::size_t i = 0; i < entries; ++i)
    if (filled[i] == nullptr) filled[i] = Stub(name, i);
  return filled;
}

const bool registered = OnReset([] { State() = RegistryState{}; });

int32_t IsEqual(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

const BasicSuite kBasic = {
    IsEqual, AcquireSuite, ReleaseSuite, AllocateBlock, FreeBlock, ReallocateBlock,
};

}  // namespace

int32_t NotImplementedAt(std::size_t k) {
  const StubUse& use = StubUses()[k];
  RecordFault("not implemented: " + use.suite + " operation " + std::to_string(use.entry));
  return kNotImplementedErr;
}

bool RegisterSuiteTable(const char* name, const void* table, std::size_t size) {
  Tables()[name] = FilledTable(name, table, size / sizeof(Operation));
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
  if (it == Tables().end()) it = Tables().emplace(name, FilledTable(name, nullptr, kUnservedEntries)).first;
  *suite = it->second.get();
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
