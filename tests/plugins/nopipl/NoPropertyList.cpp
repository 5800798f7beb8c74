/*
 * Exports a PluginMain that answers every message with 0 and registers no resources.
 */
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char*, const char*, void*) { return 0; }
