/*
 * PluginMain is the host's entry point. It records the basic suite and globals block from every
 * message and handles access-caller Unload and Reload without acquiring suites. For any other
 * message, it acquires the table's suites, sends interface Startup, About and Shutdown to their
 * handlers and everything else to the message hook. It then turns exceptions into codes, reports
 * failures and releases the suites. The registered definition, gBasicSuite, gPluginGlobals and
 * SuiteNestingCount are shared by every message. The definition must be set before the first
 * message arrives.
 */
#include "frame/PluginShell.h"

#include <cstdio>
#include <new>

#include "frame/Alerts.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"

const BasicSuite* gBasicSuite = nullptr;
// Incremented on every acquire, so a message that arrives while another is being handled reuses
// the suites already acquired.
int16_t SuiteNestingCount = 0;

namespace {

const PluginDefinition* gDefinition = nullptr;

bool Equal(const BasicSuite* basic, const char* a, const char* b) {
  return basic->IsEqual(a, b) != 0;
}

}  // namespace

void SetPluginDefinition(const PluginDefinition* definition) { gDefinition = definition; }
const PluginDefinition* GetPluginDefinition() { return gDefinition; }

HostErr AcquireSuites(const BasicSuite* basic) {
  HostErr result = kNoErr;
  // Only the outermost call acquires; nested calls leave the slots as they are.
  if (SuiteNestingCount == 0 && gDefinition != nullptr) {
    for (std::size_t i = 0; i < gDefinition->SuiteImportCount; ++i) {
      const SuiteImportEntry& row = gDefinition->SuiteImportTable[i];
      if (row.slot == nullptr) continue;
      const void* suite = nullptr;
      const HostErr err = basic->AcquireSuite(row.name, row.version, &suite);
      // A failed row must not leave what the host (or an earlier message) left in the slot.
      *row.slot = err == kNoErr ? suite : nullptr;
      // Later rows are still attempted; the first failing code is kept.
      if (err != kNoErr && result == kNoErr) result = err;
    }
  }
  // The count rises even after a failure, so the matching ReleaseSuites call must always follow,
  // which PluginMain does.
  ++SuiteNestingCount;
  return result;
}

HostErr ReleaseSuites(const BasicSuite* basic) {
  HostErr result = kNoErr;
  if (SuiteNestingCount == 1 && gDefinition != nullptr) {
    for (std::size_t i = 0; i < gDefinition->SuiteImportCount; ++i) {
      const SuiteImportEntry& row = gDefinition->SuiteImportTable[i];
      if (row.slot == nullptr || *row.slot == nullptr) continue;  // never acquired
      result = basic->ReleaseSuite(row.name, row.version);
      // Releasing stops at the first failure, leaving that slot and the later ones set; the count
      // is lowered anyway.
      if (result != kNoErr) break;
      *row.slot = nullptr;
    }
  }
  --SuiteNestingCount;
  return result;
}

HostErr StartupSelectorHandler(MessageData* message) {
  void* block = nullptr;
  // On failure, the globals stay null and the startup hook is not called.
  const HostErr err = gBasicSuite->AllocateBlock(gDefinition->GlobalsSize, &block);
  gPluginGlobals = err == kNoErr ? block : nullptr;
  message->globals = gPluginGlobals;
  if (err != kNoErr) return err;
  return gDefinition->Hooks.StartupHook(message);
}

HostErr ShutdownSelectorHandler(MessageData* message) {
  // The hook runs before the block is freed, so it can still use the globals.
  gDefinition->Hooks.ShutdownHook(message);
  if (gPluginGlobals != nullptr) gBasicSuite->FreeBlock(gPluginGlobals);
  gPluginGlobals = nullptr;
  message->globals = nullptr;
  return kNoErr;
}

HostErr AboutSelectorHandler(MessageData* message) {
  gDefinition->Hooks.AboutHook(message);
  return kNoErr;
}

