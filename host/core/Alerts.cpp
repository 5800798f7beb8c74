/*
 * Keeps every recorded alert in one process-wide list, in recording order; ClearAlerts or the
 * registered reset hook empties it.
 */
#include "host/core/Alerts.h"

#include "host/core/Reset.h"

namespace host {
namespace {
std::vector<Alert>& State() {
  static std::vector<Alert> alerts;
  return alerts;
}
const bool registered = OnReset([] { State().clear(); });
}  // namespace

void RecordAlert(Alert::Kind kind, std::string textUtf8) { State().push_back({kind, std::move(textUtf8)}); }
const std::vector<Alert>& Alerts() { return State(); }
void ClearAlerts() { State().clear(); }

}  // namespace host
