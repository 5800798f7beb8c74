#pragma once
// Alerts the plug-ins show through the user suite; recorded, never waited on.
#include <string>
#include <vector>

namespace host {

struct Alert {
  enum Kind { kError, kMessage };
  Kind kind;
  std::string text;  // UTF-8
};

void RecordAlert(Alert::Kind kind, std::string textUtf8);
const std::vector<Alert>& Alerts();
void ClearAlerts();

}  // namespace host
