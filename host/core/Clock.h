#pragma once
// The host's virtual clock, in ticks of 1/60 s. Nothing reads the real clock.
#include <cstdint>
#include <functional>

namespace host {

uint64_t Ticks();
// Advances the clock one tick at a time, calling every tick listener after each step
// (timers hang themselves here).
void Tick(uint64_t count);
bool OnTick(std::function<void(uint64_t now)> listener);

}  // namespace host
