#pragma once
// Action events: registered by plug-ins (played as "Action Manager"/"Do Action") or built into
// the host (save, close).
#include <functional>
#include <string>
#include <vector>

#include "host/core/ParamBlocks.h"

namespace host {

struct EventInfo {
  std::string name;
  std::string localizedName;
  int32_t version = 0;
  int32_t flags = 0;
  ActionEventCallback callback = nullptr;
  PluginRef plugin = nullptr;
  void* userData = nullptr;
};

ActionParamType NewParamType();
HostErr DeleteParamType(ActionParamType type);
std::size_t LiveParamTypeCount();

HostErr RegisterEvent(const EventInfo& event);
const EventInfo* FindEvent(const std::string& name);

using BuiltinEvent = std::function<HostErr(ActionParamBlock parameters, int32_t dialogStatus)>;
// Built-in events survive resets (they are registered once at load by the host's own code).
bool RegisterBuiltinEvent(const std::string& name, BuiltinEvent run);

// 'EVNT' for an event nobody registered.
HostErr PlayEvent(const char* name, int32_t dialogStatus, ActionParamBlock parameters);

struct PlayRecord {
  std::string name;
  int32_t dialogStatus = 0;
  bool hasBlock = false;
  ParamBlockData block;  // the block's contents when the play began
  HostErr result = kNoErr;
};
const std::vector<PlayRecord>& PlayLog();

// Tooling that watches the events played (the runner), never a plug-in: told as each play
// starts and again once it has ended. Null stops it.
using PlayObserver = std::function<void(const std::string& name, bool done)>;
void SetPlayObserver(PlayObserver observer);

}  // namespace host
