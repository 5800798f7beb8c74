/*
 * Keeps plug-in strings as host-held UTF-16 values behind UnicodeStringRef handles. The From calls
 * convert platform, UTF-8 or UTF-16 input and register a new string, the To calls convert a stored
 * string back into a caller's buffer, and Dispose releases a handle. Every entry point first
 * passes through EnterCall. The outward copies share CopyOut, which either reports the full length
 * or writes the part that the matching Fit function allows, plus a terminator.
 */
#include "sdk/suites/UnicodeStringSuite.h"

#include <cstring>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/core/UnicodeStrings.h"

namespace {

constexpr const char* kSuite = kAIUnicodeStringSuite;

// A negative length means the text ends at the first NUL. A null pointer gives an empty view, and
// only a zero length reaches it, since the callers refuse null with a non-zero length.
std::string_view Bytes(const char* bytes, int32_t length) {
  if (bytes == nullptr) return {};
  return length < 0 ? std::string_view(bytes) : std::string_view(bytes, static_cast<std::size_t>(length));
}

// A null out pointer is refused before NewUnicodeString runs, so no handle is created without a
// holder.
HostErr Make(std::u16string text, UnicodeStringRef* string) {
  if (string == nullptr) return kBadParameterErr;
  *string = host::NewUnicodeString(std::move(text));
  return kNoErr;
}

HostErr FromPlatform(const char* bytes, int32_t length, UnicodeStringRef* string) {
  if (HostErr e = host::EnterCall(kSuite, "FromPlatform")) return e;
  if (bytes == nullptr && length != 0) return kBadParameterErr;
  return Make(host::PlatformToUtf16(Bytes(bytes, length)), string);
}

HostErr FromUtf8(const char* bytes, int32_t length, UnicodeStringRef* string) {
  if (HostErr e = host::EnterCall(kSuite, "FromUtf8")) return e;
  if (bytes == nullptr && length != 0) return kBadParameterErr;
  return Make(host::Utf8ToUtf16(Bytes(bytes, length)), string);
}

HostErr FromUtf16(const uint16_t* units, int32_t length, UnicodeStringRef* string) {
  if (HostErr e = host::EnterCall(kSuite, "FromUtf16")) return e;
  if (units == nullptr && length != 0) return kBadParameterErr;
  std::u16string text;
  if (units != nullptr) {
    std::size_t n = 0;
    // For a negative length the units are counted up to the first 0 unit. A null pointer, which
    // needs length 0, leaves the text empty.
    if (length < 0) {
      while (units[n] != 0) ++n;
    } else {
      n = static_cast<std::size_t>(length);
    }
    text.assign(reinterpret_cast<const char16_t*>(units), n);
  }
  return Make(std::move(text), string);
}

// Copies what fits (fit = the units that go in) and a NUL; a null buffer asks for the length.
template <typename Unit, typename Text>
HostErr CopyOut(const Text& text, std::size_t fit, Unit* buffer, uint32_t max, uint32_t* length) {
  // With no buffer this is a size query: the reported length is the whole converted text, in bytes
  // for platform and UTF-8, not what some buffer would hold.
  if (buffer == nullptr) {
    if (length == nullptr) return kBadParameterErr;
    *length = static_cast<uint32_t>(text.size());
    return kNoErr;
  }
  if (max == 0) return kBadParameterErr;
  // buffer[fit] is written, so fit from the Fit function must leave one place for the terminator.
  // length then reports fit, the units actually copied, not the full size.
  std::memcpy(buffer, text.data(), fit * sizeof(Unit));
  buffer[fit] = 0;
  if (length) *length = static_cast<uint32_t>(fit);
  return kNoErr;
}

HostErr ToPlatform(UnicodeStringRef string, char* buffer, uint32_t max, uint32_t* length) {
  if (HostErr e = host::EnterCall(kSuite, "ToPlatform")) return e;
  const std::u16string* s = host::FindUnicodeString(string);
  if (s == nullptr) return kBadParameterErr;
  std::string bytes = host::Utf16ToPlatform(*s);
  return CopyOut(bytes, host::FitPlatform(bytes, max), buffer, max, length);
}

HostErr ToUtf8(UnicodeStringRef string, char* buffer, uint32_t max, uint32_t* length) {
  if (HostErr e = host::EnterCall(kSuite, "ToUtf8")) return e;
  const std::u16string* s = host::FindUnicodeString(string);
  if (s == nullptr) return kBadParameterErr;
  std::string bytes = host::Utf16ToUtf8(*s);
  return CopyOut(bytes, host::FitUtf8(bytes, max), buffer, max, length);
}

HostErr ToUtf16(UnicodeStringRef string, uint16_t* buffer, uint32_t max, uint32_t* length) {
  if (HostErr e = host::EnterCall(kSuite, "ToUtf16")) return e;
  const std::u16string* s = host::FindUnicodeString(string);
  if (s == nullptr) return kBadParameterErr;
  return CopyOut(*s, host::FitUtf16(*s, max), buffer, max, length);
}

// Counts UTF-16 code units, so a character outside the basic plane counts as 2.
HostErr Length(UnicodeStringRef string, uint32_t* units) {
  if (HostErr e = host::EnterCall(kSuite, "Length")) return e;
  const std::u16string* s = host::FindUnicodeString(string);
  if (s == nullptr || units == nullptr) return kBadParameterErr;
  *units = static_cast<uint32_t>(s->size());
  return kNoErr;
}

HostErr Dispose(UnicodeStringRef string) {
  if (HostErr e = host::EnterCall(kSuite, "Dispose")) return e;
  return host::DisposeUnicodeString(string);
}

const UnicodeStringSuite kTable = {FromPlatform, FromUtf8, FromUtf16, ToPlatform, ToUtf8, ToUtf16, Length, Dispose};
const bool registered = host::RegisterSuite(kAIUnicodeStringSuite, &kTable);

}  // namespace
