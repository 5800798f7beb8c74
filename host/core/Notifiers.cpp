/*
 * Keeps, for each notification type, the plug-ins registered on it and broadcasts synchronously.
 * AddNotifier appends a record with a fresh handle. Notify copies the matching records, tells the
 * observer before and after, and sends each receiver a notifier message through SendMessage. A
 * host reset empties the list but not the handle counter, so a handle from before a reset never
 * matches a later notifier.
 */
#include "host/core/Notifiers.h"

#include <cstdint>
#include <utility>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "sdk/Callers.h"

namespace host {
namespace {
struct State {
  std::vector<NotifierInfo> notifiers;
  uintptr_t next = 0x6E00001;
};
State& S() {
  static State s;
  return s;
}
const bool registered = OnReset([] { S().notifiers.clear(); });
NotifyObserver& Observer() {
  static NotifyObserver observer;
  return observer;
}
}  // namespace

HostErr AddNotifier(PluginRef plugin, const char* name, const char* type, NotifierHandle* notifier) {
  // The name may be null and is stored as "". The type must be non-empty and the plug-in known.
  if (notifier == nullptr || type == nullptr || *type == '\0' || FindPlugin(plugin) == nullptr)
    return kBadParameterErr;
  auto handle = reinterpret_cast<NotifierHandle>(S().next++);
  S().notifiers.push_back({handle, plugin, name ? name : "", type});
  *notifier = handle;
  return kNoErr;
}

HostErr Notify(const char* type, void* data) {
  if (type == nullptr) return kBadParameterErr;
  // The receivers are fixed when the notification starts; a notifier added meanwhile hears
  // only later notifications.
  std::vector<NotifierInfo> receivers;
  for (const auto& n : S().notifiers)
    if (n.type == type) receivers.push_back(n);
  if (Observer()) Observer()(type, data, false);
  HostErr first = kNoErr;
  for (const auto& n : receivers) {
    // Plug-ins that are neither started nor unloaded are skipped and leave the result as it is.
    if (!CanReceive(n.plugin)) continue;
    NotifierMessage m{};
    m.notifier = n.handle;
    // Points into the copied record, which lives until Notify returns, so the text stays valid
    // even if a receiver adds notifiers and the list grows.
    m.type = n.type.c_str();
    m.notifyData = data;
    HostErr err = SendMessage(n.plugin, kCallerNotifier, kSelectorNotify, &m.d);
    // Only the first error is kept, and later receivers still get the message. For results kNoErr,
    // X, Y the call returns X.
    if (first == kNoErr) first = err;
  }
  if (Observer()) Observer()(type, data, true);
  return first;
}

void SetNotifyObserver(NotifyObserver observer) { Observer() = std::move(observer); }

const std::vector<NotifierInfo>& Notifiers() { return S().notifiers; }

}  // namespace host
