// The engine's life-cycle hooks and its message hook.
#pragma once

#include "sdk/Messages.h"

// "Startup": start-up values, the preferences file, COM, the compose notifier.
HostErr InitEngineDefaults(MessageData* message);
// "Shutdown": frees the art database's blocks, ends COM, writes the preferences file.
HostErr ShutdownEngine(MessageData* message);
// The engine shows no about box.
HostErr EngineAboutHook(MessageData* message);
// Routes "AI Notifier"/"AI Notify" to the compose request; every other message does nothing.
HostErr OnNotify(const char* caller, const char* selector, MessageData* message);
// Adds the notifier on which compose requests arrive; its handle goes to notifier_handle.
HostErr RegisterComposeNotifier(MessageData* message);
