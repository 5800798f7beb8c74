#include "host/core/Reset.h"

#include <vector>

namespace host {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void Reset() {
  // Last registered first: suites and documents go before the core they stand on.
  auto& resets = Resets();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

bool OnReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

}  // namespace host
