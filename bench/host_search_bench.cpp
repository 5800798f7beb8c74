// The host search over a drive of 30,000 entries (100 folders of 300 files, two hosts): the
// walk's own work over an in-memory listing, and the whole search over the sandbox through
// the system's file search. Entries per second are reported.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "installer/hosts/HostSearch.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "win/testing/MachineScript.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

using namespace cairnset;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 299;  // with "." and "..", and the folder itself at the root

// The in-memory drive, built once and shared by every run. Each key is a folder path with no
// trailing backslash ("C:" for the root) and maps to that folder's listing.
std::map<std::string, std::vector<FolderEntry>>& Tree() {
  static std::map<std::string, std::vector<FolderEntry>> tree;
  return tree;
}

// Lists a folder from the tree. The pattern is cut at its last backslash, so "C:\Folder1000\*"
// looks up "C:\Folder1000" and "C:\*" looks up "C:". A folder not in the tree gives false, as a
// failed listing would.
bool ListTree(const char* pattern, std::vector<FolderEntry>& entries) {
  std::string p = pattern;
  auto it = Tree().find(p.substr(0, p.find_last_of('\\')));
  if (it == Tree().end()) return false;
  entries = it->second;
  return true;
}

void BuildTree() {
  // The tree is built on the first call only; a second run would otherwise append every entry
  // again.
  if (!Tree().empty()) return;
  auto& root = Tree()["C:"];
  // Each of the 100 folders gets one entry at the root and a listing of ".", ".." and 299 files,
  // 301 entries in all.
  for (int f = 0; f < kFolders; ++f) {
    std::string name = "Folder" + std::to_string(1000 + f);
    root.push_back(FolderEntry{name, true, false});
    auto& files = Tree()["C:\\" + name];
    files.push_back(FolderEntry{".", true, false});
    files.push_back(FolderEntry{"..", true, false});
    for (int i = 0; i < kFilesPerFolder; ++i) files.push_back(FolderEntry{"file" + std::to_string(i) + ".dat", false, false});
  }
  // The only file in the tree whose name is among the names in the search key.
  Tree()["C:\\Folder1010"].push_back(FolderEntry{"Illustrator.exe", false, false});
}

void Prepare() {
  win::WinScript::Reset();
  win::WindowScript::Reset();
  // Each run starts from reset scripted window and system state and from a fresh setup state,
  // whose search key names the executables looked for.
  CreateSetupState(nullptr);
  CopyText(g_setup->searchKey, kTextSize, "Illustrator.exe, InDesign.exe", Reading::kSystem);
}

void BM_HostWalkInMemory(benchmark::State& state) {
  BuildTree();
  Prepare();
  // Routes the walk's listings through ListTree. It is reset to nullptr after the loop, so the
  // sandbox benchmark lists through the system.
  SetFolderLister(&ListTree);
  for (auto _ : state) {
    SearchHosts();
    benchmark::DoNotOptimize(g_setup->hostCount);
  }
  // The count comes from the last pass; the items per second assume that every pass walks the same
  // entries.
  state.counters["entries"] = g_setup->searchCount;
  state.SetItemsProcessed(state.iterations() * g_setup->searchCount);
  SetFolderLister(nullptr);
  FreeSetupState();
}
BENCHMARK(BM_HostWalkInMemory)->Unit(benchmark::kMillisecond);

void BM_HostSearchSandbox(benchmark::State& state) {
  Prepare();
  // Creates the same folders and files on disk under the sandbox. Both create_directories and the
  // empty file writes also succeed when an earlier run left them in place.
  for (int f = 0; f < kFolders; ++f) {
    auto folder = win::WinScript::HostPath("C:\\Folder" + std::to_string(1000 + f));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kFilesPerFolder; ++i) std::ofstream(folder / ("file" + std::to_string(i) + ".dat"));
  }
  // The executable gets "MZ" as its only content, and then a file version from the machine script;
  // the other files stay empty.
  std::ofstream(win::WinScript::HostPath("C:\\Folder1010\\Illustrator.exe")) << "MZ";
  win::MachineScript::SetFileVersion("C:\\Folder1010\\Illustrator.exe", 17, 0);
  for (auto _ : state) {
    SearchHosts();
    benchmark::DoNotOptimize(g_setup->hostCount);
  }
  state.counters["entries"] = g_setup->searchCount;
  state.SetItemsProcessed(state.iterations() * g_setup->searchCount);
  FreeSetupState();
}
BENCHMARK(BM_HostSearchSandbox)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
