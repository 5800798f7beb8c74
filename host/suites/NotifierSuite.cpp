/*
 * Notifier suite: both calls run the EnterCall check and then forward unchanged to
 * host::AddNotifier and host::Notify, which do all validation and work.
 */
#include "sdk/suites/NotifierSuite.h"

#include "host/core/Failures.h"
#include "host/core/Notifiers.h"
#include "host/core/Registry.h"

namespace {

HostErr AddNotifier(PluginRef self, const char* name, const char* type, NotifierHandle* notifier) {
  if (HostErr e = host::EnterCall(kAINotifierSuite, "AddNotifier")) return e;
  return host::AddNotifier(self, name, type, notifier);
}

HostErr Notify(const char* type, void* data) {
  if (HostErr e = host::EnterCall(kAINotifierSuite, "Notify")) return e;
  return host::Notify(type, data);
}

const NotifierSuite kTable = {AddNotifier, Notify};
const bool registered = host::RegisterSuite(kAINotifierSuite, &kTable);

}  // namespace
