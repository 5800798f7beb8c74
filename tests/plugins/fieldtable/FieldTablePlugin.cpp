// Answers "fxel" of record "fxcr" with "fxvl" from FieldTable.h, as FOLIX2 does: names and
// values percent-coded, an empty value past the last record, no key for an unknown column.
#include <win/Resources.h>

#include <cstring>
#include <string>
#include <vector>

#include "FieldTable.h"
#include "frame/Channels.h"
#include "frame/PercentCoding.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"
#include "sdk/FourCC.h"

namespace {

// The notifier suite is used to register and the action manager to read and write the request's
// block.
const SuiteImportEntry kSuites[] = {
    {kAINotifierSuite, 4, Slot(&sAINotifier)},
    {kAIActionManagerSuite, 5, Slot(&sAIActionManager)},
};

// Registers for field requests under the name FieldTable. The handle is not kept.
HostErr Startup(MessageData* message) {
  NotifierHandle handle = nullptr;
  return sAINotifier->AddNotifier(message->self, "FieldTable", FieldRequestNotifierType, &handle);
}

HostErr Nothing(MessageData*) { return kNoErr; }

// Gives no answer if the record or the name can't be read. The name buffer gets one byte more than
// the reported length for the terminator. Only an exact title match answers. Record 2 with "price"
// answers the encoded "¥2,000", record 3 answers an encoded empty value, and an unknown name sets
// no fxvl at all.
void Answer(ActionParamBlock block) {
  int32_t record = 0;
  uint32_t length = 0;
  if (sAIActionManager->GetInteger(block, FourCC("fxcr"), &record) != kNoErr) return;
  if (sAIActionManager->GetStringLength(block, FourCC("fxel"), &length) != kNoErr) return;
  std::vector<char> coded(length + 1, '\0');
  sAIActionManager->GetString(block, FourCC("fxel"), coded.data(), length + 1);
  const std::string name = PercentDecodeText(coded.data());
  for (const FieldTableColumn& column : kFieldTable) {
    if (name != column.title) continue;
    const char* value = record >= 1 && record <= kFieldTableRecords ? column.values[record - 1] : "";
    sAIActionManager->SetString(block, FourCC("fxvl"), PercentEncodeText(value).c_str());
    return;
  }
}

// Only notifications of the field request type that carry data reach Answer. Everything else
// returns kNoErr.
HostErr OnMessage(const char* caller, const char* selector, MessageData* message) {
  const BasicSuite* basic = message->basic;
  if (!basic->IsEqual(caller, kCallerNotifier) || !basic->IsEqual(selector, kSelectorNotify)) return kNoErr;
  auto* notification = reinterpret_cast<NotifierMessage*>(message);
  if (notification->notifyData != nullptr && basic->IsEqual(notification->type, FieldRequestNotifierType))
    Answer(static_cast<ActionParamBlock>(notification->notifyData));
  return kNoErr;
}

const PluginDefinition kDefinition = {
    kSuites, sizeof kSuites / sizeof kSuites[0], 8,
    {Startup, Nothing, Nothing, DefaultReloadHook, DefaultUnloadHook, OnMessage},
};

// The comma operator makes registration run during static initialization, before the host calls
// in.
const bool kRegistered = (SetPluginDefinition(&kDefinition), true);

const win::ResourceRegistration kResources{win::ModuleResources{
    win::PiPL{"SPEA", 2, std::string("PluginMain"), std::string("FieldTable")}, {}, {}, {}, {}}};

}  // namespace
