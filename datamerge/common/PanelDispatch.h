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

HostErr RegisterAppStartedNotifier(MessageData* message, const char* notifierName);
// On the application-started notice: keeps the message's basic suite and makes the panel.
HostErr OnAppStartedNotify(MessageData* message, PanelPluginCommon& common, const PanelPluginHooks& hooks);
HostErr DispatchPanelPluginMessage(const char* caller, const char* selector, MessageData* message,
                                   PanelPluginCommon& common, const PanelPluginHooks& hooks);

}  // namespace datamerge
