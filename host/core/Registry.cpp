#include "host/core/Registry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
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

// Counts by position in kServedSuites.
struct RegistryState {
  std::array<Counts, kServedSuiteCount> counts{};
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

// Plug-ins acquire and release their suites on every message: the served pairs are found by a
// hash of the name, and each name's table is looked up once.
struct ServedIndex {
  std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
  std::array<std::unique_ptr<Operation[]>*, kServedSuiteCount> tables{};
  ServedIndex() {
    for (std::size_t i = 0; i < kServedSuiteCount; ++i) byName[kServedSuites[i].name].push_back(i);
  }
};

ServedIndex& Index() {
  static ServedIndex index;
  return index;
}

// Position of (name, version) in kServedSuites; kServedSuiteCount when it is not served.
std::size_t ServedAt(const char* name, int32_t version) {
  if (name == nullptr) return kServedSuiteCount;
  const auto& byName = Index().byName;
  auto it = byName.find(name);
  if (it == byName.end()) return kServedSuiteCount;
  for (std::size_t i : it->second)
    if (kServedSuites[i].version == version) return i;
  return kServedSuiteCount;
}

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

bool IsServed(const char* name, int32_t version) { return ServedAt(name, version) < kServedSuiteCount; }

HostErr AcquireSuite(const char* name, int32_t version, const void** suite) {
  if (suite == nullptr) return kBadParameterErr;
  const std::size_t at = ServedAt(name, version);
  if (at == kServedSuiteCount) return kSuiteNotFoundErr;
  if (HostErr injected = EnterCall(name, kAcquireOperation, version); injected != kNoErr) return injected;
  // A table's slot in the map stays where it is: registering again replaces what it holds.
  std::unique_ptr<Operation[]>*& slot = Index().tables[at];
  if (slot == nullptr) {
    auto it = Tables().find(name);
    if (it == Tables().end()) it = Tables().emplace(name, FilledTable(name, nullptr, kUnservedEntries)).first;
    slot = &it->second;
  }
  *suite = slot->get();
  ++State().counts[at].acquired;
  return kNoErr;
}

HostErr ReleaseSuite(const char* name, int32_t version) {
  const std::size_t at = ServedAt(name, version);
  if (at == kServedSuiteCount) return kSuiteNotFoundErr;
  auto& c = State().counts[at];
  // Releasing more often than acquiring is the plug-in's fault; say so rather than go negative.
  if (c.released >= c.acquired) return kBadParameterErr;
  ++c.released;
  return kNoErr;
}

const BasicSuite* Basic() { return &kBasic; }

int AcquireCount(const std::string& name, int32_t version) {
  const std::size_t at = ServedAt(name.c_str(), version);
  return at == kServedSuiteCount ? 0 : State().counts[at].acquired;
}

int ReleaseCount(const std::string& name, int32_t version) {
  const std::size_t at = ServedAt(name.c_str(), version);
  return at == kServedSuiteCount ? 0 : State().counts[at].released;
}

std::vector<std::string> LiveAcquisitions() {
  // In order of name and version.
  std::vector<std::tuple<std::string_view, int32_t, int>> live;
  for (std::size_t i = 0; i < kServedSuiteCount; ++i) {
    const Counts& c = State().counts[i];
    if (c.acquired != c.released) live.emplace_back(kServedSuites[i].name, kServedSuites[i].version, c.acquired - c.released);
  }
  std::sort(live.begin(), live.end());
  std::vector<std::string> lines;
  for (const auto& [name, version, held] : live)
    lines.push_back(std::string(name) + " " + std::to_string(version) + ": " + std::to_string(held));
  return lines;
}

}  // namespace host
