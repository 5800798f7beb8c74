/*
 * Stores parameter blocks in a map keyed by counter-made handles. Deleting a block moves its final
 * contents into a list that tests can read. Entries hold typed values as raw bytes, and the
 * accessors reinterpret those bytes and convert between platform text and UTF-16. A reset empties
 * both collections and the serial count, but keeps the handle counter so old handles stay
 * unmatched.
 */
#include "host/core/ParamBlocks.h"

#include <cstring>
#include <map>

#include "host/core/Reset.h"
#include "host/core/Text.h"

namespace host {
namespace {

struct State {
  std::map<uintptr_t, ParamBlockData> live;
  std::vector<ParamBlockData> deleted;
  uintptr_t next = 0xB100001;
  uint64_t serial = 0;
};

State& S() {
  static State s;
  return s;
}

const bool registered = OnReset([] {
  uintptr_t next = S().next;
  S() = State{};
  S().next = next;
});

template <typename T>
T Read(const std::vector<uint8_t>& bytes) {
  T v{};
  // A byte count that does not match the type gives a zero value; reading an 8-byte entry as an
  // integer returns 0.
  if (bytes.size() == sizeof(T)) std::memcpy(&v, bytes.data(), sizeof(T));
  return v;
}

}  // namespace

int32_t ParamEntry::Integer() const { return Read<int32_t>(bytes); }
double ParamEntry::Real() const { return Read<double>(bytes); }
// An empty entry reads as false; otherwise only the first byte decides.
bool ParamEntry::Boolean() const { return !bytes.empty() && bytes[0] != 0; }

std::string ParamEntry::String() const {
  // String and Unicode call each other only across types: a Unicode entry converts its own units,
  // so there is no loop.
  if (type == kActionTypeUnicodeString) return Utf16ToPlatform(Unicode());
  return std::string(bytes.begin(), bytes.end());
}

std::u16string ParamEntry::Unicode() const {
  if (type == kActionTypeString) return PlatformToUtf16(String());
  // An odd byte count drops the trailing byte; 5 bytes give 2 units.
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

const ParamEntry* ParamBlockData::Find(ActionKey key) const {
  for (const auto& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

ParamEntry& ParamBlockData::Put(ActionKey key, ActionValueType type, std::vector<uint8_t> bytes) {
  for (auto& e : entries) {
    if (e.key == key) {
      e.type = type;
      e.bytes = std::move(bytes);
      return e;
    }
  }
  entries.push_back({key, type, std::move(bytes)});
  return entries.back();
}

std::vector<ActionKey> ParamBlockData::Keys() const {
  std::vector<ActionKey> keys;
  for (const auto& e : entries) keys.push_back(e.key);
  return keys;
}

ActionParamBlock NewParamBlock() {
  uintptr_t h = S().next++;
  // operator[] creates the empty block that the handle names.
  auto& block = S().live[h];
  // Pre-increment, so the first block gets serial 1.
  block.serial = ++S().serial;
  return reinterpret_cast<ActionParamBlock>(h);
}

ParamBlockData* FindParamBlock(ActionParamBlock block) {
  auto it = S().live.find(reinterpret_cast<uintptr_t>(block));
  return it == S().live.end() ? nullptr : &it->second;
}

HostErr DeleteParamBlock(ActionParamBlock block) {
  auto it = S().live.find(reinterpret_cast<uintptr_t>(block));
  if (it == S().live.end()) return kBadParameterErr;
  // The contents are moved out before erase, because erase ends the map's copy.
  S().deleted.push_back(std::move(it->second));
  S().live.erase(it);
  return kNoErr;
}

std::size_t LiveParamBlockCount() { return S().live.size(); }

const std::vector<ParamBlockData>& DeletedParamBlocks() { return S().deleted; }

std::string KeyName(ActionKey key) {
  std::string name;
  // The most significant byte comes first, so a key built as 'abcd' reads "abcd".
  for (int shift = 24; shift >= 0; shift -= 8) {
    unsigned char c = static_cast<unsigned char>(static_cast<uint32_t>(key) >> shift);
    if (c >= 0x20 && c < 0x7F) {
      name.push_back(static_cast<char>(c));
    } else {
      static const char hex[] = "0123456789abcdef";
      name += "\\x";
      // A byte 0x0A is written as "\x0a".
      name.push_back(hex[c >> 4]);
      name.push_back(hex[c & 15]);
    }
  }
  return name;
}

}  // namespace host
