// The plug-in frame that every plug-in is built on: PluginMain acquires the host suites of the
// plug-in's table around each message, routes the life-cycle selectors to the plug-in's hooks
// and everything else to its message hook, and turns a failing result into an alert.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/PluginGlobals.h"
#include "sdk/Basic.h"
#include "sdk/Messages.h"

// One row of a plug-in's suite table. A row without a slot is skipped.
struct SuiteImportEntry {
  const char* name;
  int32_t version;
  const void** slot;
};

// The slot of a suite pointer variable, for a table row.
template <class Suite>
const void** Slot(const Suite** variable) {
  return reinterpret_cast<const void**>(variable);
}

struct PluginHooks {
  HostErr (*StartupHook)(MessageData* message);  // result of "Startup"
  HostErr (*ShutdownHook)(MessageData* message);  // result ignored
  HostErr (*AboutHook)(MessageData* message);     // result ignored
  HostErr (*ReloadHook)(MessageData* message);    // result of "Reload"
  void (*UnloadHook)(MessageData* message);
  HostErr (*MessageHook)(const char* caller, const char* selector, MessageData* message);
};

// What a plug-in gives the frame: its suite table, the size of its globals record and its hooks.
struct PluginDefinition {
  const SuiteImportEntry* SuiteImportTable;
  std::size_t SuiteImportCount;
  std::size_t GlobalsSize;
  PluginHooks Hooks;
};

// Each plug-in registers its definition from a static initialiser of its own library.
void SetPluginDefinition(const PluginDefinition* definition);
const PluginDefinition* GetPluginDefinition();

// The basic suite of the last message; panel callbacks and window procedures use it.
extern const BasicSuite* gBasicSuite;
// AcquireSuites calls not yet matched by ReleaseSuites.
extern int16_t SuiteNestingCount;

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char* caller,
                                                                    const char* selector,
                                                                    void* message);

// Acquire every suite of the table, only at the outermost of nested calls. A row that cannot
// be acquired leaves its pointer null, and the first failing code is the result.
HostErr AcquireSuites(const BasicSuite* basic);
// Release them again at the outermost call; the code of the last release attempted.
HostErr ReleaseSuites(const BasicSuite* basic);

HostErr StartupSelectorHandler(MessageData* message);
HostErr ShutdownSelectorHandler(MessageData* message);
HostErr AboutSelectorHandler(MessageData* message);
HostErr ReloadSelectorHandler(MessageData* message);
HostErr UnloadSelectorHandler(MessageData* message);

// The hooks that most plug-ins use for "Reload" and "Unload".
HostErr DefaultReloadHook(MessageData* message);
void DefaultUnloadHook(MessageData* message);

void ReportUnexpectedError(HostErr code);

// Shows "Error=%x, %s (caller : %s, selector : %s)" for a code that is worth telling the user
// about; silent for 0, 1, 'S!Fd' and 'STOP', and while the user suite is not acquired.
void ReportMessageError(HostErr code, const char* caller, const char* selector);
