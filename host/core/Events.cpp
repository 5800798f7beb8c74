/*
 * Keeps the host's action events and the log of their plays. Plug-ins register named events that
 * run either a callback or a message to a plug-in, while host code registers built-ins by name in
 * a separate map. PlayEvent writes a log record before it runs anything, so plays made inside an
 * event come after it in the log. It then picks a built-in first, then a registered event wrapped
 * in an undo step, and writes the result back into its own record. Param type handles come from a
 * counter that survives resets.
 */
#include "host/core/Events.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "host/core/Undo.h"
#include "sdk/Callers.h"

namespace host {
namespace {

struct State {
  std::set<uintptr_t> types;
  // Type handles only count up from here, and the reset below keeps this counter. A handle that
  // was deleted or dropped by a reset is never issued again, so DeleteParamType on it fails.
  uintptr_t nextType = 0x7E00001;
  std::vector<EventInfo> events;
  std::vector<PlayRecord> plays;
};

State& S() {
  static State s;
  return s;
}

std::map<std::string, BuiltinEvent>& Builtins() {
  static std::map<std::string, BuiltinEvent> builtins;
  return builtins;
}

// Everything in State is cleared except the type counter. Built-ins live in their own map and are
// not touched.
const bool registered = OnReset([] {
  uintptr_t next = S().nextType;
  S() = State{};
  S().nextType = next;
});

PlayObserver& Observer() {
  static PlayObserver observer;
  return observer;
}

}  // namespace

ActionParamType NewParamType() {
  uintptr_t h = S().nextType++;
  S().types.insert(h);
  return reinterpret_cast<ActionParamType>(h);
}

HostErr DeleteParamType(ActionParamType type) {
  return S().types.erase(reinterpret_cast<uintptr_t>(type)) ? kNoErr : kBadParameterErr;
}

std::size_t LiveParamTypeCount() { return S().types.size(); }

HostErr RegisterEvent(const EventInfo& event) {
  // Empty names, duplicate names and names of built-ins are refused. An event without a callback
  // must name a known plug-in, because playing it sends that plug-in a message.
  if (event.name.empty() || FindEvent(event.name) != nullptr || Builtins().count(event.name)) return kBadParameterErr;
  if (event.callback == nullptr && FindPlugin(event.plugin) == nullptr) return kBadParameterErr;
  S().events.push_back(event);
  return kNoErr;
}

const EventInfo* FindEvent(const std::string& name) {
  for (const auto& e : S().events)
    if (e.name == name) return &e;
  return nullptr;
}

bool RegisterBuiltinEvent(const std::string& name, BuiltinEvent run) {
  Builtins()[name] = std::move(run);
  return true;
}

HostErr PlayEvent(const char* name, int32_t dialogStatus, ActionParamBlock parameters) {
  if (name == nullptr) return kBadParameterErr;
  PlayRecord record;
  record.name = name;
  record.dialogStatus = dialogStatus;
  // A block the host knows is copied as it is now, so the log keeps its contents from when the
  // play began. A non-null handle the host does not know fails before anything is logged or run.
  // Null plays with no block.
  if (const ParamBlockData* data = FindParamBlock(parameters)) {
    record.hasBlock = true;
    record.block = *data;
  } else if (parameters != nullptr) {
    return kBadParameterErr;
  }
  // The record is kept by index, not by reference. Nested plays push onto the same vector and may
  // move its storage, so the result is written through S().plays[at] at the end.
  std::size_t at = S().plays.size();
  S().plays.push_back(std::move(record));
  if (Observer()) Observer()(name, false);
  HostErr result;
  if (auto b = Builtins().find(name); b != Builtins().end()) {
    result = b->second(parameters, dialogStatus);
  } else if (const EventInfo* e = FindEvent(name)) {
    EventInfo event = *e;  // the list may grow while the event runs
    // A plug-in's event is one undo step; events played inside it join that step.
    bool opened = BeginUndoStep(event.name);
    if (event.callback != nullptr) {
      result = event.callback(parameters, event.userData, dialogStatus);
    } else {
      DoActionMessage m{};
      m.parameters = parameters;
      m.dialogStatus = dialogStatus;
      result = SendMessage(event.plugin, kCallerActionManager, kSelectorDoAction, &m.d);
    }
    if (opened) EndUndoStep();
  } else {
    // An unknown event is still logged, with this error as its result.
    result = kUnknownEventErr;
  }
  S().plays[at].result = result;
  if (Observer()) Observer()(name, true);
  return result;
}

const std::vector<PlayRecord>& PlayLog() { return S().plays; }

void SetPlayObserver(PlayObserver observer) { Observer() = std::move(observer); }

}  // namespace host
