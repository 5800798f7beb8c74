/*
 * Routes the host's messages for a panel plug-in by caller and selector: menu go and update to the
 * shared menu handlers, timer go to the plug-in's timer hook, and the notifier call to the
 * application-started handler, which keeps the basic suite and makes the panel through the
 * createPanel hook. Any message that matches none returns no error.
 */
#include "datamerge/common/PanelDispatch.h"

#include "frame/Suites.h"
#include "sdk/Callers.h"
#include "sdk/suites/PluginSuite.h"

namespace datamerge {

HostErr AddAutoSelectOption(MessageData* message) {
  int32_t options = 0;
  // The current options are read first so that the auto-select flag is added to them rather than
  // put in their place.
  if (HostErr err = sAIPlugin->GetPluginOptions(message->self, &options); err != kNoErr) return err;
  return sAIPlugin->SetPluginOptions(message->self, options | kPluginOptionAutoSelectsResults);
}

HostErr RegisterPanelPlugin(MessageData* message, PanelPluginCommon& common, const PluginIdentity& identity,
                            const char* notifierName) {
  if (HostErr err = RegisterPluginMenus(message, common, identity); err != kNoErr) return err;
  if (HostErr err = RegisterPluginTimer(message, common, identity); err != kNoErr) return err;
  return RegisterAppStartedNotifier(message, notifierName);
}

HostErr RegisterAppStartedNotifier(MessageData* message, const char* notifierName) {
  NotifierHandle notifier = nullptr;
  return sAINotifier->AddNotifier(message->self, notifierName, kApplicationStartedNotifier, &notifier);
}

HostErr OnAppStartedNotify(MessageData* message, PanelPluginCommon& common, const PanelPluginHooks& hooks) {
  const auto* notice = reinterpret_cast<NotifierMessage*>(message);
  // Only the application-started notice makes the panel; any other notifier type is passed over
  // and still gets no error.
  if (notice->type != nullptr && message->basic->IsEqual(notice->type, kApplicationStartedNotifier)) {
    common.basic = message->basic;
    hooks.createPanel(message->self);
  }
  return kNoErr;
}

HostErr DispatchPanelPluginMessage(const char* caller, const char* selector, MessageData* message,
                                   PanelPluginCommon& common, const PanelPluginHooks& hooks) {
  // Names are compared through the host's IsEqual, not as pointers.
  auto is = [message](const char* a, const char* b) { return message->basic->IsEqual(a, b) != 0; };
  if (is(caller, kCallerMenu) && is(selector, kSelectorGo)) return OnPluginMenuGo(message, common);
  if (is(caller, kCallerMenu) && is(selector, kSelectorUpdate)) return OnPluginMenuUpdate(message, common);
  if (is(caller, kCallerTimer) && is(selector, kSelectorGo)) return hooks.timer(message);
  if (is(caller, kCallerNotifier) && is(selector, kSelectorNotify)) return OnAppStartedNotify(message, common, hooks);
  return kNoErr;
}

}  // namespace datamerge
