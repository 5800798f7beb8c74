#include "sdk/suites/UserSuite.h"

#include "host/core/Alerts.h"
#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/core/UnicodeStrings.h"

namespace {

HostErr Show(host::Alert::Kind kind, const char* operation, UnicodeStringRef text) {
  if (HostErr e = host::EnterCall(kAIUserSuite, operation)) return e;
  const std::u16string* s = host::FindUnicodeString(text);
  if (s == nullptr) return kBadParameterErr;
  host::RecordAlert(kind, host::Utf16ToUtf8(*s));
  return kNoErr;
}

HostErr ErrorAlert(UnicodeStringRef text) { return Show(host::Alert::kError, "ErrorAlert", text); }
HostErr MessageAlert(UnicodeStringRef text) { return Show(host::Alert::kMessage, "MessageAlert", text); }

const UserSuite kTable = {ErrorAlert, MessageAlert};
const bool registered = host::RegisterSuite(kAIUserSuite, &kTable);

}  // namespace
