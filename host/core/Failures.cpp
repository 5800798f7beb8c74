/*
 * Holds the injected failure rules and the optional call log. EnterCall checks each call against
 * every rule in the order they were added and counts matches per rule. The first rule that fires
 * decides the code.
 */
#include "host/core/Failures.h"

#include "host/core/Reset.h"

namespace host {
namespace {

struct ActiveRule {
  FailureRule rule;
  unsigned seen = 0;
};

struct FailureState {
  std::vector<ActiveRule> rules;
  bool logging = false;
  std::vector<std::string> log;
};

FailureState& State() {
  static FailureState state;
  return state;
}

const bool registered = OnReset([] { State() = FailureState{}; });

}  // namespace

void InjectFailure(const FailureRule& rule) { State().rules.push_back({rule, 0}); }

void ClearFailures() { State().rules.clear(); }

HostErr EnterCall(std::string_view suite, std::string_view operation, int32_t version) {
  auto& state = State();
  if (state.logging) state.log.push_back(std::string(suite) + "/" + std::string(operation));
  HostErr result = kNoErr;
  for (auto& active : state.rules) {
    const auto& r = active.rule;
    if (r.suite != suite) continue;
    if (!r.operation.empty() && r.operation != operation) continue;
    // A version of 0 on either side matches any version.
    if (r.version != 0 && version != 0 && r.version != version) continue;
    // Each matching rule counts the call even after an earlier rule has fired. With nth 2, only
    // the second matching call fails.
    ++active.seen;
    if (result == kNoErr && (r.nth == 0 || r.nth == active.seen)) result = r.code;
  }
  return result;
}

void SetCallLogEnabled(bool enabled) { State().logging = enabled; }

const std::vector<std::string>& CallLog() { return State().log; }

}  // namespace host
