// The CSV store on a large Shift_JIS file: loading with conversion, and reading every cell.
#include <benchmark/benchmark.h>

#include <iconv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "datamerge/common/EncodingScan.h"
#include "datamerge/common/TextEncoding.h"
#include "frame/text/CodePageText.h"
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
  std::string value;
  for (auto _ : state) {
    cells = 0;
    int records = CsvRecordCount();
    for (int r = 0; r < records; ++r) {
      for (int c = 0;; ++c) {
        if (!CsvReadCellInto(r, c, value)) break;
        benchmark::DoNotOptimize(value.data());
        ++cells;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheCsvStore().Text()->size()));
  state.SetComplexityN(CsvRecordCount());
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ReadEveryCell)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

std::string HostBytes(const std::string& path) {
  std::ifstream in(win::WinScript::HostPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The encoding test fed as a file is read, its size known so that it may stop its scores early.
int DetectAsRead(const std::string& bytes) {
  constexpr std::size_t kPiece = 64 * 1024;
  EncodingScan scan(bytes.size());
  for (std::size_t at = 0;;) {
    const std::size_t count = std::min(kPiece, bytes.size() - at);
    at += scan.Feed(std::string_view(bytes).substr(at, count), at + count == bytes.size());
    if (at == bytes.size()) break;
  }
  return scan.Verdict();
}

// The load's two steps alone over the 50 MB file's bytes: the encoding test, and the Shift_JIS
// converter into a text whose memory is kept from one run to the next.
void BM_DetectShiftJis50MB(benchmark::State& state) {
  const std::string sjis = HostBytes(MakeFile(50 * kMegabyte));
  for (auto _ : state) {
    if (DetectAsRead(sjis) != kEncodingShiftJis) state.SkipWithError("not found to be Shift_JIS");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sjis.size()));
}
BENCHMARK(BM_DetectShiftJis50MB)->Unit(benchmark::kMillisecond);

// The encoding test over 20 MB of UTF-8 records in Japanese (0), Thai (1) and Korean (2): every
// Thai character begins with E0 and many Hangul syllables with ED, the leads whose second byte
// decides whether they begin a character at all.
void BM_DetectUtf8(benchmark::State& state) {
  static const std::vector<std::vector<std::string>> kWords = {
      {"山田太郎", "東京都千代田区丸の内", "さとうはなこ", "大阪府大阪市北区梅田", "備考"},
      {"สมชาย ใจดี", "กรุงเทพมหานคร", "เชียงใหม่", "ถนนสุขุมวิท", "หมายเหตุ"},
      {"홍길동", "서울특별시 종로구", "한국", "현대택시", "대한민국 해운대"},
  };
  const std::vector<std::string>& words = kWords[static_cast<std::size_t>(state.range(0))];
  std::string text = "id,name,town,note\r\n";
  for (std::size_t i = 1; text.size() < 20 * kMegabyte; ++i) {
    text += std::to_string(i) + "," + words[i % 5] + "," + words[(i + 1) % 5] + " " + std::to_string(i % 97) + "," +
            words[(i + 3) % 5] + "\r\n";
  }
  for (auto _ : state) {
    if (DetectAsRead(text) != kEncodingUtf8) state.SkipWithError("not found to be UTF-8");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DetectUtf8)->DenseRange(0, 2)->ArgName("script")->Unit(benchmark::kMillisecond);

void BM_ConvertShiftJis50MB(benchmark::State& state) {
  const std::string sjis = HostBytes(MakeFile(50 * kMegabyte));
  std::string utf8;
  for (auto _ : state) {
    utf8.clear();
    if (!AppendShiftJisAsUtf8(sjis.data(), sjis.size(), utf8)) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(utf8.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sjis.size()));
}
BENCHMARK(BM_ConvertShiftJis50MB)->Unit(benchmark::kMillisecond);

// Seconds of this thread's processor time (its system time included, page faults and
// reads among it): on a busy machine the time on the clock says more about the others.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds that glibc's iconv takes to turn the bytes from CP932 into UTF-8, into one buffer.
double IconvSeconds(const std::string& sjis, std::string& out) {
  const auto start = std::chrono::steady_clock::now();
  iconv_t cd = iconv_open("UTF-8", "CP932");
  out.resize(sjis.size() * 3);
  char* in = const_cast<char*>(sjis.data());
  char* to = out.data();
  std::size_t inLeft = sjis.size(), outLeft = out.size();
  iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Loads the file and reads every cell, in seconds.
double LoadAndReadSeconds(const std::string& path, std::size_t& cells) {
  const auto start = std::chrono::steady_clock::now();
  if (LoadCsvFile(path.c_str()) != 1) return -1;
  std::string value;
  cells = 0;
  const int records = CsvRecordCount();
  for (int r = 0; r < records; ++r) {
    for (int c = 0; CsvReadCellInto(r, c, value); ++c) {
      benchmark::DoNotOptimize(value.data());
      ++cells;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds to write one byte in every page of bytes of memory new to the process (mapped for
// it: the heap might hand out pages it already has).
double FreshMemorySeconds(std::size_t bytes) {
  const auto start = std::chrono::steady_clock::now();
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return -1;
  auto* memory = static_cast<char*>(mapped);
  for (std::size_t k = 0; k < bytes; k += 4096) memory[k] = 1;
  benchmark::DoNotOptimize(memory);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  munmap(mapped, bytes);
  return seconds;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The most memory a load takes above what the process held before it, as a multiple of the
// file's size: measured in a child process of its own, so that its peak is the load's.
double PeakLoadMemoryRatio(const std::string& path, std::size_t bytes) {
  ClearCsvStore();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const long before = ResidentKb();
    long grown = -1;
    if (LoadCsvFile(path.c_str()) == 1) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      grown = usage.ru_maxrss - before;
    }
    if (write(pipeEnds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  long grown = -1;
  if (read(pipeEnds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return grown < 0 ? -1 : static_cast<double>(grown) * 1024 / static_cast<double>(bytes);
}

// Load, conversion and reading every cell of a Shift_JIS file of state.range(0) MB, beside
// iconv's conversion of the same bytes in the same run; "vs_iconv" is the store's speed over
// iconv's (1 = as fast), by the clock and by processor time.
void BM_LoadAndReadEveryCell(benchmark::State& state) {
  const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
  const std::string path = MakeFile(megabytes * kMegabyte);
  const std::string sjis = HostBytes(path);
  std::string converted;
  double store = 0, baseline = 0, storeCpu = 0, baselineCpu = 0, first = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    double cpu = CpuSeconds();
    const double seconds = LoadAndReadSeconds(path, cells);
    storeCpu += CpuSeconds() - cpu;
    if (seconds < 0) {
      state.SkipWithError("load failed");
      return;
    }
    if (store == 0) first = seconds;
    store += seconds;
    cpu = CpuSeconds();
    baseline += IconvSeconds(sjis, converted);
    baselineCpu += CpuSeconds() - cpu;
    state.SetIterationTime(seconds);
  }
  const double mb = static_cast<double>(sjis.size()) / kMegabyte * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sjis.size()));
  state.SetComplexityN(static_cast<int64_t>(sjis.size()));
  state.counters["store_MB/s"] = mb / store;
  state.counters["iconv_MB/s"] = mb / baseline;
  state.counters["vs_iconv"] = baseline / store;
  state.counters["store_cpu_MB/s"] = mb / storeCpu;
  state.counters["vs_iconv_cpu"] = baselineCpu / storeCpu;
  // The first load writes its text into memory the process never had; later loads take the
  // last text's memory again. Where the system is slow to hand out pages, writing once into as
  // much new memory as the text is the floor of a first load.
  const double one = static_cast<double>(sjis.size()) / kMegabyte;
  state.counters["first_MB/s"] = one / first;
  if (state.iterations() > 1) state.counters["reload_MB/s"] = (mb - one) / (store - first);
  state.counters["fresh_memory_MB/s"] = one / FreshMemorySeconds(converted.size());
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["peak_x_file"] = PeakLoadMemoryRatio(path, sjis.size());
}
BENCHMARK(BM_LoadAndReadEveryCell)
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The 50 MB file as EUC-JP (through iconv): converted a piece at a time on its way through
// Shift_JIS, with the load's peak memory beside the file's size.
void BM_LoadEucJp(benchmark::State& state) {
  std::ifstream in(win::WinScript::HostPath(MakeFile(50 * kMegabyte)), std::ios::binary);
  const std::string sjis((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string euc(sjis.size() * 2, '\0');
  iconv_t cd = iconv_open("EUC-JP", "CP932");
  char* from = const_cast<char*>(sjis.data());
  char* to = euc.data();
  std::size_t fromLeft = sjis.size(), toLeft = euc.size();
  const bool converted = cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  if (!converted) {
    state.SkipWithError("iconv could not make the EUC-JP file");
    return;
  }
  euc.resize(euc.size() - toLeft);
  const std::string path = "C:\\bench\\eucjp.csv";
  std::ofstream(win::WinScript::HostPath(path), std::ios::binary) << euc;
  for (auto _ : state) {
    if (LoadCsvFile(path.c_str()) != 1) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(euc.size()));
  state.counters["peak_x_file"] = PeakLoadMemoryRatio(path, euc.size());
}
BENCHMARK(BM_LoadEucJp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The record index alone over the 50 MB file's UTF-8 text, whole: the block walk (1) beside
// the record-at-a-time reading (0), in the same run; and the same with a Windows path after
// every line break, as escapes (C:\dir\).
void BM_IndexRecords(benchmark::State& state) {
  static const std::string utf8 = [] {
    std::string out;
    IconvSeconds(HostBytes(MakeFile(50 * kMegabyte)), out);
    return out;
  }();
  static const std::string paths = [] {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (std::size_t at = 0; at < utf8.size();) {
      const std::size_t end = std::min(utf8.find("\r\n", at), utf8.size());
      out.append(utf8, at, end - at);
      if (end < utf8.size()) out += "\r\nC:\\dir\\,";
      at = end + 2;
    }
    return out;
  }();
  const std::string& text = state.range(1) != 0 ? paths : utf8;
  std::size_t records = 0;
  for (auto _ : state) {
    CsvRecordIndexer indexer;
    const bool ok = state.range(0) != 0 ? indexer.Extend(text, true) : indexer.ExtendPlain(text, true);
    if (!ok) state.SkipWithError("record too long");
    records = indexer.Records().size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_IndexRecords)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"blocks", "paths"})->Unit(benchmark::kMillisecond);

}  // namespace
