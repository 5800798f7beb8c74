#include "EventMaker.h"

#include <win/Resources.h>

#include "StandinArt.h"
#include "sdk/Callers.h"

namespace standin {

namespace {

const char* gName = nullptr;
const char* gTitle = nullptr;
MakeProc gMake = nullptr;

HostErr Play(ActionParamBlock block, int32_t dialogStatus) {
  const host::StandinSetting setting = host::GetStandinSetting(gName);
  if (setting.behaviour == host::StandinBehaviour::kAbsent) return kUnknownEventErr;
  Record(gName, gName, dialogStatus, block);
  // A play with its dialog on is recorded but cancelled; only silent plays make anything.
  if (dialogStatus != kActionDialogOff) return kCanceledErr;
  std::optional<std::string> data = block ? Text(block, "data") : std::nullopt;
  if (!data || data->empty()) return kBadParameterErr;
  switch (setting.behaviour) {
    case host::StandinBehaviour::kFail: return setting.code;
    case host::StandinBehaviour::kNothing: return kNoErr;
    // kTwo passes two copies to the maker, so the art is drawn twice.
    case host::StandinBehaviour::kTwo: return gMake(block, *data, 2);
    default: return gMake(block, *data, 1);
  }
}

HostErr Startup(MessageData* message) {
  return sAIActionManager->RegisterEvent(gName, gTitle, 1, 0, nullptr, message->self, nullptr, nullptr);
}

HostErr Nothing(MessageData*) { return kNoErr; }

HostErr OnMessage(const char* caller, const char* selector, MessageData* message) {
  const BasicSuite* basic = message->basic;
  if (!basic->IsEqual(caller, kCallerActionManager) || !basic->IsEqual(selector, kSelectorDoAction)) return kNoErr;
  auto* action = reinterpret_cast<DoActionMessage*>(message);
  return Play(action->parameters, action->dialogStatus);
}

const PluginDefinition kDefinition = {
    kSuites, kSuiteCount, 8,
    {Startup, Nothing, Nothing, DefaultReloadHook, DefaultUnloadHook, OnMessage},
};

}  // namespace

// Must run before the host sends any message, since Play and Startup read the globals it sets; a
// later call replaces them.
bool DefineEventMaker(const char* name, const char* title, MakeProc make) {
  gName = name;
  gTitle = title;
  gMake = make;
  SetPluginDefinition(&kDefinition);
  // Lives in this module, so that the resources are found under its load base.
  static const win::ResourceRegistration resources{
      win::ModuleResources{win::PiPL{"SPEA", 2, std::string("PluginMain"), std::string(name)}, {}, {}, {}, {}}};
  return true;
}

}  // namespace standin
