// Unpacking record sections: LzssDecode against a plain decoder that follows the format's steps
// byte by byte through a 4,113-byte ring, on a 64 KB section and a 4 MB element list of text-like
// and of random bytes, in output bytes per second. Packing is timed on the same inputs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/artdb/Lzss.h"
#include "engine/requests/EngineMemory.h"

namespace {

constexpr std::size_t kSection = 64 * 1024;
constexpr std::size_t kList = 4 * 1024 * 1024;
// The step passed to the block growth of both decoders and the encoder.
constexpr std::size_t kStep = 2 * 1024 * 1024;

// Uses a fixed seed (1 here, 2 in Random), so every run times the same bytes.
std::string TextLike(std::size_t n) {
  static const char* words[] = {"path ", "group ", "Clipped=TRUE ", "stroke ", "fill ", "gradient ",
                                "0.5 ", "100 ", "text ", "Logo ", "\r\n", "segment "};
  std::mt19937 rng(1);
  std::string s;
  while (s.size() < n) s += words[rng() % 12];
  s.resize(n);
  return s;
}

std::string Random(std::size_t n) {
  std::mt19937 rng(2);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Packs through LzssEncode and copies the result into a string, so the global block can be freed
// at once.
std::string Pack(const std::string& plain) {
  void* block = nullptr;
  std::size_t length = 0;
  LzssEncode(&block, &length, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), kStep);
  std::string packed(static_cast<const char*>(block), length);
  FreeGlobalBlock(block);
  return packed;
}

// The decoder as the format describes it: a ring, a flag word, one byte at a time.
std::size_t ReferenceDecode(void** output, const unsigned char* in, std::size_t n, std::size_t step) {
  // Holds 4096 ring positions plus 17 spare bytes. Every index is masked with 0xFFF, so only the
  // first 4096 are written or read.
  unsigned char ring[4096 + 18 - 1] = {};
  // Writing starts at 4078, 18 below the ring's end. The ring starts zeroed, so early matches may
  // copy zeros.
  unsigned r = 4078, flags = 0;
  std::size_t i = 0, o = 0, room = GlobalBlockSize(*output);
  auto put = [&](unsigned char b) {
    // Grows the output block when the next byte would not fit. room is read again because the
    // block may grow by more than was asked.
    if (o + 1 > room) {
      *output = GrowGlobalBlock(*output, o + 1, step);
      room = GlobalBlockSize(*output);
    }
    static_cast<unsigned char*>(*output)[o++] = b;
    ring[r] = b;
    r = (r + 1) & 0xFFF;
  };
  for (;;) {
    // Each flag byte is loaded with 0xFF00 above it. Every shift moves those ones down, and after
    // eight shifts bit 8 is clear again, so a new flag byte is read every eight tokens. For
    // example, 0xFF05 gives a literal, a match, a literal, then five matches.
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      // When the input runs out, decoding ends, even in the middle of a match.
      if (i >= n) break;
      flags = in[i++] | 0xFF00u;
    }
    if (flags & 1) {
      if (i >= n) break;
      put(in[i++]);
    } else {
      if (i >= n) break;
      const unsigned a = in[i++];
      if (i >= n) break;
      const unsigned b = in[i++];
      // A match is a 12-bit ring position and a 4-bit length. For a=0x34 and b=0x5A the position
      // is 0x534 and count is 12, and the loop copies count+1 = 13 bytes; lengths run from 3 to
      // 18.
      const unsigned p = a | ((b & 0xF0u) << 4);
      const unsigned count = (b & 0x0Fu) + 2;
      // Copied bytes pass through put into the ring as they are read, so a match that overlaps the
      // write position repeats its own output.
      for (unsigned k = 0; k <= count; ++k) put(ring[(p + k) & 0xFFF]);
    }
  }
  // The number of bytes written; the benchmark checks it against the unpacked size.
  return o;
}

const std::string& Input(int which) {
  // Built on first use and kept, so the inputs and their packed forms are made before any timed
  // loop. They are in the order of kNames.
  static const std::string inputs[] = {TextLike(kSection), Random(kSection), TextLike(kList), Random(kList)};
  return inputs[which];
}
const std::string& Packed(int which) {
  static const std::string packed[] = {Pack(Input(0)), Pack(Input(1)), Pack(Input(2)), Pack(Input(3))};
  return packed[which];
}
const char* kNames[] = {"section64K/text", "section64K/random", "list4M/text", "list4M/random"};

void BM_LzssDecode(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string& packed = Packed(which);
  for (auto _ : state) {
    void* block = nullptr;
    std::size_t length = 0;
    LzssDecode(&block, &length, reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), kStep);
    benchmark::DoNotOptimize(block);
    FreeGlobalBlock(block);
  }
  // Counted in unpacked bytes, so all three benchmarks compare in the same bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input(which).size()));
  state.SetLabel(kNames[which]);
}

void BM_ReferenceDecode(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string& packed = Packed(which);
  for (auto _ : state) {
    void* block = nullptr;
    const std::size_t length =
        ReferenceDecode(&block, reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), kStep);
    // A length other than the input's means the packed data did not decode back to the input, and
    // the run is marked failed.
    if (length != Input(which).size()) state.SkipWithError("reference decoder lost bytes");
    benchmark::DoNotOptimize(block);
    FreeGlobalBlock(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Input(which).size()));
  state.SetLabel(kNames[which]);
}

void BM_LzssEncode(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string& plain = Input(which);
  for (auto _ : state) {
    void* block = nullptr;
    std::size_t length = 0;
    LzssEncode(&block, &length, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), kStep);
    benchmark::DoNotOptimize(block);
    FreeGlobalBlock(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
  state.SetLabel(kNames[which]);
}

// Arguments 0 to 3 select the input and its label.
BENCHMARK(BM_LzssDecode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceDecode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzssEncode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
