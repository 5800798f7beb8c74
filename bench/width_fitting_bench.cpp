// FIXW with LINE=2 on long lines at a small width: the trial breaking must not step through the
// widths half a point at a time, and the time per character should stay flat as the line grows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineInterpreter.h"
#include "engine/markup/InlineState.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"

namespace {

int32_t GlyphAdvance(FontKey, uint32_t code_point, Real* ems) {
  *ems = code_point < 0x80 ? 0.5 : 1.0;
  return 0;
}
const FontSuite kFonts = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, GlyphAdvance, nullptr};

void FixwTwoLines(benchmark::State& state) {
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  g->charset = 1;
  gPluginGlobals = g.get();
  sAIFont = &kFonts;

  const std::string script = "<FIXW LINE=2 W=" + std::to_string(state.range(1)) + ">" +
                             std::string(static_cast<size_t>(state.range(0)), 'a') + "</FIXW>";
  InlineStyleRecord base;
  std::memset(&base, 0, sizeof base);
  base.font_key = reinterpret_cast<FontKey>(uintptr_t{1});
  base.size = 10;
  base.horizontal_scale = 1;
  base.vertical_scale = 1;
  // The input list is made once; each pass starts from a copy in the same block, so that what is
  // timed is the interpreter's work and not the making of its input.
  ResetInlineTables();
  const int style = InternInlineStyle(base);
  std::vector<CharEntry> source;
  source.reserve(script.size() + 1);
  for (char c : script) source.push_back(MakeCharEntry(&c, 1, style, 0));
  source.push_back(CharEntry{});
  std::vector<CharEntry> list;
  for (auto _ : state) {
    ResetInlineTables();
    if (InternInlineStyle(base) != style) {
      state.SkipWithError("the style table changed");
      break;
    }
    list.assign(source.begin(), source.end());
    InlineState inline_state{};
    InterpretInlineMarkup(&inline_state, list.data(), static_cast<int>(list.size()) - 1, 200, 100);
    benchmark::DoNotOptimize(InlineStyleTable.records[InlineOutputList.entries[0].style].horizontal_scale);
    FreeInlineState(&inline_state);
  }
  FreeInlineTables();
  sAIFont = nullptr;
  gPluginGlobals = nullptr;
}
BENCHMARK(FixwTwoLines)->Args({1000, 1})->Args({2000, 1})->Args({5000, 1})->Args({5000, 20})->Args({32000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
