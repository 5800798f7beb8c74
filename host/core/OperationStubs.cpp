#include "host/core/OperationStubs.h"

#include <array>
#include <utility>

namespace host {
namespace {

template <std::size_t K>
int32_t NotImplemented() {
  return NotImplementedAt(K);
}
// Called through the suite's own pointer types: what the stub returns is the host's error code,
// and the arguments it ignores are the caller's to clean up.
template <std::size_t... K>
std::array<Operation, kStubCount> MakeStubs(std::index_sequence<K...>) {
  return {reinterpret_cast<Operation>(&NotImplemented<K>)...};
}

}  // namespace

Operation StubOperation(std::size_t k) {
  // Suites register from static initialisers of other files: made on first use.
  static const std::array<Operation, kStubCount> stubs = MakeStubs(std::make_index_sequence<kStubCount>());
  return stubs[k];
}

}  // namespace host
