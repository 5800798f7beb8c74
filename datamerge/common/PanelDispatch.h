// The message dispatch of the panel companions (FOLIX2Script, FOLIX2Tag): their menu items,
// their timer, and the application-started notice on which they make their panels.
#pragma once

#include "datamerge/common/PanelPlugin.h"
#include "sdk/Messages.h"

namespace datamerge {

struct PanelPluginHooks {
  HostErr (*timer)(MessageData* message);
  HostErr (*createPanel)(PluginRef plugin);
};

// The start-up the companions share: the host selects what the plug-in makes (the option value
// 2 added to the plug-in's options), then the Window and About items, the timer and the
// application-started notice, in this order. The first failing code is returned.
HostErr AddAutoSelectOption(MessageData* message);
HostErr RegisterPanelPlugin(MessageData* message, PanelPluginCommon& common, const PluginIdentity& identity,
                            const char* notifierName);

HostErr RegisterAppStartedNotifier(MessageData* message, const char* notifierName);
// On the application-started notice: keeps the message's basic suite and makes the panel.
HostErr OnAppStartedNotify(MessageData* message, PanelPluginCommon& common, const PanelPluginHooks& hooks);
HostErr DispatchPanelPluginMessage(const char* caller, const char* selector, MessageData* message,
                                   PanelPluginCommon& common, const PanelPluginHooks& hooks);

}  // namespace datamerge
