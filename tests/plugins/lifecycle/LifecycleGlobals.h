#pragma once
// The lifecycle test plug-in's globals block, read by the tests through the host.
#include <cstdint>

inline constexpr uint32_t kLifecycleMagic = 0x4C494645;  // "LIFE"

// Notifier types the plug-in listens on.
inline constexpr char kLifecycleOuter[] = "lifecycle.outer";  // sends kLifecycleInner while handling it
inline constexpr char kLifecycleInner[] = "lifecycle.inner";
inline constexpr char kLifecycleDeep[] = "lifecycle.deep";    // data: int*; counts and notifies itself again
inline constexpr char kLifecycleThrow[] = "lifecycle.throw";  // throws out of PluginMain

struct LifecycleGlobals {
  uint32_t magic;
  int32_t blockWasFilled;     // every byte of the fresh block was 0xA5
  int32_t artAcquireCode;     // acquiring "AI Art Suite" 20 at start-up
  int32_t artSlotUntouched;   // the slot kept its value after a failed acquisition
  int32_t reloads;
  int32_t moduleWasFresh;     // at the last "Reload" the library's own statics were new
  int32_t deepestResult;      // what the innermost refused notification returned
  char log[1024];             // "Startup;started;outer>;inner;<outer;..."
};
