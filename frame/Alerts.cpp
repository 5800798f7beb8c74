/*
 * Converts a platform-encoded text to a host Unicode string and shows it with the alert function
 * chosen by member pointer. It then disposes of the string, whatever the alert returned.
 */
#include "frame/Alerts.h"

#include "frame/Suites.h"

namespace {

HostErr ShowAlert(const char* platformText, HostErr (*const UserSuite::*alert)(UnicodeStringRef)) {
  if (sAIUser == nullptr || sAIUnicodeString == nullptr) return kSuiteNotFoundErr;
  UnicodeStringRef text = nullptr;
  HostErr err = sAIUnicodeString->FromPlatform(platformText, -1, &text);
  if (err != kNoErr) return err;
  err = (sAIUser->*alert)(text);
  sAIUnicodeString->Dispose(text);
  return err;
}

}  // namespace

HostErr ShowErrorAlert(const char* platformText) {
  return ShowAlert(platformText, &UserSuite::ErrorAlert);
}

HostErr ShowMessageAlert(const char* platformText) {
  return ShowAlert(platformText, &UserSuite::MessageAlert);
}
