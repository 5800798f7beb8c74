#pragma once
// Plug-in timers, fired from the host's clock (host/core/Clock.h): Tick(n) sends "AI Timer"/
// "AI Go" for every timer that is due, tick by tick, in the order the timers were added.
#include <string>
#include <vector>

#include "sdk/Types.h"

namespace host {

struct TimerInfo {
  TimerHandle handle = nullptr;
  PluginRef plugin = nullptr;
  std::string name;
  int32_t period = 0;
  bool active = true;
  uint64_t due = 0;  // the tick it fires next
};

HostErr AddTimer(PluginRef plugin, const char* name, int32_t period, TimerHandle* timer);
TimerInfo* FindTimer(TimerHandle timer);
const std::vector<TimerInfo>& Timers();

struct TimerFiring {
  uint64_t tick;
  std::string plugin;
  std::string timer;
};
// Every timer message sent, in order.
const std::vector<TimerFiring>& TimerLog();

}  // namespace host
