#pragma once
// "AI Notifier Suite": named broadcast channels between plug-ins (and from the host).
#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kNotifierSuiteVersions[] = {3, 4};

struct NotifierSuite {
  // Registers the plug-in for notifications of type. The name may be empty; notifiers are never
  // removed. 'PARM' for an unknown plug-in or an empty type.
  HostErr (*AddNotifier)(PluginRef self, const char* name, const char* type, NotifierHandle* notifier);
  // Synchronous: every notifier on type, in registration order, gets an "AI Notifier"/"AI Notify"
  // message carrying data before this returns (the sender too, when it listens on type).
  // 0 when nobody listens; 'NEST' when calls are nested too deep; otherwise the first non-zero
  // answer of a receiver (every receiver is still called).
  HostErr (*Notify)(const char* type, void* data);
};
