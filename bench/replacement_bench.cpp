// The replacement list pass over frames of growing length: with no rules, and with a table of
// rules and a wildcard REPLACE rule. The time per character should stay flat as the text grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/markup/InlineChars.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/markup/Replacement.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"

namespace {

// One entry of the character list the pass works on: a style and up to four bytes of a character.
// The entries made here have style 0 and one byte each.
struct Entry {
  int16_t style;
  char character[4];
};

// Global, so the table text that kumihan_text points at lives until the next run rebuilds it.
std::string gTable;

void RunPass(benchmark::State& state, bool rules) {
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  g->charset = 0;
  gTable = "[CHIKAN_TABLE]\n";
  if (rules) {
    // Adds twenty table rules, word0 to word19 with w0 to w19; the text below holds word3.
    for (int i = 0; i < 20; ++i) gTable += "word" + std::to_string(i) + ",w" + std::to_string(i) + ",false,false,false,true,true\n";
  }
  g->kumihan_text = gTable.data();
  gPluginGlobals = g.get();
  if (rules) {
    ReplaceRule rule;
    std::memset(&rule, 0, sizeof rule);
    // A REPLACE rule with wildcards from "{*}" to "(*)"; the text below holds "{A-1}".
    std::strcpy(rule.source, "{*}");
    std::strcpy(rule.destination, "(*)");
    rule.wildcards = 1;
    rule.macro = 1;
    PushActiveRule(rule);
  }

  const std::string piece = "Dear word3, your order {A-1} ships today. ";
  std::vector<Entry> source;
  // Repeats the piece until the list holds range(0) entries: 512, 2048, 8192 or 32768.
  for (int64_t i = 0; static_cast<int64_t>(source.size()) < state.range(0); ++i) {
    const char c = piece[static_cast<std::size_t>(i) % piece.size()];
    Entry e{};
    e.character[0] = c;
    source.push_back(e);
  }
  for (auto _ : state) {
    // Each pass works on a fresh copy with one zeroed entry after the last, so no pass sees the
    // output of the one before it.
    auto* list = static_cast<Entry*>(std::malloc(sizeof(Entry) * (source.size() + 1)));
    std::memcpy(static_cast<void*>(list), source.data(), sizeof(Entry) * source.size());
    std::memset(static_cast<void*>(list + source.size()), 0, sizeof(Entry));
    int32_t count = static_cast<int32_t>(source.size());
    ApplyReplacements(list, count);
    benchmark::DoNotOptimize(count);
    std::free(list);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // Rules and globals are cleared before g is freed at the function's end, so the next run starts
  // without them.
  ClearActiveRules();
  FreeReplaceRuleStore();
  gPluginGlobals = nullptr;
}

void BM_ListPassNoRules(benchmark::State& state) { RunPass(state, false); }
void BM_ListPassWithRules(benchmark::State& state) { RunPass(state, true); }

BENCHMARK(BM_ListPassNoRules)->RangeMultiplier(4)->Range(512, 32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListPassWithRules)->RangeMultiplier(4)->Range(512, 32768)->Unit(benchmark::kMicrosecond);

}  // namespace
