// The table of host suites that the panel companions FOLIX2Script and FOLIX2Tag share.
#pragma once

#include <cstddef>

#include "frame/PluginShell.h"

namespace datamerge {

extern const SuiteImportEntry kCompanionSuiteImportTable[];
extern const std::size_t kCompanionSuiteImportCount;

}  // namespace datamerge
