/*
 * Exposes host timers to plug-ins through a registered function table. Each entry records the call
 * with EnterCall, looks the handle up with FindTimer, and then reads or changes that TimerInfo in
 * place. A timer's next firing time is held in due, in host Ticks. Turning a timer on from off, or
 * setting its period, restarts the countdown from now.
 */
#include "sdk/suites/TimerSuite.h"

#include "host/core/Clock.h"
#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/core/Timers.h"

namespace {

// Returns from the enclosing function with EnterCall's error whenever it reports one.
#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAITimerSuite, op)) return e_

HostErr AddTimer(PluginRef plugin, const char* name, int32_t period, TimerHandle* timer) {
  ENTER("AddTimer");
  return host::AddTimer(plugin, name, period, timer);
}

HostErr GetTimerName(TimerHandle timer, const char** name) {
  ENTER("GetTimerName");
  const host::TimerInfo* t = host::FindTimer(timer);
  if (t == nullptr || name == nullptr) return kBadParameterErr;
  *name = t->name.c_str();
  return kNoErr;
}

HostErr GetTimerActive(TimerHandle timer, bool* active) {
  ENTER("GetTimerActive");
  const host::TimerInfo* t = host::FindTimer(timer);
  if (t == nullptr || active == nullptr) return kBadParameterErr;
  *active = t->active;
  return kNoErr;
}

HostErr SetTimerActive(TimerHandle timer, bool active) {
  ENTER("SetTimerActive");
  host::TimerInfo* t = host::FindTimer(timer);
  if (t == nullptr) return kBadParameterErr;
  // Only an off-to-on change reschedules: with period 30 at tick 1000, due becomes 1030.
  // Activating an already active timer keeps its due time.
  if (active && !t->active) t->due = host::Ticks() + static_cast<uint64_t>(t->period);
  t->active = active;
  return kNoErr;
}

HostErr GetTimerPeriod(TimerHandle timer, int32_t* period) {
  ENTER("GetTimerPeriod");
  const host::TimerInfo* t = host::FindTimer(timer);
  if (t == nullptr || period == nullptr) return kBadParameterErr;
  *period = t->period;
  return kNoErr;
}

HostErr SetTimerPeriod(TimerHandle timer, int32_t period) {
  ENTER("SetTimerPeriod");
  host::TimerInfo* t = host::FindTimer(timer);
  // Periods below 1 are refused, which also keeps the unsigned cast of period from wrapping a
  // negative value into a far-off due time.
  if (t == nullptr || period < 1) return kBadParameterErr;
  t->period = period;
  t->due = host::Ticks() + static_cast<uint64_t>(period);
  return kNoErr;
}

const TimerSuite kTable = {AddTimer, GetTimerName, GetTimerActive, SetTimerActive, GetTimerPeriod, SetTimerPeriod};
const bool registered = host::RegisterSuite(kAITimerSuite, &kTable);

}  // namespace
