/*
 * Serves the Action Manager suite to plug-ins over the host's parameter-block store. Each entry
 * first passes host::EnterCall, then resolves its handle with host::FindParamBlock, checking
 * output pointers before doing any reading. Values live as raw byte vectors tagged with a value
 * type: setters build the bytes and hand them to Store, while getters go through Lookup, which
 * checks the stored type before the typed accessor reads them. Event registration and play are
 * forwarded to the host's event registry, and the function table is registered during static
 * initialisation.
 */
#include "sdk/suites/ActionManagerSuite.h"

#include <cstring>

#include "host/core/Events.h"
#include "host/core/Failures.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/core/UnicodeStrings.h"

namespace {

constexpr const char* kSuite = kAIActionManagerSuite;

// Copies the object's in-memory bytes, sizeof(T) of them in native order, which is the layout the
// entry's typed readers such as Real and Integer take back.
template <typename T>
std::vector<uint8_t> Bytes(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

// The entry of key, of the wanted type; strings of either kind count as strings.
HostErr Lookup(ActionParamBlock block, ActionKey key, ActionValueType wanted, const host::ParamEntry** entry) {
  // An unknown block and a type mismatch both give kBadParameterErr, while a missing key gives
  // kMissingErr, so callers can tell an absent key from a wrong one.
  const host::ParamBlockData* data = host::FindParamBlock(block);
  if (data == nullptr) return kBadParameterErr;
  const host::ParamEntry* e = data->Find(key);
  if (e == nullptr) return kMissingErr;
  bool isString = e->type == kActionTypeString || e->type == kActionTypeUnicodeString;
  bool wantsString = wanted == kActionTypeString || wanted == kActionTypeUnicodeString;
  if (e->type != wanted && !(isString && wantsString)) return kBadParameterErr;
  *entry = e;
  return kNoErr;
}

HostErr Store(ActionParamBlock block, ActionKey key, ActionValueType type, std::vector<uint8_t> bytes) {
  // The bytes go to Put without any check of the key or of an existing entry under it.
  host::ParamBlockData* data = host::FindParamBlock(block);
  if (data == nullptr) return kBadParameterErr;
  data->Put(key, type, std::move(bytes));
  return kNoErr;
}

HostErr NewParamBlock(ActionParamBlock* block) {
  // EnterCall is checked before the arguments, so a refused call returns its own error even when
  // block is null.
  if (HostErr e = host::EnterCall(kSuite, "NewParamBlock")) return e;
  if (block == nullptr) return kBadParameterErr;
  *block = host::NewParamBlock();
  return kNoErr;
}

HostErr DeleteParamBlock(ActionParamBlock block) {
  if (HostErr e = host::EnterCall(kSuite, "DeleteParamBlock")) return e;
  return host::DeleteParamBlock(block);
}

HostErr GetKeyCount(ActionParamBlock block, uint32_t* count) {
  if (HostErr e = host::EnterCall(kSuite, "GetKeyCount")) return e;
  const host::ParamBlockData* data = host::FindParamBlock(block);
  if (data == nullptr || count == nullptr) return kBadParameterErr;
  *count = static_cast<uint32_t>(data->entries.size());
  return kNoErr;
}

HostErr GetNthKey(ActionParamBlock block, uint32_t index, ActionKey* key) {
  if (HostErr e = host::EnterCall(kSuite, "GetNthKey")) return e;
  const host::ParamBlockData* data = host::FindParamBlock(block);
  // Keys are numbered in the order of the block's entries; index must be below GetKeyCount's
  // result.
  if (data == nullptr || key == nullptr || index >= data->entries.size()) return kBadParameterErr;
  *key = data->entries[index].key;
  return kNoErr;
}

HostErr HasKey(ActionParamBlock block, ActionKey key, bool* has) {
  if (HostErr e = host::EnterCall(kSuite, "HasKey")) return e;
  const host::ParamBlockData* data = host::FindParamBlock(block);
  if (data == nullptr || has == nullptr) return kBadParameterErr;
  *has = data->Find(key) != nullptr;
  return kNoErr;
}

HostErr GetType(ActionParamBlock block, ActionKey key, ActionValueType* type) {
  if (HostErr e = host::EnterCall(kSuite, "GetType")) return e;
  const host::ParamBlockData* data = host::FindParamBlock(block);
  if (data == nullptr || type == nullptr) return kBadParameterErr;
  const host::ParamEntry* entry = data->Find(key);
  if (entry == nullptr) return kMissingErr;
  *type = entry->type;
  return kNoErr;
}

HostErr GetInteger(ActionParamBlock block, ActionKey key, int32_t* value) {
  if (HostErr e = host::EnterCall(kSuite, "GetInteger")) return e;
  const host::ParamEntry* entry = nullptr;
  // The output pointer is checked before Lookup, so a null value gives kBadParameterErr even when
  // the key is missing.
  if (value == nullptr) return kBadParameterErr;
  if (HostErr e = Lookup(block, key, kActionTypeInteger, &entry)) return e;
  *value = entry->Integer();
  return kNoErr;
}

HostErr SetInteger(ActionParamBlock block, ActionKey key, int32_t value) {
  if (HostErr e = host::EnterCall(kSuite, "SetInteger")) return e;
  return Store(block, key, kActionTypeInteger, Bytes(value));
}

HostErr GetReal(ActionParamBlock block, ActionKey key, double* value) {
  if (HostErr e = host::EnterCall(kSuite, "GetReal")) return e;
  const host::ParamEntry* entry = nullptr;
  if (value == nullptr) return kBadParameterErr;
  if (HostErr e = Lookup(block, key, kActionTypeReal, &entry)) return e;
  *value = entry->Real();
  return kNoErr;
}

HostErr SetReal(ActionParamBlock block, ActionKey key, double value) {
  if (HostErr e = host::EnterCall(kSuite, "SetReal")) return e;
  return Store(block, key, kActionTypeReal, Bytes(value));
}

HostErr GetBoolean(ActionParamBlock block, ActionKey key, bool* value) {
  if (HostErr e = host::EnterCall(kSuite, "GetBoolean")) return e;
  const host::ParamEntry* entry = nullptr;
  if (value == nullptr) return kBadParameterErr;
  if (HostErr e = Lookup(block, key, kActionTypeBoolean, &entry)) return e;
  *value = entry->Boolean();
  return kNoErr;
}

HostErr SetBoolean(ActionParamBlock block, ActionKey key, bool value) {
  if (HostErr e = host::EnterCall(kSuite, "SetBoolean")) return e;
  // A boolean is stored as a single byte, 1 for true and 0 for false.
  return Store(block, key, kActionTypeBoolean, {static_cast<uint8_t>(value ? 1 : 0)});
}

HostErr GetString(ActionParamBlock block, ActionKey key, char* buffer, uint32_t max) {
  if (HostErr e = host::EnterCall(kSuite, "GetString")) return e;
  // A max of 0 is refused before any lookup, since there would be no room even for a terminator.
  if (buffer == nullptr || max == 0) return kBadParameterErr;
  const host::ParamEntry* entry = nullptr;
  if (HostErr e = Lookup(block, key, kActionTypeString, &entry)) return e;
  host::CopyPlatformOut(entry->String(), buffer, max);
  return kNoErr;
}

HostErr GetStringLength(ActionParamBlock block, ActionKey key, uint32_t* length) {
  if (HostErr e = host::EnterCall(kSuite, "GetStringLength")) return e;
  if (length == nullptr) return kBadParameterErr;
  const host::ParamEntry* entry = nullptr;
  if (HostErr e = Lookup(block, key, kActionTypeString, &entry)) return e;
  *length = static_cast<uint32_t>(entry->String().size());
  return kNoErr;
}

HostErr SetString(ActionParamBlock block, ActionKey key, const char* value) {
  if (HostErr e = host::EnterCall(kSuite, "SetString")) return e;
  if (value == nullptr) return kBadParameterErr;
  std::size_t n = std::strlen(value);
  // Only the bytes before the first NUL are stored, without a terminator; an empty string becomes
  // an entry of zero bytes.
  return Store(block, key, kActionTypeString, std::vector<uint8_t>(value, value + n));
}

HostErr GetUnicodeString(ActionParamBlock block, ActionKey key, UnicodeStringRef* value) {
  if (HostErr e = host::EnterCall(kSuite, "GetUnicodeString")) return e;
  if (value == nullptr) return kBadParameterErr;
  const host::ParamEntry* entry = nullptr;
  if (HostErr e = Lookup(block, key, kActionTypeUnicodeString, &entry)) return e;
  *value = host::NewUnicodeString(entry->Unicode());
  return kNoErr;
}

HostErr SetUnicodeString(ActionParamBlock block, ActionKey key, UnicodeStringRef value) {
  if (HostErr e = host::EnterCall(kSuite, "SetUnicodeString")) return e;
  const std::u16string* text = host::FindUnicodeString(value);
  if (text == nullptr) return kBadParameterErr;
  // Each UTF-16 code unit takes two bytes in native order, so "abc" is stored as 6 bytes; an
  // unknown reference is refused before anything is stored.
  std::vector<uint8_t> bytes(text->size() * 2);
  std::memcpy(bytes.data(), text->data(), bytes.size());
  return Store(block, key, kActionTypeUnicodeString, std::move(bytes));
}

HostErr NewParamType(ActionParamType* type) {
  if (HostErr e = host::EnterCall(kSuite, "NewParamType")) return e;
  if (type == nullptr) return kBadParameterErr;
  *type = host::NewParamType();
  return kNoErr;
}

HostErr DeleteParamType(ActionParamType type) {
  if (HostErr e = host::EnterCall(kSuite, "DeleteParamType")) return e;
  return host::DeleteParamType(type);
}

HostErr RegisterEvent(const char* name, const char* localizedName, int32_t version, int32_t flags,
                      ActionEventCallback callback, PluginRef plugin, void* userData, ActionParamType) {
  if (HostErr e = host::EnterCall(kSuite, "RegisterEvent")) return e;
  if (name == nullptr) return kBadParameterErr;
  host::EventInfo event;
  event.name = name;
  event.localizedName = localizedName ? localizedName : "";
  event.version = version;
  event.flags = flags;
  event.callback = callback;
  event.plugin = plugin;
  event.userData = userData;
  return host::RegisterEvent(event);
}

HostErr PlayEvent(const char* name, int32_t dialogStatus, ActionParamBlock parameters) {
  if (HostErr e = host::EnterCall(kSuite, "PlayEvent")) return e;
  return host::PlayEvent(name, dialogStatus, parameters);
}

// Aggregate initialisation is positional, so this order must follow the member order of
// ActionManagerSuite.
const ActionManagerSuite kTable = {
    NewParamBlock, DeleteParamBlock, GetKeyCount,     GetNthKey,        HasKey,        GetType,
    GetInteger,    SetInteger,       GetReal,         SetReal,          GetBoolean,    SetBoolean,
    GetString,     GetStringLength,  SetString,       GetUnicodeString, SetUnicodeString,
    NewParamType,  DeleteParamType,  RegisterEvent,   PlayEvent,
};
const bool registered = host::RegisterSuite(kAIActionManagerSuite, &kTable);

}  // namespace
