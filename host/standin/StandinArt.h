// What the stand-ins of the outside plug-ins share: reading and recording the blocks they
// receive, and making their art through the host's suites like any plug-in.
#pragma once

#include <optional>
#include <string>

#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Standins.h"

namespace standin {

inline constexpr double kMillimetre = 2.834646;  // points

// The suites every stand-in imports (Art, Layer, Path, Path Style, Action Manager, Notifier,
// Text Frame, ATE Text Range, Font, ATE Char Features).
extern const SuiteImportEntry kSuites[];
extern const std::size_t kSuiteCount;

void Record(const char* plugin, const std::string& request, int32_t dialogStatus, ActionParamBlock block);

std::optional<double> Real(ActionParamBlock block, const char* key);
std::optional<int32_t> Integer(ActionParamBlock block, const char* key);
std::optional<bool> Boolean(ActionParamBlock block, const char* key);
// Platform bytes.
std::optional<std::string> Text(ActionParamBlock block, const char* key);

PathStyle BlackFill();  // closed paths filled CMYK black, not stroked
PathStyle Unpainted();

// A new empty group, topmost in the current layer.
HostErr NewTopGroup(ArtHandle* group);
// A closed rectangle (y up) at the bottom of a group, so that paths added in turn keep their order.
HostErr AddRectangle(ArtHandle group, double left, double bottom, double right, double top, const PathStyle& style);

}  // namespace standin
