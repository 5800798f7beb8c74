// FOLIX2Sequencer's table of host suites.
#pragma once

#include <cstddef>

#include "frame/PluginShell.h"

extern const SuiteImportEntry kSequencerSuiteImportTable[];
extern const std::size_t kSequencerSuiteImportCount;
