// Alerts through the host's user suite; the texts are in the platform's character encoding.
// Nothing is shown while the user or Unicode string suite is not acquired.
#pragma once

#include "sdk/Errors.h"

HostErr ShowErrorAlert(const char* platformText);
HostErr ShowMessageAlert(const char* platformText);
