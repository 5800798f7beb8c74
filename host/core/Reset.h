#pragma once
// Bringing the whole host back to its start state between tests.
#include <functional>

namespace host {

// Every part of the host that keeps state registers a reset at static initialisation.
// Libraries of loaded plug-ins are closed without a message; tests that want an orderly end
// call ShutdownPlugins() first.
void Reset();
bool OnReset(std::function<void()> reset);

}  // namespace host
