#pragma once
// Notifiers: synchronous broadcast to every plug-in registered on a type.
#include <functional>
#include <string>
#include <vector>

#include "sdk/Types.h"

namespace host {

HostErr AddNotifier(PluginRef plugin, const char* name, const char* type, NotifierHandle* notifier);
HostErr Notify(const char* type, void* data);

struct NotifierInfo {
  NotifierHandle handle;
  PluginRef plugin;
  std::string name;
  std::string type;
};
// Registration order.
const std::vector<NotifierInfo>& Notifiers();

// Tooling that watches the notifications go by (the runner), never a plug-in: told as each one
// starts and again once every receiver has had it, with the data the receivers saw. Null stops it.
using NotifyObserver = std::function<void(const char* type, void* data, bool done)>;
void SetNotifyObserver(NotifyObserver observer);

}  // namespace host
