#pragma once
// Encoding test for loaded CSV files and the converters that bring EUC-JP and
// ISO-2022-JP (JIS) text to Shift_JIS and on to UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace datamerge {

// Codes returned by DetectTextEncoding.
inline constexpr int kEncodingUndecided = -1;
inline constexpr int kEncodingNonText = 0;
inline constexpr int kEncodingAscii = 1;
inline constexpr int kEncodingIso2022Jp = 2;
inline constexpr int kEncodingEucJp = 3;
inline constexpr int kEncodingShiftJis = 4;
inline constexpr int kEncodingUtf8 = 5;

// Guesses the encoding of a text; only the bytes before the first NUL count. A text that is
// UTF-8 throughout (as the standard has it: no overlong form, surrogate or code point past
// U+10FFFF, and no character cut short by its end) and holds a character of more than one byte
// is UTF-8; others go by the scores. A UTF-8 byte-order mark at its start scores for UTF-8
// alone, as a character of three bytes.
int DetectTextEncoding(std::string_view text);

// 3 when the text starts with a UTF-8 byte-order mark, else 0. The mark is no part of the
// decoded text, whatever the encoding of the bytes after it.
inline std::size_t ByteOrderMarkLength(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

// Drops a ^Z (an old end-of-file mark) that ends a decoded text, so that it makes no record.
inline void DropEndOfFileMark(std::string& text) {
  if (!text.empty() && text.back() == '\x1A') text.pop_back();
}

inline uint16_t MakeWord16(unsigned a, unsigned b) {
  return static_cast<uint16_t>(((a & 0xFFu) << 8) | (b & 0xFFu));
}
inline unsigned HighByte(uint16_t x) { return (x >> 8) & 0xFFu; }
inline unsigned LowByte(uint16_t x) { return x & 0xFFu; }

// One JIS X 0208 code (row byte high) as its Shift_JIS code (lead byte high).
uint16_t JisToShiftJis(uint16_t code);

// Whole-text converters; the source ends at its first NUL. The Shift_JIS result is never
// longer than the source.
std::string EucJpToShiftJis(std::string_view source);
std::string Iso2022JpToShiftJis(std::string_view source);

// The same a piece at a time: converts the whole sequences at the front of s onto out and
// returns how many bytes they took; the rest waits for the next piece. The last piece is
// taken whole, as the whole-text converters take the end of a text. Pieces so converted give
// what the whole text gives.
enum class Iso2022JpMode { kSingle, kDouble, kKana };
std::size_t EucJpToShiftJisPiece(std::string_view s, bool last, std::string& out);
std::size_t Iso2022JpToShiftJisPiece(std::string_view s, bool last, Iso2022JpMode& mode, std::string& out);

// EUC-JP or JIS to UTF-8 through Shift_JIS (code page 932). False when the converter
// fails; the target is then empty.
bool EucJpToUtf8(std::string_view source, std::string& target);
bool Iso2022JpToUtf8(std::string_view source, std::string& target);

// Decides the encoding of a loaded file's text and turns it into UTF-8 in place (a UTF-8
// byte-order mark and a final ^Z are dropped). Returns the code found; for codes other than ASCII,
// ISO-2022-JP, EUC-JP, Shift_JIS and UTF-8 the text is left as it was and the caller
// refuses it. A conversion that fails gives kEncodingUndecided.
int DecodeToUtf8(std::string& text);

}  // namespace datamerge
