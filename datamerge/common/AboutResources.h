// The About dialog template (16050) that each data-merge plug-in carries in its resources.
#pragma once

#include <win/Resources.h>

#include <string>

namespace datamerge {

// Caption: the plug-in's name followed by " について".
win::DialogTemplate AboutDialogTemplate(const std::string& pluginName);

}  // namespace datamerge
