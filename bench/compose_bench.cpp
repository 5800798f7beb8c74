// Composition of a document of N scripted groups from a CSV file of N records through FOLIX2's
// compose-all, played as the runner plays it: records per second, complexity in N, and memory
// per composed record. Two documents: the demo's text frames, and the objects demo's cards
// (table, rule, ruby, picture, barcode and 2D code through the stand-in code plug-ins). Then
// the runner's own save of N composed cards (text only, and with a small table) as JSON and SVG,
// beside their composition: processor time of each and peak memory per record.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "host/core/Scenario.h"
#include "host/doc/Document.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An example's scripted frames (the demo's: field references, inline styles, a condition) made
// into one group, N times over, each frame with its own story.
std::string MakeDocument(const char* example, int groups) {
  // Reads the example's document.json and keeps it whole as the base of the result, so every
  // top-level key other than layers and stories passes through unchanged.
  std::ifstream in(fs::path(FOLIX_SOURCE_DIR) / "examples" / example / "document.json");
  json demo = json::parse(in);
  json doc = demo;
  const json& art = demo["layers"][0]["art"];
  json frames = json::array();
  for (const json& a : art) {
    if (a["type"] != "group") continue;
    for (const json& child : a["art"]) {
      // A frame counts as scripted when its tags, dumped as JSON text, hold a '<'; frames without
      // tags are skipped.
      if (child.contains("tags") && child["tags"].dump().find('<') != std::string::npos) {
        frames.push_back(child);
        // For any example other than "demo", only the first scripted frame of each group is taken,
        // so each group adds one frame.
        if (example != std::string("demo")) break;  // one card a group
      }
    }
  }
  json stories = json::array(), layerArt = json::array();
  // Each copy of the group gets its own copies of the frames' stories, so the document holds
  // groups × frames stories.
  for (int i = 0; i < groups; ++i) {
    json group = {{"type", "group"}, {"art", json::array()}};
    for (json frame : frames) {
      const int story = frame["story"].get<int>();
      // The frame is renumbered to the index its story is about to take; with two frames per
      // group, group 1 gets stories 2 and 3.
      frame["story"] = stories.size();
      stories.push_back(demo["stories"][story]);
      group["art"].push_back(frame);
    }
    layerArt.push_back(group);
  }
  // Only the first layer is kept, and its art is replaced by the copies.
  doc["layers"] = json::array({demo["layers"][0]});
  doc["layers"][0]["art"] = layerArt;
  doc["stories"] = stories;
  return doc.dump();
}

std::string MakeRecords(int records) {
  const char* names[] = {"山田 太郎", "佐藤 花子", "鈴木 一郎", "髙橋 美咲"};
  const char* ranks[] = {"ゴールド", "一般"};
  std::string csv = "氏名,注文番号,会員区分,発送日\r\n";
  // Writes a row for every i from 0 to records after the header, cycling four names and two ranks;
  // row 5 gets names[1], "A-1005", ranks[1] and month 6, day 6.
  for (int i = 0; i <= records; ++i) {
    csv += std::string(names[i % 4]) + ",A-" + std::to_string(1000 + i) + "," + ranks[i % 2] + "," +
           std::to_string(i % 12 + 1) + "月" + std::to_string(i % 28 + 1) + "日\r\n";
  }
  return csv;
}

// Shift-JIS records of the objects demo's columns; each has its own codes.
std::string MakeObjectRecords(int records) {
  // The header and cells are written as raw Shift-JIS bytes; the file is opened in binary mode, so
  // the bytes and CRLF line ends reach the disk unchanged.
  std::string csv = "\x95\x69\x96\xBC,\x93\xC7\x82\xDD,\x89\xBF\x8A\x69,\x89\xE6\x91\x9C,JAN,URL\r\n";  // 品名,読み,価格,画像
  for (int i = 0; i <= records; ++i) {
    // Numbers from 100000 up keep every code the same length and unique per row.
    const std::string n = std::to_string(100000 + i);
    csv += "\x8E\x4D" + std::to_string(i) + ",\x82\xB3\x82\xE7," + std::to_string(1000 + i) + ",cup.png,490123" + n +
           ",https://example.com/item/" + n + "\r\n";  // 皿, さら
  }
  return csv;
}

