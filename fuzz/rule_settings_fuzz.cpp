// Rule sections of RULEW's files: arbitrary section texts read into settings, and the sections
// of an arbitrary file found by number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/markup/WidthRules.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  // The engine block is read for its charset only.
  static EngineGlobals* const g = new EngineGlobals();
  gPluginGlobals = g;
  g->charset = static_cast<int16_t>(data[0] % 3);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  RuleSettings settings;
  ParseRuleSettings(text, &settings);
  // Out-of-range values are replaced by their defaults.
  if (!(settings.size >= 0.1 && settings.size <= 1200)) std::abort();
  if (!(settings.scale_h >= 0.01 && settings.scale_h <= 100)) std::abort();
  if (!(settings.scale_v >= 0.01 && settings.scale_v <= 100)) std::abort();

  const std::string file(text.c_str());  // a file is read up to its first zero byte
  for (int n = 1; n <= 3; ++n) {
    std::string_view section;
    if (!FindRuleSection(file.c_str(), n, &section)) break;
    if (section.data() < file.c_str() || section.data() + section.size() > file.c_str() + file.size()) std::abort();
    ParseRuleSettings(section, &settings);
  }
  gPluginGlobals = nullptr;
  return 0;
}
