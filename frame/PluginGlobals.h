// The plug-in's globals block as the frame keeps it: the pointer the host hands back with every
// message. Each plug-in library has its own copy (the frame is linked statically).
#pragma once

extern void* gPluginGlobals;
