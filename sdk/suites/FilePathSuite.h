#pragma once
// "AI File Path Suite": host-owned file paths. No file is touched.
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kFilePathSuiteVersions[] = {3, 6};

struct FilePathSuite {
  HostErr (*New)(FilePathRef* path);  // an empty path
  HostErr (*Dispose)(FilePathRef path);
  // Bytes in the system code page.
  HostErr (*SetFromPlatform)(FilePathRef path, const char* text);
  HostErr (*SetFromUtf16)(FilePathRef path, const uint16_t* text);
  // A path that does not fit with its NUL is never cut: 'PARM', and the buffer holds "".
  HostErr (*GetAsPlatform)(FilePathRef path, char* buffer, uint32_t max);
  HostErr (*GetAsUtf16)(FilePathRef path, uint16_t* buffer, uint32_t max);
};
