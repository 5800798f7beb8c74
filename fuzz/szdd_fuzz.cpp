// SZDD expansion of any bytes: it never reads or writes out of bounds, never gives more than
// the recorded size (nor more than nine bytes per input byte), and a file packed by the
// literal writer expands back to its bytes. The first input byte also makes a header.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/testing/Szdd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string out = win::ExpandSzdd(bytes);
  if (bytes.size() >= 14 && bytes.compare(0, 4, "SZDD") == 0 && out != bytes) {
    std::uint32_t recorded = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8 |
                             static_cast<unsigned char>(bytes[12]) << 16 |
                             static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[13])) << 24;
    if (out.size() > recorded || out.size() > 9 * bytes.size()) std::abort();
  }
  // The same bytes behind a valid header, with a size taken from the input.
  std::string framed("SZDD\x88\xF0\x27\x33" "A", 9);
  framed += size > 0 ? static_cast<char>(data[0]) : '\0';
  std::uint32_t asked = size > 0 ? static_cast<std::uint32_t>(data[0]) * 37u : 0u;
  for (int i = 0; i < 4; ++i) framed += static_cast<char>(asked >> (8 * i) & 0xFF);
  framed += bytes;
  if (win::ExpandSzdd(framed).size() > asked) std::abort();
  if (win::ExpandSzdd(win::PackSzddLiterals(bytes, 'X')) != bytes) std::abort();
  return 0;
}
