/*
 * Keeps host-owned UTF-16 strings in a map, keyed by counter-issued numbers that are cast to
 * UnicodeStringRef. Reset clears the map but not the counter, so a handle from before a reset is
 * never found again. Disposing an unknown handle gives kBadParameterErr.
 */
#include "host/core/UnicodeStrings.h"

#include <cstdint>
#include <map>

#include "host/core/Reset.h"

namespace host {
namespace {
struct State {
  std::map<uintptr_t, std::u16string> live;
  uintptr_t next = 0x5500001;  // handles are never reused
};
State& S() {
  static State s;
  return s;
}
const bool registered = OnReset([] { S().live.clear(); });
}  // namespace

UnicodeStringRef NewUnicodeString(std::u16string text) {
  uintptr_t h = S().next++;
  S().live.emplace(h, std::move(text));
  return reinterpret_cast<UnicodeStringRef>(h);
}

const std::u16string* FindUnicodeString(UnicodeStringRef string) {
  auto it = S().live.find(reinterpret_cast<uintptr_t>(string));
  return it == S().live.end() ? nullptr : &it->second;
}

HostErr DisposeUnicodeString(UnicodeStringRef string) {
  return S().live.erase(reinterpret_cast<uintptr_t>(string)) ? kNoErr : kBadParameterErr;
}

std::size_t LiveUnicodeStringCount() { return S().live.size(); }

}  // namespace host
