/*
 * Ties the plug-in into the frame: a definition registered during static initialisation names the
 * suite table, the size of the globals block and the hooks. Start-up zeroes that block, fills in
 * the shared panel state and registers menus, timer, notifiers and the compose-inside event, in
 * that order. The dispatcher then routes menu, timer, notifier and action messages to their
 * handlers. Shut-down releases the panel and the stored drop-target bounds.
 */
#include "datamerge/folix2/Folix2Life.h"

#include <cstdlib>
#include <cstring>

#include "datamerge/common/ArtWalk.h"
#include "datamerge/common/PanelPlugin.h"
#include "datamerge/folix2/ChannelAnswers.h"
#include "datamerge/folix2/ComposeCommand.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/Folix2Suites.h"
#include "datamerge/folix2/Folix2Timer.h"
#include "frame/Channels.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"
#include "sdk/suites/PluginSuite.h"

const datamerge::PluginIdentity kFolix2Identity{"FOLIX2", "2.0.0.3", "FOLIX2_INFO_GROUP", "AFOLIX2_TIMER", 12};

DataMergeGlobals* Folix2() { return static_cast<DataMergeGlobals*>(gPluginGlobals); }

HostErr StartupDataMerge(MessageData* message) {
  int32_t options = 0;
  // The results option is added to the options the plug-in already has.
  if (HostErr err = sAIPlugin->GetPluginOptions(message->self, &options); err != kNoErr) return err;
  if (HostErr err = sAIPlugin->SetPluginOptions(message->self, options | kPluginOptionAutoSelectsResults);
      err != kNoErr)
    return err;

  DataMergeGlobals* g = Folix2();
  // Zeroing first leaves the notifier handles, the drop-target list and its count null or 0 until
  // set.
  std::memset(g, 0, sizeof *g);
  datamerge::InitPanelPluginCommon(g->common, kFolix2Identity);
  // Images are linked by default until the options file says otherwise.
  g->place_linkimage = 1;

  // Each step ends start-up at its first error, leaving the later registrations undone.
  if (HostErr err = datamerge::RegisterPluginMenus(message, g->common, kFolix2Identity); err != kNoErr) return err;
  if (HostErr err = datamerge::RegisterPluginTimer(message, g->common, kFolix2Identity); err != kNoErr) return err;
  if (HostErr err = RegisterDataMergeNotifiers(message); err != kNoErr) return err;
  return RegisterComposeInsideEvent(message);
}

HostErr RegisterDataMergeNotifiers(MessageData* message) {
  DataMergeGlobals* g = Folix2();
  NotifierHandle started = nullptr;
  // The start notifier's handle is not kept; OnDataMergeNotify recognises that notice by its type.
  if (HostErr err = sAINotifier->AddNotifier(message->self, kAppStartedNotifierName, kApplicationStartedNotifier,
                                             &started);
      err != kNoErr)
    return err;
  // These two handles are stored because OnDataMergeNotify tells the notices apart by comparing
  // them.
  if (HostErr err = sAINotifier->AddNotifier(message->self, "", BatchFillNotifierType, &g->batch_fill_notifier);
      err != kNoErr)
    return err;
  return sAINotifier->AddNotifier(message->self, "", FieldRequestNotifierType, &g->field_request_notifier);
}

HostErr RegisterComposeInsideEvent(MessageData* message) {
  ActionParamType type = nullptr;
  // Failing to make a parameter type does not stop start-up; the event is then not registered.
  if (sAIActionManager->NewParamType(&type) != kNoErr || type == nullptr) return kNoErr;
  sAIActionManager->RegisterEvent(kComposeInsideEvent, kComposeInsideEventName, 1, 0, nullptr, message->self,
                                  nullptr, type);
  sAIActionManager->DeleteParamType(type);
  return kNoErr;
}

HostErr ShutdownDataMerge(MessageData*) {
  DataMergeGlobals* g = Folix2();
  if (g == nullptr) return kNoErr;
  datamerge::ShutdownPanelPlugin(g->common);
  FreeArtBounds(g->drop_targets, g->drop_target_count);
  return kNoErr;
}

HostErr DataMergeAboutHook(MessageData* message) {
  if (DataMergeGlobals* g = Folix2(); g != nullptr) datamerge::ShowAboutBox(message, g->common);
  return kNoErr;
}

HostErr DispatchDataMergeMessage(const char* caller, const char* selector, MessageData* message) {
  DataMergeGlobals* g = Folix2();
  if (g == nullptr) return kNoErr;
  // Caller and selector are compared with the host's IsEqual; any other pair is answered kNoErr.
  auto is = [message](const char* a, const char* b) { return message->basic->IsEqual(a, b) != 0; };
  if (is(caller, kCallerMenu) && is(selector, kSelectorGo)) return datamerge::OnPluginMenuGo(message, g->common);
  if (is(caller, kCallerMenu) && is(selector, kSelectorUpdate))
    return datamerge::OnPluginMenuUpdate(message, g->common);
  if (is(caller, kCallerTimer) && is(selector, kSelectorGo)) return OnDataMergeTimer(message);
  if (is(caller, kCallerNotifier) && is(selector, kSelectorNotify)) return OnDataMergeNotify(message);
  if (is(caller, kCallerActionManager) && is(selector, kSelectorDoAction)) return OnDoAction(message);
  return kNoErr;
}

namespace {

// The block size given is that of DataMergeGlobals, the type Folix2() casts the globals pointer
// to.
const PluginDefinition kFolix2Definition{
    kFolix2SuiteImportTable,
    kFolix2SuiteImportCount,
    sizeof(DataMergeGlobals),
    PluginHooks{StartupDataMerge, ShutdownDataMerge, DataMergeAboutHook, DefaultReloadHook, DefaultUnloadHook,
                DispatchDataMergeMessage},
};

// The comma expression runs SetPluginDefinition during static initialisation of this file.
const bool kRegistered = (SetPluginDefinition(&kFolix2Definition), true);

}  // namespace
