#pragma once
// "AI User Suite": alerts shown to the user (the stand-in records them).
#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kUserSuiteVersions[] = {10, 16, 17};

struct UserSuite {
  HostErr (*ErrorAlert)(UnicodeStringRef text);
  HostErr (*MessageAlert)(UnicodeStringRef text);
};