// Owns a temporary folder named after the example and N, holding the document, the records and,
// for the objects example, the picture; the folder is removed when the Workspace goes out of
// scope.
struct Workspace {
  fs::path folder;
  Workspace(const char* example, int n)
      : folder(fs::temp_directory_path() / ("compose_bench_" + std::string(example) + std::to_string(n))) {
    fs::create_directories(folder);
    std::ofstream(folder / "document.json") << MakeDocument(example, n);
    const bool objects = example != std::string("demo");
    std::ofstream(folder / "records.csv", std::ios::binary) << (objects ? MakeObjectRecords(n) : MakeRecords(n));
    // The object records name cup.png in every row, so the picture must sit beside them.
    if (objects) fs::copy_file(fs::path(FOLIX_SOURCE_DIR) / "examples/objects/cup.png", folder / "cup.png",
                                fs::copy_options::overwrite_existing);
  }
  ~Workspace() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder, ec);
  }
};

std::string Play(const Workspace& w, const std::string& text) {
  // Callers treat an empty returned string as success and anything else as the error's text.
  return host::RunScenario(text, host::ScenarioContext{w.folder, w.folder, {}}, "compose_bench");
}

// Plug-ins are shut down before the host is reset, then both script layers are reset, leaving
// nothing from the last run.
void FreshHost() {
  host::ShutdownPlugins();
  host::Reset();
  win::WinScript::Reset();
  win::WindowScript::Reset();
}

