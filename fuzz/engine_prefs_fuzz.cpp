// The engine's preferences reader and the kumihan [GENERAL] reader on any bytes. Whatever was
// read must be written so that it reads back to the same settings; only an empty text reads
// back as the field's start-up value (an empty value leaves a field as it was).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EnginePrefs.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool EndsWithEmptyText(const std::string& line) {
  return line.size() >= 5 && line.compare(line.size() - 5, 5, " = \"\"") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  ApplyEnginePrefsText(*g, text);
  ApplyGeneralSectionText(*g, text);

  const std::string written = FormatEnginePrefs(*g);
  auto back = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*back);
  ApplyEnginePrefsText(*back, written);
  const std::vector<std::string> first = Lines(written);
  const std::vector<std::string> second = Lines(FormatEnginePrefs(*back));
  if (first.size() != second.size()) std::abort();
  for (std::size_t i = 0; i < first.size(); ++i)
    if (first[i] != second[i] && !EndsWithEmptyText(first[i])) std::abort();
  return 0;
}
