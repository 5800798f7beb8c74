// Composition of a document of N scripted groups from a CSV file of N records through FOLIX2's
// compose-all, played as the runner plays it: records per second, complexity in N, and memory
// per composed record.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "host/core/Scenario.h"
#include "host/doc/Document.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The demo's two scripted groups (field references, inline styles, a condition) made into one
// group, N times over, each frame with its own story.
std::string MakeDocument(int groups) {
  std::ifstream in(fs::path(FOLIX_SOURCE_DIR) / "examples/demo/document.json");
  json demo = json::parse(in);
  json doc = demo;
  const json& art = demo["layers"][0]["art"];
  json frames = json::array();
  for (const json& a : art) {
    if (a["type"] != "group") continue;
    for (const json& child : a["art"]) {
      if (child.contains("tags") && child["tags"].dump().find('<') != std::string::npos) frames.push_back(child);
    }
  }
  json stories = json::array(), layerArt = json::array();
  for (int i = 0; i < groups; ++i) {
    json group = {{"type", "group"}, {"art", json::array()}};
    for (json frame : frames) {
      const int story = frame["story"].get<int>();
      frame["story"] = stories.size();
      stories.push_back(demo["stories"][story]);
      group["art"].push_back(frame);
    }
    layerArt.push_back(group);
  }
  doc["layers"] = json::array({demo["layers"][0]});
  doc["layers"][0]["art"] = layerArt;
  doc["stories"] = stories;
  return doc.dump();
}

std::string MakeRecords(int records) {
  const char* names[] = {"山田 太郎", "佐藤 花子", "鈴木 一郎", "髙橋 美咲"};
  const char* ranks[] = {"ゴールド", "一般"};
  std::string csv = "氏名,注文番号,会員区分,発送日\r\n";
  for (int i = 0; i <= records; ++i) {
    csv += std::string(names[i % 4]) + ",A-" + std::to_string(1000 + i) + "," + ranks[i % 2] + "," +
           std::to_string(i % 12 + 1) + "月" + std::to_string(i % 28 + 1) + "日\r\n";
  }
  return csv;
}

struct Workspace {
  fs::path folder;
  explicit Workspace(int n) : folder(fs::temp_directory_path() / ("compose_bench_" + std::to_string(n))) {
    fs::create_directories(folder);
    std::ofstream(folder / "document.json") << MakeDocument(n);
    std::ofstream(folder / "records.csv", std::ios::binary) << MakeRecords(n);
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

std::string Play(const Workspace& w, const std::string& text) {
  return host::RunScenario(text, host::ScenarioContext{w.folder, w.folder}, "compose_bench");
}

void FreshHost() {
  host::ShutdownPlugins();
  host::Reset();
  win::WinScript::Reset();
  win::WindowScript::Reset();
}

std::size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_ComposeAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Workspace w(n);
  double heapPerRecord = 0, peakPerRecord = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshHost();
    const char* folder = std::getenv("COMPOSE_BENCH_PLUGINS");  // another build's plug-ins, to compare
    if (host::LoadPluginFolder(folder != nullptr ? folder : FOLIX_PLUGIN_DIR) != kNoErr || host::StartPlugins() != kNoErr) {
      state.SkipWithError("the plug-ins did not start");
      break;
    }
    const std::string error = Play(w,
                                   "open document.json\n"
                                   "copy-in records.csv C:\\Users\\standin\\Documents\\records.csv\n"
                                   "show-panel FOLIX2\nflyout FOLIX2 1\n"
                                   "file-dialog C:\\Users\\standin\\Documents\\records.csv\n"
                                   "tick 12\nselect-row FOLIX2 1\n");
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    const std::size_t heapBefore = HeapInUse();
    const long residentBefore = ResidentKb();
    state.ResumeTiming();
    const std::string composed = Play(w, "flyout FOLIX2 4\ntick 12\n");
    state.PauseTiming();
    if (!composed.empty()) state.SkipWithError(composed.c_str());
    heapPerRecord = static_cast<double>(HeapInUse() - heapBefore) / n;
    peakPerRecord = static_cast<double>(PeakResidentKb() - residentBefore) * 1024 / n;
    FreshHost();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["heap_per_record"] = heapPerRecord;
  state.counters["peak_rss_per_record"] = peakPerRecord;
}
BENCHMARK(BM_ComposeAll)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

}  // namespace