HostErr ReloadSelectorHandler(MessageData* message) {
  HostErr result = kNoErr;
  if (message->globals != nullptr) result = gDefinition->Hooks.ReloadHook(message);
  gPluginGlobals = message->globals;
  // A reload starts with no suites held, so any count left over from before is discarded.
  SuiteNestingCount = 0;
  return result;
}

HostErr UnloadSelectorHandler(MessageData* message) {
  if (message->globals != nullptr) gDefinition->Hooks.UnloadHook(message);
  message->globals = gPluginGlobals;  // the host keeps the block across the unload
  return kNoErr;
}

HostErr DefaultReloadHook(MessageData*) { return kNoErr; }
void DefaultUnloadHook(MessageData*) {}

void ReportMessageError(HostErr code, const char* caller, const char* selector) {
  // These codes are never shown to the user.
  if (code == kNoErr || code == 1 || code == kSuiteNotFoundErr || code == kCanceledErr) return;
  if (sAIUser == nullptr) return;
  // The code's bytes from the lowest to the highest.
  const uint32_t u = static_cast<uint32_t>(code);
  // Example: code 0x41424344 gives "DCBA". A zero byte ends the text early.
  const char bytes[5] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                         static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24), '\0'};
  char text[1024];
  std::snprintf(text, sizeof text, "Error=%x, %s (caller : %s, selector : %s)", u, bytes,
                caller, selector);
  ShowErrorAlert(text);
}

void ReportUnexpectedError(HostErr code) {
  if (sAIUser == nullptr) return;
  const uint32_t u = static_cast<uint32_t>(code);
  // In the opposite order from ReportMessageError: 0x41424344 gives "ABCD".
  const char bytes[5] = {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
                         static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF), '\0'};
  char text[1024];
  std::snprintf(text, sizeof text, "Unexpected internal error=%x, %s", u, bytes);
  ShowErrorAlert(text);
}

extern "C" int32_t PluginMain(const char* caller, const char* selector, void* rawMessage) {
  auto* message = static_cast<MessageData*>(rawMessage);
  // These are set before anything else, so callbacks see the current message's suite and globals.
  gBasicSuite = message->basic;
  gPluginGlobals = message->globals;
  if (gDefinition == nullptr) return kBadParameterErr;
  const BasicSuite* basic = gBasicSuite;

  if (Equal(basic, caller, kCallerAccess)) {
    if (Equal(basic, selector, kSelectorUnload)) return UnloadSelectorHandler(message);
    if (Equal(basic, selector, kSelectorReload)) return ReloadSelectorHandler(message);
    return kNoErr;
  }

  // Kept so the count can be restored if the handler throws.
  const int16_t nesting = SuiteNestingCount;
  HostErr result = AcquireSuites(basic);
  bool thrown = false;
  try {
    if (result == kNoErr) {
      if (Equal(basic, caller, kCallerInterface)) {
        if (Equal(basic, selector, kSelectorStartup)) result = StartupSelectorHandler(message);
        else if (Equal(basic, selector, kSelectorAbout)) result = AboutSelectorHandler(message);
        else if (Equal(basic, selector, kSelectorShutdown)) result = ShutdownSelectorHandler(message);
      } else {
        // An interface selector other than the three is answered with kNoErr.
        result = gDefinition->Hooks.MessageHook(caller, selector, message);
      }
    }
  } catch (const std::bad_alloc&) {
    thrown = true;
    result = kOutOfMemoryErr;
  } catch (...) {
    // Nothing may unwind into the host.
    thrown = true;
    result = kFailErr;
  }
  if (thrown) {
    // Acquisitions the unwound code did not match are dropped with this message's own.
    SuiteNestingCount = static_cast<int16_t>(nesting + 1);
    // Nested messages may have replaced gBasicSuite; this message's suite is put back.
    gBasicSuite = basic;
    ReportUnexpectedError(result);
  } else {
    ReportMessageError(result, caller, selector);
  }
  // Called even when acquiring failed, because AcquireSuites raised the count either way.
  ReleaseSuites(basic);
  return result;
}
