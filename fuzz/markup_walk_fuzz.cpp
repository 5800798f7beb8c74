// Arbitrary frame text through the composition's walk and every layout pass: tags, entities,
// references, groups, ruby, lists and tables, then the sizing and the line breaking.
// Input: one byte of settings (bits 0-1 the charset, bit 2 vertical writing, bits 3-7 the frame
// width in tens of points, 0 for none), then the frame's text in the engine charset.
// The engine's suites are those of the stand-in host (inline objects are measured on a document
// of their own for every input), its fonts a stub of fixed advances.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/ComposeFrame.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/MarkupWalk.h"
#include "engine/layout/StyleContexts.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Alerts.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/doc/Document.h"

namespace {

int32_t GlyphAdvance(FontKey, uint32_t code_point, Real* ems) {
  *ems = code_point < 0x80 ? 0.5 : 1.0;
  return 0;
}
const FontSuite kFonts = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, GlyphAdvance, nullptr};

EngineGlobals* Block() {
  static std::unique_ptr<EngineGlobals> block = [] {
    host::Reset();
    SetPluginDefinition(&kEngineDefinition);
    AcquireSuites(host::Basic());
    auto g = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*g);
    std::strcpy(g->opt_string[0], "<B>value</B>");
    std::strcpy(g->opt_string[1], "\xE6\xBC\xA2\xE5\xAD\x97");
    return g;
  }();
  return block.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  EngineGlobals* g = Block();
  gPluginGlobals = g;
  sAIFont = &kFonts;
  g->charset = static_cast<int16_t>(data[0] % 3);
  g->writing_direction = (data[0] >> 2) & 1;
  host::doc::Document* doc = host::doc::documents().newDocument();
  host::doc::documents().setCurrent(doc);
  doc->currentLayer = doc->addLayer(0, "Layer 1");
  const double width = 10.0 * (data[0] >> 3);

  FreeLayoutLists();
  CharStyleRecord style;
  std::memset(&style, 0, sizeof style);
  style.font_key = reinterpret_cast<FontKey>(uintptr_t{1});
  style.size = 12;
  style.horizontal_scale = 1;
  style.vertical_scale = 1;
  ParaStyleRecord para;
  std::memset(&para, 0, sizeof para);
  const int16_t s = InternCharStyle(style);
  const int16_t p = InternParaStyle(para);

  // The list as the story reader gives it: whole characters, none empty.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<LayoutCharEntry> chars;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '\0') {
      ++at;
      continue;
    }
    size_t n = CharBytes(text.c_str() + at, g->charset);
    if (at + n > text.size()) n = text.size() - at;
    LayoutCharEntry e{};
    e.char_style = s;
    e.para_style = p;
    std::memcpy(e.character, text.data() + at, std::min(n, sizeof e.character - 1));
    chars.push_back(e);
    at += n;
  }

  const MarkupWalkResult r = WalkMarkup(chars.data(), static_cast<int32_t>(chars.size()), 0, width, 200);
  if (r.html_start >= 0 && (r.html_end < r.html_start || r.html_end >= static_cast<int32_t>(chars.size())))
    std::abort();
  if (StyleContexts.count != 0) std::abort();
  if (LayoutElements.count > 0) LayOutComposedElements(width, 200);
  FreeLayoutLists();
  FreeStyleContexts();
  gPluginGlobals = nullptr;
  // Nothing of the input outlives it, so that the fuzzer sees every block given back.
  host::doc::documents().reset();
  host::ClearAlerts();
  return 0;
}
