#pragma once
// "AI Timer Suite": periodic "AI Timer"/"AI Go" messages, counted in host ticks of 1/60 s.
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kTimerSuiteVersions[] = {4, 5};

struct TimerSuite {
  // A timer first due period ticks from now, then every period ticks; timers due on the same
  // tick fire in the order they were added. 'PARM' for an unknown plug-in or a period below 1.
  HostErr (*AddTimer)(PluginRef plugin, const char* name, int32_t period, TimerHandle* timer);
  HostErr (*GetTimerName)(TimerHandle timer, const char** name);
  HostErr (*GetTimerActive)(TimerHandle timer, bool* active);
  HostErr (*SetTimerActive)(TimerHandle timer, bool active);
  HostErr (*GetTimerPeriod)(TimerHandle timer, int32_t* period);
  // The next firing is period ticks from now.
  HostErr (*SetTimerPeriod)(TimerHandle timer, int32_t period);
};
