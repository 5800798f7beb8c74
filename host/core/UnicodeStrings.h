#pragma once
// Host-owned Unicode strings behind UnicodeStringRef handles.
#include <cstddef>
#include <string>

#include "sdk/Types.h"

namespace host {

UnicodeStringRef NewUnicodeString(std::u16string text);
// Null for a handle that is not live.
const std::u16string* FindUnicodeString(UnicodeStringRef string);
HostErr DisposeUnicodeString(UnicodeStringRef string);
std::size_t LiveUnicodeStringCount();

}  // namespace host
