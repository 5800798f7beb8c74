#pragma once
// Notifiers: synchronous broadcast to every plug-in registered on a type.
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

}  // namespace host
