// The CSV store on a large Shift_JIS file: loading with conversion, and reading every cell.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "win/testing/WinScript.h"

namespace {

using namespace datamerge;

std::string ToShiftJis(const std::string& utf8) {
  int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::vector<WCHAR> wide(static_cast<std::size_t>(units));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  int bytes = WideCharToMultiByte(932, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(932, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
  return out;
}

// A Shift_JIS CSV file of about `bytes` bytes with Japanese names, addresses, quoted cells
// holding commas and line breaks, and half-width katakana; written once per size.
std::string MakeFile(std::size_t bytes) {
  static std::map<std::size_t, std::string> made;
  auto it = made.find(bytes);
  if (it != made.end()) return it->second;
  static bool reset = false;
  if (!reset) {
    win::WinScript::Reset();
    reset = true;
  }
  auto sj = [](const char* utf8) { return ToShiftJis(utf8); };
  const std::string names[] = {sj("山田太郎"), sj("佐藤花子"), sj("鈴木一郎"), sj("高橋次郎"), sj("田中美咲")};
  const std::string kana[] = {sj("ﾔﾏﾀﾞ ﾀﾛｳ"), sj("ｻﾄｳ ﾊﾅｺ"), sj("ｽｽﾞｷ ｲﾁﾛｳ"), sj("ﾀｶﾊｼ ｼﾞﾛｳ"), sj("ﾀﾅｶ ﾐｻｷ")};
  const std::string towns[] = {sj("東京都千代田区丸の内"), sj("大阪府大阪市北区梅田"), sj("北海道札幌市中央区"),
                               sj("神奈川県横浜市中区"), sj("福岡県福岡市博多区")};
  const std::string note = sj("備考, "), second = sj("\r\n二行目\"\"です\"\"\"\r\n");
  std::string sjis = sj("番号,氏名,ﾌﾘｶﾞﾅ,住所,金額,備考\r\n");
  sjis.reserve(bytes + 256);
  for (std::size_t i = 1;; ++i) {
    std::string row = std::to_string(i) + "," + names[i % 5] + "," + kana[i % 5] + ",\"" + towns[i % 5] + " " +
                      std::to_string(i % 97) + "-" + std::to_string(i % 13) + "\"," +
                      std::to_string(i * 37 % 100000) + ",\"" + note + std::to_string(i) + second;
    if (sjis.size() + row.size() > bytes) break;
    sjis += row;
  }
  std::string path = "C:\\bench\\data" + std::to_string(bytes) + ".csv";
  std::filesystem::path host = win::WinScript::HostPath(path);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << sjis;
  made[bytes] = path;
  return path;
}

constexpr std::size_t kMegabyte = 1 << 20;

void BM_LoadShiftJis50MB(benchmark::State& state) {
  const std::string path = MakeFile(50 * kMegabyte);
  for (auto _ : state) {
    if (LoadCsvFile(path.c_str()) != 1) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 50 * kMegabyte);
  state.counters["records"] = CsvRecordCount();
}
BENCHMARK(BM_LoadShiftJis50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same file saved as UTF-8: detection, reading and indexing without the code-page step.
void BM_LoadUtf8(benchmark::State& state) {
  const std::string sjisPath = MakeFile(50 * kMegabyte);
  if (LoadCsvFile(sjisPath.c_str()) != 1 || !WriteCsvFile("C:\\bench\\utf8.csv")) {
    state.SkipWithError("could not make the UTF-8 file");
    return;
  }
  const int64_t bytes = static_cast<int64_t>(TheCsvStore().Text()->size());
  for (auto _ : state) {
    if (LoadCsvFile("C:\\bench\\utf8.csv") != 1) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_LoadUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reads every cell of a file of state.range(0) MB; the bytes counted are the UTF-8 text.
void BM_ReadEveryCell(benchmark::State& state) {
  const std::string path = MakeFile(static_cast<std::size_t>(state.range(0)) * kMegabyte);
  if (LoadCsvFile(path.c_str()) != 1) {
    state.SkipWithError("load failed");
    return;
  }
  std::size_t cells = 0;
  for (auto _ : state) {
    cells = 0;
    int records = CsvRecordCount();
    for (int r = 0; r < records; ++r) {
      for (int c = 0;; ++c) {
        auto cell = CsvReadCell(r, c);
        if (!cell) break;
        benchmark::DoNotOptimize(cell->data());
        ++cells;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheCsvStore().Text()->size()));
  state.SetComplexityN(CsvRecordCount());
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ReadEveryCell)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
