// FOLIX2's table of host suites.
#pragma once

#include <cstddef>

#include "frame/PluginShell.h"

extern const SuiteImportEntry kFolix2SuiteImportTable[];
extern const std::size_t kFolix2SuiteImportCount;
