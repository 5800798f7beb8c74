// FOLIX2's hooks in the plug-in frame and the registrations its start-up makes.
#pragma once

#include "sdk/Messages.h"

// Identifier under which RegisterComposeInsideEvent registers the action event; the next line is
// its display name.
inline constexpr char kComposeInsideEvent[] = "FOLIX2_COMPOSE_INSIDECMD";
inline constexpr char kComposeInsideEventName[] = "FOLIX2 Compose Inside Objects Command";
// Name of the application-started notifier; the notice itself is recognised by its type.
inline constexpr char kAppStartedNotifierName[] = "FOLIX2 App Started Notifier";

HostErr StartupDataMerge(MessageData* message);
HostErr ShutdownDataMerge(MessageData* message);
HostErr DataMergeAboutHook(MessageData* message);
HostErr DispatchDataMergeMessage(const char* caller, const char* selector, MessageData* message);

HostErr RegisterDataMergeNotifiers(MessageData* message);
HostErr RegisterComposeInsideEvent(MessageData* message);
