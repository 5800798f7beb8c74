#pragma once
// A pool of distinct do-nothing operations for the entries of suite tables the host leaves
// unbuilt. Each one only passes its own number to NotImplementedAt, which tells the fault; the
// pool lives in a file of its own, built without optimisation, so its thousands of functions stay
// cheap to compile.
#include <cstddef>
#include <cstdint>

namespace host {

using Operation = void (*)();

inline constexpr std::size_t kStubCount = 4096;

// The k-th operation of the pool (k < kStubCount).
Operation StubOperation(std::size_t k);

// Defined by the registry: records the fault of the k-th operation and returns the host's error.
int32_t NotImplementedAt(std::size_t k);

}  // namespace host
