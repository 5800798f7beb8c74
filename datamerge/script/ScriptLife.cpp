// FOLIX2Script's life: start-up, shut-down and the dispatch of its messages.
#include "datamerge/common/CompanionSuites.h"
#include "datamerge/common/PanelDispatch.h"
#include "datamerge/script/ScriptGlobals.h"
#include "datamerge/script/ScriptOptionDialogs.h"
#include "datamerge/script/ScriptPanel.h"
#include "datamerge/script/SelectionSync.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"

// The same identity goes to both InitPanelPluginCommon and RegisterPanelPlugin, so the two see the
// same values.
const datamerge::PluginIdentity kScriptIdentity{"FOLIX2Script", "2.0.0.1", "FOLIX_INFO_GROUP", "AFOLIX4_TIMER", 30};

// The cast relies on kScriptDefinition giving sizeof(ScriptPluginGlobals) as the size of the block
// the frame keeps.
ScriptPluginGlobals* ScriptPlugin() { return static_cast<ScriptPluginGlobals*>(gPluginGlobals); }

namespace {

constexpr char kScriptAppStartedNotifierName[] = "FOLIX2Script App Started Notifier";
// The shared dispatcher calls SelectionScriptSync and CreateScriptPanel through these hooks.
constexpr datamerge::PanelPluginHooks kScriptHooks{SelectionScriptSync, CreateScriptPanel};

// The auto-select option is added first; if that fails, the globals are left untouched and nothing
// is registered. Otherwise the block is reset before its common part is set up and the options
// file is read into it, and registration comes last.
HostErr StartupScriptPlugin(MessageData* message) {
  if (HostErr err = datamerge::AddAutoSelectOption(message); err != kNoErr) return err;
  ScriptPluginGlobals* g = ScriptPlugin();
  *g = ScriptPluginGlobals{};
  datamerge::InitPanelPluginCommon(g->common, kScriptIdentity);
  ReadScriptOptions();
  return datamerge::RegisterPanelPlugin(message, g->common, kScriptIdentity, kScriptAppStartedNotifierName);
}

HostErr ShutdownScriptPlugin(MessageData*) {
  if (ScriptPluginGlobals* g = ScriptPlugin(); g != nullptr) datamerge::ShutdownPanelPlugin(g->common);
  return kNoErr;
}

HostErr ScriptAboutHook(MessageData* message) {
  if (ScriptPluginGlobals* g = ScriptPlugin(); g != nullptr) datamerge::ShowAboutBox(message, g->common);
  return kNoErr;
}

HostErr DispatchScriptMessage(const char* caller, const char* selector, MessageData* message) {
  ScriptPluginGlobals* g = ScriptPlugin();
  if (g == nullptr) return kNoErr;
  // The caller and selector pairs are told apart by the shared dispatcher, not here.
  return datamerge::DispatchPanelPluginMessage(caller, selector, message, g->common, kScriptHooks);
}

const PluginDefinition kScriptDefinition{
    datamerge::kCompanionSuiteImportTable,
    datamerge::kCompanionSuiteImportCount,
    sizeof(ScriptPluginGlobals),
    PluginHooks{StartupScriptPlugin, ShutdownScriptPlugin, ScriptAboutHook, DefaultReloadHook, DefaultUnloadHook,
                DispatchScriptMessage},
};

// The comma expression runs SetPluginDefinition while this constant is initialized, at load time.
const bool kRegistered = (SetPluginDefinition(&kScriptDefinition), true);

}  // namespace
