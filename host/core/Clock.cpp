#include "host/core/Clock.h"

#include <vector>

#include "host/core/Reset.h"

#ifdef FOLIX_HOST_WINSHIM
#include "win/testing/WindowScript.h"
#endif

namespace host {
namespace {
uint64_t& Now() {
  static uint64_t now = 0;
  return now;
}
std::vector<std::function<void(uint64_t)>>& Listeners() {
  static std::vector<std::function<void(uint64_t)>> listeners;
  return listeners;
}
const bool registered = OnReset([] { Now() = 0; });
#ifdef FOLIX_HOST_WINSHIM
// A dialog's script may let host time pass while the dialog is up.
const bool hooked = (win::WindowScript::SetTickHandler([](int count) { Tick(static_cast<uint64_t>(count)); }), true);
#endif
}  // namespace

// Host ticks also move the Windows layer's clock, so that ticks, Sleep and GetTickCount share
// one time line.
uint64_t Ticks() { return Now(); }

void Tick(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    ++Now();
#ifdef FOLIX_HOST_WINSHIM
    win::WindowScript::AdvanceClock(static_cast<DWORD>(Now() * 1000 / 60 - (Now() - 1) * 1000 / 60));
#endif
    for (auto& listener : Listeners()) listener(Now());
  }
}

bool OnTick(std::function<void(uint64_t)> listener) {
  Listeners().push_back(std::move(listener));
  return true;
}

}  // namespace host
