// FOLIX2Tag's resources: the plug-in property list and the About dialog.
#include <win/Resources.h>

#include "datamerge/common/AboutResources.h"

namespace {

win::ModuleResources TagResources() {
  win::ModuleResources resources;
  resources.pipl = win::PiPL{"SPEA", 2, std::string("PluginMain"), std::nullopt};
  resources.dialogs = {datamerge::AboutDialogTemplate("FOLIX2Tag")};
  return resources;
}

const win::ResourceRegistration kResources{TagResources()};

}  // namespace
