// PluginMain written out by hand: the host's life cycle seen from a plug-in.
#include <win/Resources.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "LifecycleGlobals.h"
#include "sdk/Callers.h"
#include "sdk/Messages.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/NotifierSuite.h"

namespace {

// This resource entry names PluginMain as the entry point, which lets the host load the library.
const win::ResourceRegistration kResources{win::ModuleResources{
    win::PiPL{"SPEA", 2, std::string("PluginMain"), std::string("Lifecycle")}, {}, {}, {}, {}}};

// Messages since the library was (re)loaded: 0 at a real reload.
int gMessagesSinceLoad = 0;

// The entry and its ';' are appended within the space left. snprintf cuts the entry off once the
// log is full, and calls without globals are ignored.
void Log(LifecycleGlobals* g, const char* entry) {
  if (g == nullptr) return;
  std::size_t used = std::strlen(g->log);
  std::snprintf(g->log + used, sizeof(g->log) - used, "%s;", entry);
}

// A nonzero result from AcquireSuite turns into nullptr, and callers return kFailErr on that.
const NotifierSuite* AcquireNotifier(const BasicSuite* basic) {
  const void* suite = nullptr;
  if (basic->AcquireSuite(kAINotifierSuite, 4, &suite) != 0) return nullptr;
  return static_cast<const NotifierSuite*>(suite);
}

// The globals block is allocated, and every byte is tested for 0xA5 before any field is written,
// so blockWasFilled shows what the host handed over. Storing it in m->globals lets later messages
// find it.
int32_t Startup(MessageData* m) {
  void* block = nullptr;
  if (int32_t err = m->basic->AllocateBlock(sizeof(LifecycleGlobals), &block)) return err;
  auto* g = static_cast<LifecycleGlobals*>(block);
  auto* bytes = static_cast<unsigned char*>(block);
  int32_t filled = 1;
  for (std::size_t i = 0; i < sizeof(LifecycleGlobals); ++i)
    if (bytes[i] != 0xA5) filled = 0;
  g->blockWasFilled = filled;
  g->magic = kLifecycleMagic;
  g->reloads = 0;
  g->moduleWasFresh = 0;
  g->deepestResult = 0;
  g->log[0] = '\0';
  m->globals = g;

  // The slot is preset to the address of a static, so a failed acquisition that wrote to it would
  // show as artSlotUntouched 0.
  const void* sentinel = &gMessagesSinceLoad;
  const void* art = sentinel;
  g->artAcquireCode = m->basic->AcquireSuite(kAIArtSuite, 20, &art);
  g->artSlotUntouched = art == sentinel;
  if (g->artAcquireCode == 0) m->basic->ReleaseSuite(kAIArtSuite, 20);

  const NotifierSuite* notifier = AcquireNotifier(m->basic);
  if (notifier == nullptr) return kFailErr;
  NotifierHandle h = nullptr;
  const char* types[] = {kApplicationStartedNotifier, kLifecycleOuter, kLifecycleInner, kLifecycleDeep, kLifecycleThrow};
  int32_t result = 0;
  // Notifiers are registered in order, stopping after the first failure, whose code Startup
  // returns.
  for (const char* type : types)
    if (result == 0) result = notifier->AddNotifier(m->self, "", type, &h);
  m->basic->ReleaseSuite(kAINotifierSuite, 4);
  Log(g, "Startup");
  return result;
}

int32_t OnNotify(NotifierMessage* m) {
  auto* g = static_cast<LifecycleGlobals*>(m->d.globals);
  const BasicSuite* basic = m->d.basic;
  if (basic->IsEqual(m->type, kApplicationStartedNotifier)) {
    Log(g, "started");
  } else if (basic->IsEqual(m->type, kLifecycleOuter)) {
    Log(g, "outer>");
    const NotifierSuite* notifier = AcquireNotifier(basic);
    if (notifier == nullptr) return kFailErr;
    notifier->Notify(kLifecycleInner, nullptr);
    basic->ReleaseSuite(kAINotifierSuite, 4);
    Log(g, "<outer");
  } else if (basic->IsEqual(m->type, kLifecycleInner)) {
    Log(g, "inner");
  } else if (basic->IsEqual(m->type, kLifecycleDeep)) {
    // Each level counts itself in the caller's int and then notifies itself again. Only the first
    // nonzero result seen while unwinding is kept, and inner levels return first.
    ++*static_cast<int*>(m->notifyData);
    const NotifierSuite* notifier = AcquireNotifier(basic);
    if (notifier == nullptr) return kFailErr;
    int32_t result = notifier->Notify(kLifecycleDeep, m->notifyData);
    basic->ReleaseSuite(kAINotifierSuite, 4);
    if (g->deepestResult == 0) g->deepestResult = result;
    return result;
  } else if (basic->IsEqual(m->type, kLifecycleThrow)) {
    throw std::runtime_error("thrown by the lifecycle plug-in");
  }
  return 0;
}

}  // namespace

// fresh is read before counting this message, so it is 1 only for the first message after the
// library's statics were set up. Shutdown frees the globals and clears the pointer, so later
// messages get null. Reload counts only while globals exist.
extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char* caller, const char* selector,
                                                                     void* message) {
  auto* m = static_cast<MessageData*>(message);
  auto* g = static_cast<LifecycleGlobals*>(m->globals);
  const BasicSuite* basic = m->basic;
  int fresh = gMessagesSinceLoad == 0;
  ++gMessagesSinceLoad;
  if (basic->IsEqual(caller, kCallerInterface)) {
    if (basic->IsEqual(selector, kSelectorStartup)) return Startup(m);
    if (basic->IsEqual(selector, kSelectorAbout)) {
      Log(g, "About");
    } else if (basic->IsEqual(selector, kSelectorShutdown)) {
      Log(g, "Shutdown");
      basic->FreeBlock(g);
      m->globals = nullptr;
    }
    return 0;
  }
  if (basic->IsEqual(caller, kCallerAccess)) {
    if (basic->IsEqual(selector, kSelectorUnload)) {
      Log(g, "Unload");
    } else if (basic->IsEqual(selector, kSelectorReload) && g != nullptr) {
      ++g->reloads;
      g->moduleWasFresh = fresh;
      Log(g, "Reload");
    }
    return 0;
  }
  if (basic->IsEqual(caller, kCallerNotifier) && basic->IsEqual(selector, kSelectorNotify))
    return OnNotify(static_cast<NotifierMessage*>(message));
  return 0;
}
