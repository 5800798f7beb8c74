#pragma once
// "AI Action Manager Suite": parameter blocks (ordered maps from four-character keys to typed
// values), parameter types, and action events.
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kActionManagerSuiteVersion = 5;

typedef int32_t ActionKey;  // a four-character code, see FourCC()

enum ActionValueType : int32_t {
  kActionTypeInteger = 1,
  kActionTypeReal = 2,
  kActionTypeBoolean = 3,
  kActionTypeString = 4,         // bytes in the system code page
  kActionTypeUnicodeString = 5,  // UTF-16
};

// Dialog status of a played event: run without showing a dialog.
inline constexpr int32_t kActionDialogOff = 3;

// Called instead of a "Do Action" message when an event is registered with a callback.
typedef HostErr (*ActionEventCallback)(ActionParamBlock parameters, void* userData, int32_t dialogStatus);

// Getters: 'MISS' for a missing key, 'PARM' for a value of another type, except that the two
// string kinds convert into each other through the code page. Setting a key that exists
// replaces its value (and type) in place.
struct ActionManagerSuite {
  HostErr (*NewParamBlock)(ActionParamBlock* block);
  HostErr (*DeleteParamBlock)(ActionParamBlock block);

  HostErr (*GetKeyCount)(ActionParamBlock block, uint32_t* count);
  HostErr (*GetNthKey)(ActionParamBlock block, uint32_t index, ActionKey* key);  // in insertion order
  HostErr (*HasKey)(ActionParamBlock block, ActionKey key, bool* has);
  HostErr (*GetType)(ActionParamBlock block, ActionKey key, ActionValueType* type);

  HostErr (*GetInteger)(ActionParamBlock block, ActionKey key, int32_t* value);
  HostErr (*SetInteger)(ActionParamBlock block, ActionKey key, int32_t value);
  HostErr (*GetReal)(ActionParamBlock block, ActionKey key, double* value);
  HostErr (*SetReal)(ActionParamBlock block, ActionKey key, double value);
  HostErr (*GetBoolean)(ActionParamBlock block, ActionKey key, bool* value);
  HostErr (*SetBoolean)(ActionParamBlock block, ActionKey key, bool value);
  // Platform string: keeps at most max - 1 bytes and a NUL ('PARM' for max 0).
  HostErr (*GetString)(ActionParamBlock block, ActionKey key, char* buffer, uint32_t max);
  // Bytes of the platform string, without the NUL.
  HostErr (*GetStringLength)(ActionParamBlock block, ActionKey key, uint32_t* length);
  HostErr (*SetString)(ActionParamBlock block, ActionKey key, const char* value);
  // A new string that the caller disposes of through the Unicode String suite.
  HostErr (*GetUnicodeString)(ActionParamBlock block, ActionKey key, UnicodeStringRef* value);
  HostErr (*SetUnicodeString)(ActionParamBlock block, ActionKey key, UnicodeStringRef value);

  HostErr (*NewParamType)(ActionParamType* type);
  HostErr (*DeleteParamType)(ActionParamType type);

  // Registers an event of the plug-in; playing it sends the plug-in "Action Manager"/"Do Action"
  // (or calls callback when one is given). 'PARM' for an empty or already registered name.
  HostErr (*RegisterEvent)(const char* name, const char* localizedName, int32_t version, int32_t flags,
                           ActionEventCallback callback, PluginRef plugin, void* userData,
                           ActionParamType type);
  // Plays an event with a block (or null). 'EVNT' for an unknown event.
  HostErr (*PlayEvent)(const char* name, int32_t dialogStatus, ActionParamBlock parameters);
};
