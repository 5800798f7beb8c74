/*
 * Start-up, shut-down and message hooks of the engine. InitEngineDefaults sets the globals'
 * start-up values, clears the target index and run folders, reads the preferences and starts COM
 * before it registers the compose notifier. ShutdownEngine frees the two art-database blocks,
 * clears the same state, ends COM and writes the preferences. OnNotify hands only notifier
 * messages on to OnComposeRequest.
 */
#include "engine/requests/EngineLifecycle.h"

#include <windows.h>
#include <objbase.h>

#include "engine/requests/ComposeFrames.h"
#include "engine/requests/ComposeRequest.h"
#include "engine/requests/ComposeRun.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/EnginePrefs.h"
#include "frame/Channels.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"

HostErr InitEngineDefaults(MessageData* message) {
  EngineGlobals* g = Engine();
  SetEngineStartupValues(*g);
  ForgetTargetIndex();
  ForgetRunFolders();
  ReadEnginePrefs();
  // Preferences are read before the notifier is registered, so the first compose request already
  // sees them; the notifier's result becomes the hook's result.
  CoInitialize(nullptr);
  return RegisterComposeNotifier(message);
}

HostErr RegisterComposeNotifier(MessageData* message) {
  return sAINotifier->AddNotifier(message->self, "", ComposeRequestNotifierType,
                                  &Engine()->notifier_handle);
}

HostErr OnNotify(const char* caller, const char* selector, MessageData* message) {
  const BasicSuite* basic = message->basic;
  // Both caller and selector must match before the message is read as a NotifierMessage.
  if (basic->IsEqual(caller, kCallerNotifier) && basic->IsEqual(selector, kSelectorNotify))
    return OnComposeRequest(reinterpret_cast<NotifierMessage*>(message));
  return kNoErr;
}

HostErr ShutdownEngine(MessageData*) {
  EngineGlobals* g = Engine();
  if (g == nullptr) return kNoErr;  // start-up had no block: nothing was begun
  if (g->orba_record != nullptr) {
    FreeGlobalBlock(g->orba_record);
    // Each pointer is reset after freeing, so a second shutdown frees nothing twice.
    g->orba_record = nullptr;
  }
  if (g->orba_item_list != nullptr) {
    FreeGlobalBlock(g->orba_item_list);
    g->orba_item_list = nullptr;
  }
  ForgetTargetIndex();
  ForgetRunFolders();
  CoUninitialize();
  WriteEnginePrefs();
  return kNoErr;
}

HostErr EngineAboutHook(MessageData*) { return kNoErr; }
