/*
 * Implements the file path suite. Each FilePathRef names a host-held UTF-16 string that
 * host::FindFilePath resolves: New makes an empty one, the setters replace its text from platform
 * bytes or NUL-terminated UTF-16, and the getters copy it out with its terminator. Each call
 * checks host::EnterCall first.
 */
#include "sdk/suites/FilePathSuite.h"

#include <cstring>
#include <map>

#include "host/core/Failures.h"
#include "host/core/FilePaths.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"

namespace {

constexpr const char* kSuite = kAIFilePathSuite;

HostErr New(FilePathRef* path) {
  if (HostErr e = host::EnterCall(kSuite, "New")) return e;
  if (path == nullptr) return kBadParameterErr;
  *path = host::NewFilePath({});
  return kNoErr;
}

HostErr Dispose(FilePathRef path) {
  if (HostErr e = host::EnterCall(kSuite, "Dispose")) return e;
  return host::DisposeFilePath(path);
}

HostErr SetFromPlatform(FilePathRef path, const char* text) {
  if (HostErr e = host::EnterCall(kSuite, "SetFromPlatform")) return e;
  std::u16string* p = host::FindFilePath(path);
  if (p == nullptr || text == nullptr) return kBadParameterErr;
  *p = host::PlatformToUtf16(text);
  return kNoErr;
}

HostErr SetFromUtf16(FilePathRef path, const uint16_t* text) {
  if (HostErr e = host::EnterCall(kSuite, "SetFromUtf16")) return e;
  std::u16string* p = host::FindFilePath(path);
  if (p == nullptr || text == nullptr) return kBadParameterErr;
  // Reads up to the first zero unit.
  p->assign(reinterpret_cast<const char16_t*>(text));
  return kNoErr;
}

HostErr GetAsPlatform(FilePathRef path, char* buffer, uint32_t max) {
  if (HostErr e = host::EnterCall(kSuite, "GetAsPlatform")) return e;
  std::u16string* p = host::FindFilePath(path);
  if (p == nullptr || buffer == nullptr || max == 0) return kBadParameterErr;
  std::string bytes = host::Utf16ToPlatform(*p);
  // A cut path names another file: refuse instead.
  if (bytes.size() + 1 > max) {
    buffer[0] = '\0';
    return kBadParameterErr;
  }
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return kNoErr;
}

HostErr GetAsUtf16(FilePathRef path, uint16_t* buffer, uint32_t max) {
  if (HostErr e = host::EnterCall(kSuite, "GetAsUtf16")) return e;
  std::u16string* p = host::FindFilePath(path);
  if (p == nullptr || buffer == nullptr || max == 0) return kBadParameterErr;
  // max counts UTF-16 units, not bytes.
  if (p->size() + 1 > max) {
    buffer[0] = 0;
    return kBadParameterErr;
  }
  // Copies the terminator as well, converting the unit count to bytes.
  std::memcpy(buffer, p->c_str(), (p->size() + 1) * sizeof(char16_t));
  return kNoErr;
}

const FilePathSuite kTable = {New, Dispose, SetFromPlatform, SetFromUtf16, GetAsPlatform, GetAsUtf16};
const bool registered = host::RegisterSuite(kAIFilePathSuite, &kTable);

}  // namespace