std::size_t HeapInUse() {
  // glibc's uordblks counts bytes in allocated heap chunks and hblkhd bytes in mmapped blocks;
  // together they are the bytes the program holds.
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

long PeakResidentKb() {
  rusage usage{};
  // On Linux ru_maxrss is the peak resident size of the process so far, in kilobytes.
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  // statm's second field is resident pages; with 4096-byte pages each page adds 4 KB.
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void ComposeAll(benchmark::State& state, const char* example) {
  const int n = static_cast<int>(state.range(0));
  Workspace w(example, n);
  const bool objects = example != std::string("demo");
  double heapPerRecord = 0, peakPerRecord = 0;
  for (auto _ : state) {
    // Host reset, plug-in loading and the setup scenario run with the timer paused, so only the
    // scenario at the next ResumeTiming is measured.
    state.PauseTiming();
    FreshHost();
    // When COMPOSE_BENCH_PLUGINS is set, its folder replaces the built plug-in folder.
    const char* folder = std::getenv("COMPOSE_BENCH_PLUGINS");  // another build's plug-ins, to compare
    if (host::LoadPluginFolder(folder != nullptr ? folder : FOLIX_PLUGIN_DIR) != kNoErr ||
        (objects && host::LoadPluginFolder(FOLIX_STANDIN_PLUGIN_DIR) != kNoErr) || host::StartPlugins() != kNoErr) {
      state.SkipWithError("the plug-ins did not start");
      break;
    }
    // The untimed setup opens the document, copies the records (and the picture) into the host's
    // paths, opens the panel, picks the CSV file and selects row 1.
    const std::string error = Play(w,
                                   "open document.json\n"
                                   "copy-in records.csv C:\\Users\\standin\\Documents\\records.csv\n" +
                                       std::string(objects ? "copy-in cup.png C:\\Users\\standin\\Documents\\Adobe\\"
                                                             "Illustrator\\QWG\\IMAGE\\cup.png\n"
                                                           : "") +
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
    // This scenario is the only timed work: the compose-all run and the ticks it needs.
    const std::string composed = Play(w, "flyout FOLIX2 4\ntick 12\n");
    state.PauseTiming();
    if (!composed.empty()) state.SkipWithError(composed.c_str());
    // Growth per record: 5,000,000 bytes of new heap over n = 1000 gives 5000 bytes a record.
    heapPerRecord = static_cast<double>(HeapInUse() - heapBefore) / n;
    // Kilobytes are turned into bytes before dividing by n.
    peakPerRecord = static_cast<double>(PeakResidentKb() - residentBefore) * 1024 / n;
    // The host is torn down with the timer still paused, so freeing the composed document is not
    // timed.
    FreshHost();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  // kIsIterationInvariantRate multiplies n by the iterations and divides by the time, giving
  // records per second.
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  // Each iteration overwrites these values, so the counters report the last run.
  state.counters["heap_per_record"] = heapPerRecord;
  state.counters["peak_rss_per_record"] = peakPerRecord;
}
// N cards of one scripted area frame each, with the demo's columns: text only, or with a 2 x 2 table.
std::string MakeCards(int cards, bool table) {
  const std::string script =
      table ? "<HTML><BODY><FONT SIZE=+1>[氏名]</FONT><TABLE BORDER=1 CELLPADDING=2 WIDTH=100%><TR><TD>[注文番号]"
              "</TD><TD>[会員区分]</TD></TR><TR><TD>[発送日]</TD><TD ALIGN=RIGHT>様</TD></TR></TABLE></BODY></HTML>"
            : "<HTML><BODY><FONT SIZE=+1>[氏名] 様</FONT><BR>注文番号 [注文番号]<BR>[会員区分]・[発送日]発送"
              "</BODY></HTML>";
  int units = 0;  // UTF-16 units of the script: every character here is in the 16-bit range
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a three-byte character
  // counts as one unit.
  for (char c : script) units += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  // Each segment repeats its point three times, followed by true.
  auto corner = [](double h, double v) { return json::array({h, v, h, v, h, v, true}); };
  json art = json::array(), stories = json::array();
  for (int i = 0; i < cards; ++i) {
    // Cards lie on a grid of 4 columns 140 apart and 6 rows 130 apart; card 7 sits at left 440,
    // top 690, and card 24 starts the grid over.
    const double left = 20 + (i % 4) * 140, top = 820 - (i / 4 % 6) * 130;
    json path = {{"type", "path"},
                 {"closed", true},
                 {"segments", json::array({corner(left, top), corner(left + 130, top), corner(left + 130, top - 120),
                                           corner(left, top - 120)})}};
    // Story i is pushed in the same iteration, so the frame's index and its story's position
    // always match.
    json frame = {{"type", "text"},     {"kind", "area"}, {"story", i}, {"path", path},
                  {"tags", json::array({{{"name", "folix2_script"}, {"type", "string"}, {"value", script}}})}};
    art.push_back({{"type", "group"}, {"art", json::array({frame})}});
    // One character run spans all the script's units at size 9, and one paragraph run covers it.
    stories.push_back({{"text", script},
                       {"charRuns", json::array({{{"features", {{"size", 9.0}}}, {"length", units}}})},
                       {"paraRuns", json::array({{{"count", 1}, {"features", json::object()}}})},
                       {"kerns", json::array()}});
  }
  json doc = {{"format", "standin-document"},
              {"version", 1},
              {"artboard", json::array({0.0, 842.0, 595.0, 0.0})},
              {"layers", json::array({{{"title", "Cards"}, {"art", art}}})},
              {"stories", stories}};
  return doc.dump();
}

// Processor time of the whole process, all threads included, not time on the clock.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The resident peak is set back to what is resident now, so that each run shows its own.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

long PeakResidentNowKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void ComposeAndSave(benchmark::State& state, bool table) {
  const int n = static_cast<int>(state.range(0));
  // Text and table runs of the same n share this folder; it is removed after the loop.
  const fs::path folder = fs::temp_directory_path() / ("compose_bench_cards" + std::to_string(n));
  fs::create_directories(folder);
  std::ofstream(folder / "document.json") << MakeCards(n, table);
  std::ofstream(folder / "records.csv", std::ios::binary) << MakeRecords(n);
  const host::ScenarioContext context{folder, folder, {}};
  double composeSeconds = 0, saveSeconds = 0, jsonSeconds = 0, peakPerRecord = 0, savePeakPerRecord = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshHost();
    if (host::LoadPluginFolder(FOLIX_PLUGIN_DIR) != kNoErr || host::StartPlugins() != kNoErr) {
      state.SkipWithError("the plug-ins did not start");
      break;
    }
    std::string error = host::RunScenario(
        "open document.json\ncopy-in records.csv C:\\Users\\standin\\Documents\\records.csv\n"
        "show-panel FOLIX2\nflyout FOLIX2 1\nfile-dialog C:\\Users\\standin\\Documents\\records.csv\n"
        "tick 12\nselect-row FOLIX2 1\n",
        context, "compose_bench");
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    // Resetting the peak here makes the peak read later start from what compose and save take.
    ResetPeakResident();
    const long residentBefore = ResidentKb();
    state.ResumeTiming();
    const double start = ProcessSeconds();
    error = host::RunScenario("flyout FOLIX2 4\ntick 12\n", context, "compose_bench");
    const double composed = ProcessSeconds();
    const long residentComposed = ResidentKb();
    // Reset again after composing, so PeakResidentNowKb now reflects the save alone.
    ResetPeakResident();
    // The runner's "save": the document, then its picture, each timed.
    const host::doc::Document* doc = host::doc::documents().current();
    // A missing current document is turned into an error, and each later step runs only while
    // error stays empty.
    if (error.empty() && doc == nullptr) error = "no document";
    if (error.empty()) host::io::SaveDocumentFile(*doc, folder / "cards.json", &error);
    const double savedJson = ProcessSeconds();
    if (error.empty()) host::io::ExportSvgFile(*doc, folder / "cards.svg", &error);
    const double saved = ProcessSeconds();
    state.PauseTiming();
    if (!error.empty()) state.SkipWithError(error.c_str());
    composeSeconds = composed - start;
    saveSeconds = saved - composed;
    jsonSeconds = savedJson - composed;
    // The larger of the save's peak and what was resident right after composing, above what was
    // resident before composing.
    const long peak = std::max(PeakResidentNowKb(), residentComposed);
    peakPerRecord = static_cast<double>(peak - residentBefore) * 1024 / n;
    // The save's own peak above what composing left resident, in bytes per record.
    savePeakPerRecord = static_cast<double>(PeakResidentNowKb() - residentComposed) * 1024 / n;
    FreshHost();
    state.ResumeTiming();
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["compose_cpu_s"] = composeSeconds;
  state.counters["save_cpu_s"] = saveSeconds;
  state.counters["save_json_cpu_s"] = jsonSeconds;
  // The SVG's share is the whole save less the JSON part, as both start from the same clock
  // reading.
  state.counters["save_svg_cpu_s"] = saveSeconds - jsonSeconds;
  // Zero compose time would divide by zero, so the ratio is reported as 0 then.
  state.counters["save_per_compose"] = composeSeconds > 0 ? saveSeconds / composeSeconds : 0;
  state.counters["peak_rss_per_record"] = peakPerRecord;
  state.counters["save_peak_rss_per_record"] = savePeakPerRecord;
}

// Each wrapper binds one example folder name.
void BM_ComposeAll(benchmark::State& state) { ComposeAll(state, "demo"); }
void BM_ComposeObjects(benchmark::State& state) { ComposeAll(state, "objects"); }

void BM_SaveTextCards(benchmark::State& state) { ComposeAndSave(state, false); }
void BM_SaveTableCards(benchmark::State& state) { ComposeAndSave(state, true); }

// Iterations(1) runs each size once, because each run composes the whole document; oN fits the
// times to linear growth in N.
BENCHMARK(BM_ComposeObjects)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
BENCHMARK(BM_ComposeAll)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_SaveTextCards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveTableCards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
