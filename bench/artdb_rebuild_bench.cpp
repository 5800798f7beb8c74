// A stored item of N markers that make no art, rebuilt by OrbaPlaceArt in the in-process host:
// the element list is walked once, so the time grows with N (read, unpack and rebuild together).
// ElementByElement copies every element with GetORBAObj from the last to the first, the walk from
// the list's start per element: the quadratic cost the rebuild no longer pays, for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/artdb/ArtRebuild.h"
#include "engine/artdb/ItemReference.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/doc/Document.h"
#include "tests/engine/artdb/RecordBuilder.h"
#include "win/testing/WinScript.h"

namespace {

using artdb_test::RecordBuilder;

RecordBuilder Markers(int64_t n) {
  RecordBuilder b;
  b.name = "Logo";
  for (int64_t i = 0; i < n; ++i) b.Add(artdb_test::MarkerElement("Note"));
  return b;
}

// The host with one document and layer, the engine's suites and a fresh engine block.
class EngineInHost {
 public:
  EngineInHost() {
    host::Reset();
    win::WinScript::Reset();
    host::doc::Document* doc = host::doc::documents().newDocument();
    doc->addLayer(0, "Layer 1");
    doc->currentLayer = doc->layers[0].get();
    SetPluginDefinition(&kEngineDefinition);
    ok = AcquireSuites(host::Basic()) == kNoErr;
    SetEngineStartupValues(*g);
    gPluginGlobals = g.get();
  }
  ~EngineInHost() {
    FreeGlobalBlock(g->orba_record);
    g->orba_record = nullptr;
    gPluginGlobals = nullptr;
    ReleaseSuites(host::Basic());
    host::Reset();
  }
  bool ok = false;
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

void Rebuild(benchmark::State& state) {
  EngineInHost engine;
  if (!engine.ok) {
    state.SkipWithError("suites");
    return;
  }
  const std::string file = artdb_test::RecordFile({Markers(state.range(0)).Stored()});
  const auto path = win::WinScript::HostPath("C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA\\Parts.ORB");
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << file;
  for (auto _ : state) benchmark::DoNotOptimize(OrbaPlaceArt(nullptr, "Parts", "Logo", 4, 0, 0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(Rebuild)->RangeMultiplier(2)->Range(5000, 40000)->Unit(benchmark::kMillisecond)->Complexity();

void ElementByElement(benchmark::State& state) {
  const artdb_test::Bytes native = Markers(state.range(0)).Native();
  void* record = AllocGlobalBlock(native.size(), 0);
  std::memcpy(record, native.data(), native.size());
  void* element = AllocGlobalBlock(kElementHeaderSize, 0);
  for (auto _ : state) {
    for (auto i = static_cast<int32_t>(state.range(0)) - 1; i >= 0; --i) GetORBAObj(record, i, &element);
  }
  FreeGlobalBlock(element);
  FreeGlobalBlock(record);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ElementByElement)->RangeMultiplier(2)->Range(5000, 40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
