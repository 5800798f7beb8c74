// "AI Plugin Suite" and "SP Access Suite". An access reference is the plug-in reference itself.
#include "sdk/suites/PluginSuite.h"

#include "host/core/Failures.h"
#include "host/core/Plugins.h"
#include "host/core/Registry.h"
#include "sdk/suites/AccessSuite.h"

namespace {

HostErr GetPluginOptions(PluginRef plugin, int32_t* options) {
  if (HostErr e = host::EnterCall(kAIPluginSuite, "GetPluginOptions")) return e;
  const host::PluginInfo* p = host::FindPlugin(plugin);
  if (p == nullptr || options == nullptr) return kBadParameterErr;
  *options = p->options;
  return kNoErr;
}

HostErr SetPluginOptions(PluginRef plugin, int32_t options) {
  if (HostErr e = host::EnterCall(kAIPluginSuite, "SetPluginOptions")) return e;
  // Writes look the plugin up through FindPluginForUpdate, reads through FindPlugin.
  host::PluginInfo* p = host::FindPluginForUpdate(plugin);
  if (p == nullptr) return kBadParameterErr;
  p->options = options;
  return kNoErr;
}

HostErr GetPluginAccess(PluginRef plugin, AccessRef* access) {
  if (HostErr e = host::EnterCall(kAIPluginSuite, "GetPluginAccess")) return e;
  if (host::FindPlugin(plugin) == nullptr || access == nullptr) return kBadParameterErr;
  *access = reinterpret_cast<AccessRef>(plugin);
  return kNoErr;
}

HostErr GetPluginName(PluginRef plugin, const char** name) {
  if (HostErr e = host::EnterCall(kAIPluginSuite, "GetPluginName")) return e;
  const host::PluginInfo* p = host::FindPlugin(plugin);
  if (p == nullptr || name == nullptr) return kBadParameterErr;
  *name = p->name.c_str();
  return kNoErr;
}

HostErr GetInstance(AccessRef access, void** instance) {
  if (HostErr e = host::EnterCall(kSPAccessSuite, "GetInstance")) return e;
  // No separate table of access references exists; the access reference is cast straight back to a
  // plug-in reference and looked up again.
  const host::PluginInfo* p = host::FindPlugin(reinterpret_cast<PluginRef>(access));
  if (p == nullptr || instance == nullptr) return kBadParameterErr;
  *instance = p->instance;
  return kNoErr;
}

const PluginSuite kPluginTable = {GetPluginOptions, SetPluginOptions, GetPluginAccess, GetPluginName};
const AccessSuite kAccessTable = {GetInstance};
// With &&, the access suite is registered only if the plugin suite's registration returned true.
const bool registered = host::RegisterSuite(kAIPluginSuite, &kPluginTable) &&
                        host::RegisterSuite(kSPAccessSuite, &kAccessTable);

}  // namespace
