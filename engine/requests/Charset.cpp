/*
 * Converts text between the engine's byte charsets and the text engine's UTF-16, and encodes
 * Shift-JIS as PDF text strings. ToPdfTextString looks two-byte characters up in a JIS X 0208
 * row-cell table. The table is built once, on first use, through the platform's code page 932
 * conversion. GetTextInCharset and InsertTextInCharset release their range on every path once the
 * text suite is found.
 */
#include "engine/requests/Charset.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/Suites.h"
#include "sdk/Errors.h"

namespace {

// The JIS X 0208 row-cell table (rows and cells 33 to 126) after the published mapping: the
// Windows code page's double-byte characters of rows 1-8 and 16-84, with the seven points where
// the published table differs.
const std::array<uint16_t, 94 * 94>& JisX0208Table() {
  // Built once in a function-local static. Cells stay 0 for rows 9 to 15 and above 84, and where
  // the code page rejects the pair.
  static const std::array<uint16_t, 94 * 94> table = [] {
    std::array<uint16_t, 94 * 94> t{};
    for (int row = 33; row <= 126; ++row) {
      int ku = row - 32;
      if (ku > 8 && ku < 16) continue;
      if (ku > 84) continue;
      for (int cell = 33; cell <= 126; ++cell) {
        // Row and cell become Shift-JIS bytes. E.g. row 47, cell 33 gives lead 48 / 2 + 112 = 136
        // and, for an odd row, trail 33 + 31 = 64. Row 48, cell 33 gives lead 136 and, for an even
        // row, trail 33 + 126 = 159. From cell 96 on, odd rows add 32.
        int lead = (row + 1) / 2 + (row <= 94 ? 112 : 176);
        int trail = (row & 1) ? cell + (cell >= 96 ? 32 : 31) : cell + 126;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        WCHAR unit = 0;
        // Only a pair that converts to exactly one UTF-16 unit fills its cell.
        if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, 2, &unit, 1) == 1) {
          t[(row - 33) * 94 + (cell - 33)] = unit;
        }
      }
    }
    const struct {
      int row, cell;
      uint16_t unit;
    } published[] = {{33, 64, 0x005C}, {33, 65, 0x301C}, {33, 66, 0x2016}, {33, 93, 0x2212},
                     {33, 113, 0x00A2}, {33, 114, 0x00A3}, {34, 76, 0x00AC}};
    // Applied after the platform pass, so these entries win.
    for (const auto& p : published) t[(p.row - 33) * 94 + (p.cell - 33)] = p.unit;
    return t;
  }();
  return table;
}

uint16_t JisToUnicode(unsigned char lead, unsigned char trail) {
  // Inverse of the table's byte arithmetic. E.g. lead 136 gives row 272 - 353 + 128 = 47, and
  // trail 64 gives cell 33. Trail 159 (above 0x9E) moves to row 48, cell 159 - 126 = 33.
  int row = lead * 2 - 353 + (lead < 0xA0 ? 128 : 0);
  int cell;
  if (trail > 0x9E) {
    ++row;
    cell = trail - 126;
  } else {
    cell = trail < 0x80 ? trail - 31 : trail - 32;
  }
  // Out-of-range pairs give 0, which ToPdfTextString writes as two zero bytes.
  if (row < 33 || row > 126 || cell < 33 || cell > 126) return 0;
  return JisX0208Table()[(row - 33) * 94 + (cell - 33)];
}

// Named escapes for the PDF string specials; other control and non-ASCII bytes become three octal
// digits, e.g. 0xFE becomes \376.
void AppendPdfByte(std::string& out, unsigned char b) {
  switch (b) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '(': out += "\\("; return;
    case ')': out += "\\)"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  if (b < 0x20 || b >= 0x80) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%3.3o", b);
    out += octal;
  } else {
    out.push_back(static_cast<char>(b));
  }
}

}  // namespace

int TrailByteCount(unsigned char byte, int charset) {
  if (charset == 0) return IsShiftJisLeadByte(byte);
  if (IsUtf8Charset(charset)) return Utf8TrailCount(byte);
  return 0;
}

