// The plug-in Quirewell-Engine: the engine's definition given to the frame, and the plug-in
// property list the host looks for before it calls PluginMain.
#include <win/Resources.h>

#include "engine/requests/EngineDefinition.h"

namespace {

win::ModuleResources EngineResources() {
  win::ModuleResources resources;
  resources.pipl = win::PiPL{"SPEA", 2, std::string(), std::string("Quirewell-Engine")};
  return resources;
}

const win::ResourceRegistration kResources{EngineResources()};

const bool kRegistered = (SetPluginDefinition(&kEngineDefinition), true);

}  // namespace
