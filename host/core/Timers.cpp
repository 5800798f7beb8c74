#include "host/core/Timers.h"

#include <cstdint>

#include "host/core/Clock.h"
#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "sdk/Callers.h"

namespace host {
namespace {

struct State {
  std::vector<TimerInfo> timers;
  std::vector<TimerFiring> log;
};

uintptr_t nextTimer = 0x7400001;

State& S() {
  static State s;
  return s;
}

void Fire(uint64_t now) {
  // Index loop over a copy of each entry: a timer message may add timers or tick the clock
  // again (a dialog that lets time pass), which changes the list under us.
  for (std::size_t i = 0; i < S().timers.size(); ++i) {
    TimerInfo t = S().timers[i];
    if (!t.active || now < t.due) continue;
    S().timers[i].due = now + static_cast<uint64_t>(t.period);
    if (!CanReceive(t.plugin)) continue;
    const PluginInfo* p = FindPlugin(t.plugin);
    S().log.push_back({now, p ? p->name : "", t.name});
    TimerMessage m{};
    m.timer = t.handle;
    SendMessage(t.plugin, kCallerTimer, kSelectorGo, &m.d);
  }
}

const bool registered = OnReset([] { S() = State{}; }) && OnTick(Fire);

}  // namespace

HostErr AddTimer(PluginRef plugin, const char* name, int32_t period, TimerHandle* timer) {
  if (timer == nullptr || period < 1 || FindPlugin(plugin) == nullptr) return kBadParameterErr;
  TimerInfo t;
  t.handle = reinterpret_cast<TimerHandle>(nextTimer++);
  t.plugin = plugin;
  t.name = name ? name : "";
  t.period = period;
  t.due = Ticks() + static_cast<uint64_t>(period);
  S().timers.push_back(t);
  *timer = t.handle;
  return kNoErr;
}

TimerInfo* FindTimer(TimerHandle timer) {
  for (auto& t : S().timers)
    if (t.handle == timer) return &t;
  return nullptr;
}

const std::vector<TimerInfo>& Timers() { return S().timers; }

const std::vector<TimerFiring>& TimerLog() { return S().log; }

}  // namespace host
