// The inline interpreter over arbitrary scripts and option strings.
// Input: one byte of charset, then NUL-separated fields: the script, then option strings 1 to 3
// (each cut at 64 bytes, so that values which fan out into each other stay quick to run).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineInterpreter.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/markup/Replacement.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"

namespace {

EngineGlobals* Block() {
  static std::unique_ptr<EngineGlobals> block = [] {
    auto g = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*g);
    return g;
  }();
  return block.get();
}

// No font list, but glyphs with widths, so that the width and combining blocks measure runs.
int32_t CountFonts(int32_t* count) {
  *count = 0;
  return 0;
}
int32_t GlyphAdvance(FontKey, uint32_t code_point, Real* ems) {
  *ems = code_point < 0x80 ? 0.5 : 1.0;
  return 0;
}
const FontSuite kFonts = {CountFonts, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, GlyphAdvance, nullptr};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  EngineGlobals* g = Block();
  gPluginGlobals = g;
  sAIFont = &kFonts;
  g->charset = static_cast<int16_t>(data[0] % 3);
  g->writing_direction = (data[0] >> 2) & 1;

  std::vector<std::string> fields(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      fields.emplace_back();
    } else {
      fields.back().push_back(static_cast<char>(data[i]));
    }
  }
  for (auto& option : g->opt_string) option[0] = '\0';
  for (size_t n = 1; n < fields.size() && n <= 3; ++n) {
    std::string cut = CutText(fields[n].c_str(), 64, g->charset);
    std::memcpy(g->opt_string[n - 1], cut.c_str(), cut.size() + 1);
  }

  ResetInlineTables();
  InlineStyleRecord base;
  std::memset(&base, 0, sizeof base);
  base.size = 12.0f;
  base.font_key = reinterpret_cast<FontKey>(uintptr_t{1});
  base.horizontal_scale = 1.0f;
  base.vertical_scale = 1.0f;
  int style = InternInlineStyle(base);

  const std::string& script = fields[0];
  std::vector<CharEntry> list;
  for (const char* p = script.c_str(); *p;) {
    size_t n = CharBytes(p, g->charset);
    list.push_back(MakeCharEntry(p, static_cast<int>(n), style, 0));
    p += n;
  }
  int16_t count = static_cast<int16_t>(list.size());
  auto* block = static_cast<CharEntry*>(std::malloc(sizeof(CharEntry) * (list.size() + 1)));
  if (!list.empty()) std::memcpy(static_cast<void*>(block), list.data(), sizeof(CharEntry) * list.size());
  std::memset(static_cast<void*>(block + list.size()), 0, sizeof(CharEntry));

  ApplyReplacements(block, count);
  ClearActiveRules();

  InlineState state{};
  InterpretInlineMarkup(&state, block, count, 200.0, 100.0);
  // Each reference in the text gives at most one replaced value; values met inside values give
  // at most the frame's budget, and what they do not expand stands in them as plain text.
  const int64_t bound = static_cast<int64_t>(count) * static_cast<int64_t>(kReplacedValueMax + 1) +
                        2 * static_cast<int64_t>(kInlineValueBytes) + 1024;
  if (InlineOutputList.count > bound) __builtin_trap();

  FreeInlineState(&state);
  std::free(block);
  FreeInlineTables();
  ClearActiveRules();
  FreeReplaceRuleStore();
  std::free(g->ReloadTable.entries);
  g->ReloadTable = {};
  gPluginGlobals = nullptr;
  sAIFont = nullptr;
  return 0;
}
