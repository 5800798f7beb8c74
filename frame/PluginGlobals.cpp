/*
 * Null until Startup allocates a block or a message hands one back.
 */
#include "frame/PluginGlobals.h"

void* gPluginGlobals = nullptr;