int CharacterLength(const char* p, int charset) {
  if (p == nullptr || *p == 0) return 0;
  int n = 1 + TrailByteCount(static_cast<unsigned char>(*p), charset);
  // Stops at a terminator inside the character, so a lead byte directly followed by NUL counts as
  // 1.
  for (int k = 1; k < n; ++k) {
    if (p[k] == 0) return k;
  }
  return n;
}

int32_t GetTextInCharset(TextRangeRef range, int maxUnits, char* destination, int destinationSize,
                         int charset) {
  // Emptied first, so every failure leaves an empty string.
  if (destination != nullptr && destinationSize > 0) destination[0] = 0;
  if (sATETextRange == nullptr) return kSuiteNotFoundErr;
  int32_t result = 0;
  if (destination != nullptr && destinationSize > 0 && maxUnits > 0) {
    int32_t length = 0;
    if (IsUtf8Charset(charset)) {
      // One extra unit for the terminator. The reported length is clamped to 0..maxUnits before it
      // is written.
      std::vector<uint16_t> units(static_cast<size_t>(maxUnits) + 1, 0);
      result = sATETextRange->GetContents(range, units.data(), maxUnits, &length);
      if (result == 0) {
        units[static_cast<size_t>(std::min(std::max(length, 0), maxUnits))] = 0;
        Utf16ToUtf8(units.data(), destination, destinationSize);
      }
    } else {
      // The platform call keeps max - 1 bytes and a terminator.
      int max = std::min(maxUnits + 1, destinationSize);
      result = sATETextRange->GetContentsPlatform(range, destination, max, &length);
      if (result != 0) destination[0] = 0;
    }
  }
  sATETextRange->Release(range);
  return result;
}

std::vector<uint16_t> ShiftJisToUnits(const char* text) {
  size_t length = std::strlen(text);
  // Bounded at three UTF-8 bytes per input byte. The UTF-16 buffer gets the same count of units.
  std::vector<char> utf8(3 * (length + 1));
  ShiftJisToUtf8(text, utf8.data(), static_cast<int>(utf8.size()));
  std::vector<uint16_t> units(3 * (length + 1));
  Utf8ToUtf16(utf8.data(), units.data(), static_cast<int>(units.size()));
  return units;
}

int32_t InsertTextInCharset(TextRangeRef range, const char* text, int charset) {
  if (sATETextRange == nullptr) return kSuiteNotFoundErr;
  int32_t result = 0;
  if (text != nullptr) {
    std::vector<uint16_t> units;
    if (IsUtf8Charset(charset)) {
      // Each UTF-8 byte yields at most one UTF-16 unit, so strlen + 2 leaves room for the
      // terminator.
      units.assign(std::strlen(text) + 2, 0);
      Utf8ToUtf16(text, units.data(), static_cast<int>(units.size()));
    } else {
      units = ShiftJisToUnits(text);
    }
    // Length -1: the units are NUL-terminated.
    result = sATETextRange->InsertAfter(range, units.data(), -1);
  }
  sATETextRange->Release(range);
  return result;
}

int ToPdfTextString(const char* text, char* destination, int destinationSize) {
  if (destination == nullptr || destinationSize < 1) return 0;
  destination[0] = 0;
  std::string out = "\\376\\377";
  // A destination of 8 bytes or fewer can't hold the marker and a terminator: 0 and an empty
  // string.
  if (static_cast<int>(out.size()) >= destinationSize) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  while (*s != 0) {
    uint16_t value;
    // A lead byte followed by NUL is taken as a single byte.
    if (IsShiftJisLeadByte(*s) && s[1] != 0) {
      value = JisToUnicode(s[0], s[1]);
      s += 2;
    } else {
      value = *s++;
    }
    std::string piece;
    // Every value takes two escaped bytes, high first; e.g. 'A' (0x41) becomes "\000A".
    AppendPdfByte(piece, static_cast<unsigned char>(value >> 8));
    AppendPdfByte(piece, static_cast<unsigned char>(value & 0xFF));
    // The whole piece and the terminator must fit, so an escape is never split; the first piece
    // that doesn't fit ends the text.
    if (out.size() + piece.size() + 1 > static_cast<size_t>(destinationSize)) break;
    out += piece;
  }
  std::memcpy(destination, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}
