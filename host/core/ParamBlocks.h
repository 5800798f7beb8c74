#pragma once
// Parameter blocks: ordered maps from four-character keys to typed values, kept as bytes so
// that tests can read exactly what a plug-in put there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/suites/ActionManagerSuite.h"

namespace host {

struct ParamEntry {
  ActionKey key = 0;
  ActionValueType type = kActionTypeInteger;
  // integer: 4 bytes, real: 8 bytes, boolean: 1 byte (native order); string: the platform
  // bytes without NUL; Unicode string: the UTF-16 units.
  std::vector<uint8_t> bytes;

  int32_t Integer() const;
  double Real() const;
  bool Boolean() const;
  std::string String() const;       // platform bytes (Unicode entries converted)
  std::u16string Unicode() const;   // UTF-16 (platform entries converted)
};

struct ParamBlockData {
  uint64_t serial = 0;  // creation order, from 1
  std::vector<ParamEntry> entries;

  const ParamEntry* Find(ActionKey key) const;
  // Replaces the value of key in place, or appends it.
  ParamEntry& Put(ActionKey key, ActionValueType type, std::vector<uint8_t> bytes);
  std::vector<ActionKey> Keys() const;
};

ActionParamBlock NewParamBlock();
ParamBlockData* FindParamBlock(ActionParamBlock block);
HostErr DeleteParamBlock(ActionParamBlock block);
std::size_t LiveParamBlockCount();
// The final contents of every block deleted so far, in deletion order.
const std::vector<ParamBlockData>& DeletedParamBlocks();

// "abcd" for a key (bytes other than printable ASCII as \xNN).
std::string KeyName(ActionKey key);

}  // namespace host
