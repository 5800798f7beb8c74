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

// TODO: drive the Windows layer's clock from here once it offers one, so that host ticks,
// window timers and Sleep share a single time line.
uint64_t Ticks() { return Now(); }

void Tick(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    ++Now();
    for (auto& listener : Listeners()) listener(Now());
  }
}

bool OnTick(std::function<void(uint64_t)> listener) {
  Listeners().push_back(std::move(listener));
  return true;
}

}  // namespace host
