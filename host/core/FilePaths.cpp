/*
 * Maps numeric handles to UTF-16 path texts. A reset empties the map but does not rewind the
 * counter, so a handle from before a reset finds nothing afterwards and disposing it fails.
 */
#include "host/core/FilePaths.h"

#include <cstdint>
#include <map>

#include "host/core/Reset.h"

namespace host {
namespace {
struct State {
  std::map<uintptr_t, std::u16string> live;
  uintptr_t next = 0xF900001;
};
State& S() {
  static State s;
  return s;
}
const bool registered = OnReset([] { S().live.clear(); });
}  // namespace

FilePathRef NewFilePath(std::u16string text) {
  uintptr_t h = S().next++;
  S().live.emplace(h, std::move(text));
  return reinterpret_cast<FilePathRef>(h);
}

std::u16string* FindFilePath(FilePathRef path) {
  auto it = S().live.find(reinterpret_cast<uintptr_t>(path));
  return it == S().live.end() ? nullptr : &it->second;
}

HostErr DisposeFilePath(FilePathRef path) {
  return S().live.erase(reinterpret_cast<uintptr_t>(path)) ? kNoErr : kBadParameterErr;
}

std::size_t LiveFilePathCount() { return S().live.size(); }

}  // namespace host
