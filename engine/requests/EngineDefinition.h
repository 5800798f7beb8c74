// What the engine gives the plug-in frame: its suite table, its globals record and its hooks.
#pragma once

#include "frame/PluginShell.h"

extern const PluginDefinition kEngineDefinition;
