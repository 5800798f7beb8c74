// A frame of 2,000 laid-out characters (bold, so every one asks for its style class's font)
// written as point-text runs into the in-process host: the font is searched once per class, so
// the time grows with the characters, not with characters times fonts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "engine/layout/LayoutElements.h"
#include "engine/output/TextRunOutput.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/doc/Document.h"

namespace {

constexpr int kCharacters = 2000;
constexpr int kPerLine = 40;

// Lays out the frame by hand with one bold style and one paragraph style. It then places 2,000
// characters from a to z in rows of 40, 5 points apart, with rows 14 points down; i = 85 goes at x
// 25, y -28.
void BuildFrame() {
  CharStyleRecord s;
  std::memset(&s, 0, sizeof s);
  // The style's font is the first one in the host's font list.
  sAIFont->IndexFontList(0, &s.font_key);
  s.size = 10;
  s.horizontal_scale = 1;
  s.vertical_scale = 1;
  const int16_t style = InternCharStyle(s);
  ParaStyleRecord p;
  std::memset(&p, 0, sizeof p);
  const int16_t para = InternParaStyle(p);
  AppendBoxElement(-1, 400, 600, ColourSpec{}, 0, -1);
  for (int i = 0; i < kCharacters; ++i) {
    const char ch[2] = {static_cast<char>('a' + i % 26), '\0'};
    AppendTextElement(0, style, para, ch, 0, 0, 0, kStyleBold, 0, ColourSpec{}, 0);
    LayoutElement& e = Element(LayoutElements.count - 1);
    e.x = static_cast<float>((i % kPerLine) * 5);
    e.y = static_cast<float>(-(i / kPerLine) * 14);
    e.w = 5;
    e.h = 14;
  }
}

void TextFrameOutput(benchmark::State& state) {
  host::Reset();
  host::doc::Document* doc = host::doc::documents().newDocument();
  doc->addLayer(0, "Layer 1");
  doc->currentLayer = doc->layers[0].get();
  SetPluginDefinition(&kEngineDefinition);
  // Without the suites nothing can be drawn, so the run is skipped.
  if (AcquireSuites(host::Basic()) != kNoErr) {
    state.SkipWithError("suites");
    return;
  }
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  g->charset = 1;
  g->linespacing = 2;
  g->frame_bounds = {0, 700, 400, 100};
  std::strcpy(g->HtmlStyleRow[0].font, "StandinSerif");
  gPluginGlobals = g.get();
  BuildFrame();
  // Each pass draws into a new group. Element 0 is the box, so the characters start at 1.
  for (auto _ : state) {
    ArtHandle group = nullptr;
    sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group);
    BeginTextOutput();
    for (int16_t i = 1; i < LayoutElements.count; ++i) DrawTextElement(group, i);
    // Disposing of the group is kept out of the timing.
    state.PauseTiming();
    sAIArt->DisposeArt(group);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  // Torn down in the reverse order of the setup, with the host reset last.
  FreeLayoutLists();
  gPluginGlobals = nullptr;
  ReleaseSuites(host::Basic());
  host::Reset();
}
BENCHMARK(TextFrameOutput)->Unit(benchmark::kMillisecond);

}  // namespace
