#pragma once
// The encoding test run over a text in pieces, as a file is read: the checks for control
// bytes and JIS escapes and every encoding's score in one pass, and the scores left alone
// once the bytes still to come can no longer change the verdict.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datamerge {

class EncodingScan {
 public:
  // The bytes still to be taken after Feed returns, at most.
  static constexpr std::size_t kKeep = 8;
  static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

  // expectedSize: the length of the whole text when known; it lets the scores stop early.
  explicit EncodingScan(std::uint64_t expectedSize = kUnknownSize) : expected_(expectedSize) {}

  // Reads the next bytes of the text and returns how many of them were taken; the others
  // (at most kKeep) must start the bytes of the next call. With last, the text ends with
  // them and all are taken. The text ends at its first NUL: nothing after it counts.
  std::size_t Feed(std::string_view bytes, bool last);

  // The code DetectTextEncoding gives for the text fed (after the last Feed); before it, the
  // code that the bytes fed so far give.
  int Verdict() const;
  // Whether the scores can no longer change the verdict, whatever bytes are still to come
  // (control bytes and JIS escapes still can).
  bool Decided() const { return decided_ != 0; }
  bool SawNul() const { return ended_ && nul_; }
  // Bytes of 0x80 and above before the first NUL.
  std::uint64_t HighBytes() const { return high_; }

 private:
  void Score(const unsigned char* p, std::size_t to, std::size_t n);
  void CheckEscapes(const unsigned char* p, std::size_t to, std::size_t n);
  void DecideIfBound(std::uint64_t end);

  std::uint64_t expected_;
  std::uint64_t base_ = 0;  // position in the text of the first byte of the next Feed
  bool ended_ = false, nul_ = false;
  unsigned char control_ = 0, highOrEscape_ = 0;
  bool jis_ = false;
  std::uint64_t high_ = 0;
  int decided_ = 0;  // a verdict the scores can no longer change, else 0

  // Each score reads the text its own way; where each will read next, as text positions.
  std::uint64_t atSjis_ = 0, atEuc_ = 0, atEucForm_ = 0, atUtf8_ = 0;
  long long sjis_ = 0, euc_ = 0, utf8_ = 0, utf8Bad_ = 0;
  bool eucIllFormed_ = false;
  bool utf8Throughout_ = true;  // no byte so far keeps the text from being UTF-8
  bool markChecked_ = false;
};

}  // namespace datamerge
