// FOLIX2Tag's life: start-up, shut-down and the dispatch of its messages.
#include <cstring>

#include "datamerge/common/ArtWalk.h"
#include "datamerge/common/CompanionSuites.h"
#include "datamerge/common/PanelDispatch.h"
#include "datamerge/tag/FieldTitleDrop.h"
#include "datamerge/tag/FieldTitlePanel.h"
#include "datamerge/tag/TagGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"

// The trailing fields are the plug-in's name, version, panel group, timer name and a number; they
// are handed to the shared panel-plugin code at start-up, registration and in the About box.
const datamerge::PluginIdentity kTagIdentity{"FOLIX2Tag", "2.0.0.1", "FOLIX_INFO_GROUP", "AFOLIX3_TIMER", 12};

// Casts the frame's globals pointer to this plug-in's block, so it is null whenever gPluginGlobals
// is null.
TagPluginGlobals* TagPlugin() { return static_cast<TagPluginGlobals*>(gPluginGlobals); }

namespace {

constexpr char kTagAppStartedNotifierName[] = "FOLIX2Tag App Started Notifier";
// FieldTitleAssign and CreateFieldTitlePanel are the only tag-specific behaviour; every other
// message goes through the shared panel dispatch.
constexpr datamerge::PanelPluginHooks kTagHooks{FieldTitleAssign, CreateFieldTitlePanel};

HostErr StartupTagPlugin(MessageData* message) {
  if (HostErr err = datamerge::AddAutoSelectOption(message); err != kNoErr) return err;
  TagPluginGlobals* g = TagPlugin();
  // The block is zeroed before the shared init, so PendingCommand starts as kTagNoPendingCommand,
  // frame_bounds as null and frame_count as 0. A failure adding the auto-select option returns
  // before the block is touched.
  std::memset(g, 0, sizeof *g);
  datamerge::InitPanelPluginCommon(g->common, kTagIdentity);
  return datamerge::RegisterPanelPlugin(message, g->common, kTagIdentity, kTagAppStartedNotifierName);
}

HostErr ShutdownTagPlugin(MessageData*) {
  TagPluginGlobals* g = TagPlugin();
  if (g == nullptr) return kNoErr;
  datamerge::ShutdownPanelPlugin(g->common);
  // Runs after the shared panel shutdown and frees the frame bounds the block owns.
  FreeArtBounds(g->frame_bounds, g->frame_count);
  return kNoErr;
}

HostErr TagAboutHook(MessageData* message) {
  if (TagPluginGlobals* g = TagPlugin(); g != nullptr) datamerge::ShowAboutBox(message, g->common);
  return kNoErr;
}

HostErr DispatchTagMessage(const char* caller, const char* selector, MessageData* message) {
  TagPluginGlobals* g = TagPlugin();
  // Without a globals block every message is answered with kNoErr and does nothing.
  if (g == nullptr) return kNoErr;
  return datamerge::DispatchPanelPluginMessage(caller, selector, message, g->common, kTagHooks);
}

const PluginDefinition kTagDefinition{
    datamerge::kCompanionSuiteImportTable,
    datamerge::kCompanionSuiteImportCount,
    sizeof(TagPluginGlobals),
    PluginHooks{StartupTagPlugin, ShutdownTagPlugin, TagAboutHook, DefaultReloadHook, DefaultUnloadHook,
                DispatchTagMessage},
};

// The comma expression calls SetPluginDefinition while this file's statics are initialised, before
// any message can arrive.
const bool kRegistered = (SetPluginDefinition(&kTagDefinition), true);

}  // namespace
