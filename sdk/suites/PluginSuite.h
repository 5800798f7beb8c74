#pragma once
// "AI Plugin Suite": what the host knows of a loaded plug-in.
#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kPluginSuiteVersions[] = {4, 5};

// Option: the results of the plug-in are selected automatically.
inline constexpr int32_t kPluginOptionAutoSelectsResults = 2;

struct PluginSuite {
  HostErr (*GetPluginOptions)(PluginRef plugin, int32_t* options);
  HostErr (*SetPluginOptions)(PluginRef plugin, int32_t options);
  HostErr (*GetPluginAccess)(PluginRef plugin, AccessRef* access);
  // The name from the plug-in's property list, or its file name without extension.
  HostErr (*GetPluginName)(PluginRef plugin, const char** name);
};
