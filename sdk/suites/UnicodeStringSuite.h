#pragma once
// "AI Unicode String Suite": host-owned UTF-16 strings, converted to and from the system code
// page ("platform" bytes), UTF-8 and UTF-16.
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kUnicodeStringSuiteVersions[] = {7, 8};

struct UnicodeStringSuite {
  // length in bytes (or UTF-16 units); -1 reads up to the NUL. Invalid input becomes U+FFFD.
  HostErr (*FromPlatform)(const char* bytes, int32_t length, UnicodeStringRef* string);
  HostErr (*FromUtf8)(const char* bytes, int32_t length, UnicodeStringRef* string);
  HostErr (*FromUtf16)(const uint16_t* units, int32_t length, UnicodeStringRef* string);
  // Writes at most max - 1 bytes (units) and a NUL, never splitting a character; *length gets
  // what was written, without the NUL. A null buffer (max 0) asks for the full length.
  // Characters that the code page lacks become "?".
  HostErr (*ToPlatform)(UnicodeStringRef string, char* buffer, uint32_t max, uint32_t* length);
  HostErr (*ToUtf8)(UnicodeStringRef string, char* buffer, uint32_t max, uint32_t* length);
  HostErr (*ToUtf16)(UnicodeStringRef string, uint16_t* buffer, uint32_t max, uint32_t* length);
  // In UTF-16 units.
  HostErr (*Length)(UnicodeStringRef string, uint32_t* units);
  HostErr (*Dispose)(UnicodeStringRef string);
};
