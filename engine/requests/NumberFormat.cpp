/*
 * Converts engine numbers between text and values: decimal and hexadecimal parsing, Roman
 * numerals, kanji numerals and 16.16 fixed point. The kanji texts are made once per charset by
 * converting UTF-16 units with WideCharToMultiByte and are kept in function-local statics. The
 * kanji formatters build their result in a std::string and hand it to CopyWhole, which cuts it at
 * a character boundary so a byte limit never splits a multi-byte character.
 */
#include "engine/requests/NumberFormat.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/requests/Charset.h"

namespace {

constexpr size_t kKanjiNumberMax = 255;
constexpr size_t kKanjiDigitsInput = 84;

// Each entry is one encoded character: digits are indexed by digit value, units by place (tens 0,
// hundreds 1, thousands 2), groupUnits by group counted from 万.
struct KanjiTexts {
  std::array<std::string, 10> digits;
  std::array<std::string, 3> units;         // 十 百 千
  std::array<std::string, 10> groupUnits;   // 万 億 兆 京 垓 丈 壌 溝 澗 正
  std::string zero;                         // 零
  std::string point;                        // ・
};

// The input is NUL-terminated and passed with length -1, so the terminator is converted too; the
// zeroed buffer leaves the text empty if nothing is written.
std::string Encode(char16_t unit, bool utf8) {
  char buffer[8] = {};
  const char16_t text[2] = {unit, 0};
  WideCharToMultiByte(utf8 ? CP_UTF8 : 932, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

KanjiTexts MakeTexts(bool utf8) {
  // The digit 0 is 〇 in Shift-JIS and ○ in UTF-8, as texts written before rely on.
  const char16_t digits[10] = {utf8 ? char16_t(0x25CB) : char16_t(0x3007), 0x4E00, 0x4E8C, 0x4E09, 0x56DB,
                               0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D};
  const char16_t units[3] = {0x5341, 0x767E, 0x5343};
  const char16_t groups[10] = {0x4E07, 0x5104, 0x5146, 0x4EAC, 0x5793,
                               0x4E08, 0x58CC, 0x6E9D, 0x6F97, 0x6B63};
  KanjiTexts t;
  for (int i = 0; i < 10; ++i) t.digits[i] = Encode(digits[i], utf8);
  for (int i = 0; i < 3; ++i) t.units[i] = Encode(units[i], utf8);
  for (int i = 0; i < 10; ++i) t.groupUnits[i] = Encode(groups[i], utf8);
  t.zero = Encode(0x96F6, utf8);
  t.point = Encode(0x30FB, utf8);
  return t;
}

// Both tables are built on the first call, whatever charset it asks for; later calls only choose
// one.
const KanjiTexts& Texts(int charset) {
  static const KanjiTexts shiftJis = MakeTexts(false);
  static const KanjiTexts utf8 = MakeTexts(true);
  return IsUtf8Charset(charset) ? utf8 : shiftJis;
}

// Copies whole characters of text while they fit in limit bytes; returns the length.
int CopyWhole(const std::string& text, char* destination, size_t limit, int charset) {
  size_t length = 0;
  while (length < text.size()) {
    size_t k = static_cast<size_t>(CharacterLength(text.c_str() + length, charset));
    // A length of 0 also ends the copy, so the loop cannot stall. limit excludes the terminator,
    // so destination must hold limit + 1 bytes.
    if (k == 0 || length + k > limit) break;
    length += k;
  }
  std::memmove(destination, text.data(), length);
  destination[length] = 0;
  return static_cast<int>(length);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t ParseInt(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  // Only spaces are skipped, not tabs. For "-12" the digits give 12, and 0u - 12 read as int32 is
  // -12.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t value = 0;
  for (; IsDigit(*p); ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t ParseHexValue(const char* text) {
  if (text == nullptr) return 0;
  uint32_t value = 0;
  int digits = 0;
  // Counting stops after 8 digits. Skipped characters include the x of "0x1F": the digits are 0, 1
  // and F, 3 of them, so the result is int16 0x01F = 31.
  for (const char* p = text; *p && digits < 8; ++p) {
    int d;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    else continue;
    value = value << 4 | static_cast<uint32_t>(d);
    ++digits;
  }
  if (digits == 0) return 0;
  if (digits <= 2) return static_cast<int8_t>(value);
  if (digits <= 4) return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

int ToRoman(int value, char* destination, size_t destinationSize) {
  std::string out;
  if (value >= 1 && value <= 9999) {
    // 4321 gives MMMM, then places 3, 2, 1 give CCC, XX, I.
    out.assign(static_cast<size_t>(value / 1000), 'M');
    const char* letters[3][3] = {{"C", "D", "M"}, {"X", "L", "C"}, {"I", "V", "X"}};
    int places[3] = {value / 100 % 10, value / 10 % 10, value % 10};
    for (int i = 0; i < 3; ++i) {
      int d = places[i];
      const char* one = letters[i][0];
      const char* five = letters[i][1];
      const char* ten = letters[i][2];
      // 1994 gives M, then hundreds 9 CM, tens 9 XC, ones 4 IV: MCMXCIV.
      if (d == 9) {
        out += one;
        out += ten;
      } else if (d == 4) {
        out += one;
        out += five;
      } else {
        if (d >= 5) out += five;
        for (int k = 0; k < d % 5; ++k) out += one;
      }
    }
  }
  // An empty destination gets nothing. Otherwise the text is cut to destinationSize - 1 bytes, so
  // the terminator always fits.
  if (destination == nullptr || destinationSize == 0) return 0;
  size_t length = std::min(out.size(), destinationSize - 1);
  std::memcpy(destination, out.data(), length);
  destination[length] = 0;
  return static_cast<int>(length);
}

int FormatKanjiNumber(double value, int decimals, int grouped, char* destination, size_t destinationSize,
                      int charset) {
  if (destination == nullptr || destinationSize == 0) return 0;
  // snprintf first measures, then writes. A negative measure leaves formatted and the result
  // empty.
  int needed = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string formatted(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
  if (needed > 0) std::snprintf(formatted.data(), formatted.size() + 1, "%.*f", decimals, value);

  const KanjiTexts& k = Texts(charset);
  size_t point = formatted.find('.');
  if (point == std::string::npos) point = formatted.size();
  size_t remaining = 0;  // integer digits from the current one to the point
  for (size_t i = 0; i < point; ++i) remaining += IsDigit(formatted[i]) ? 1 : 0;

  std::string out;
  bool inFraction = false;
  bool sinceGroupUnit = false;    // a non-zero digit was written since the last group unit
  bool previousWritten = false;   // the previous digit was a written non-zero digit
  bool previousWasOne = false;
  for (char c : formatted) {
    if (c == '.') {
      out += k.point;
      inFraction = true;
      continue;
    }
    if (!IsDigit(c)) {
      out.push_back(c);
      continue;
    }
    int digit = c - '0';
    if (digit == 0 && out.empty()) {
      out += k.zero;
    } else if (!grouped || inFraction) {
      out += k.digits[digit];
    } else {
      // remaining is the place of the current digit counted from 1 at the ones. A unit is written
      // before a digit and belongs to the digit before it. r == 0 makes the current digit a
      // thousands digit, so the previous digit closed a group. Otherwise units[r - 1] is the
      // previous digit's unit.
      size_t r = remaining % 4;
      if (r == 0) {
        if (sinceGroupUnit) {
          // remaining 4 gives group 0 (万), 8 gives 億. The sinceGroupUnit test keeps 100000000 from
          // reading 一億万.
          size_t group = remaining / 4 - 1;
          if (group < k.groupUnits.size()) out += k.groupUnits[group];  // beyond 正 nothing
          sinceGroupUnit = false;
        }
      } else if (previousWritten) {
        // A written 一 before 十, 百 or 千 is dropped. Tracing 1234: 一, then 千 replaces the 一, then
        // 二百三十四, giving 千二百三十四. 10000 keeps 一万, because nothing is dropped before a group unit.
        if (previousWasOne && out.size() >= k.digits[1].size() &&
            out.compare(out.size() - k.digits[1].size(), std::string::npos, k.digits[1]) == 0) {
          out.erase(out.size() - k.digits[1].size());
        }
        out += k.units[r - 1];
      }
      if (digit != 0) {
        out += k.digits[digit];
        sinceGroupUnit = true;
      }
    }
    // Fraction digits and ungrouped output never set previousWritten, so no unit follows them.
    previousWritten = digit != 0 && grouped && !inFraction;
    previousWasOne = digit == 1;
    if (!inFraction && remaining > 0) --remaining;
  }
  // The limit is the smaller of 255 bytes and destinationSize - 1.
  return CopyWhole(out, destination, std::min(kKanjiNumberMax, destinationSize - 1), charset);
}

int FormatKanjiDigits(char* text, size_t capacity, int charset) {
  if (text == nullptr || capacity == 0) return 0;
  const KanjiTexts& k = Texts(charset);
  std::string out;
  // Reading stops at 84 bytes, at capacity or at the terminator. Later bytes are dropped.
  for (size_t i = 0; i < kKanjiDigitsInput && i < capacity && text[i] != 0; ++i) {
    char c = text[i];
    if (c == '.') out += k.point;
    else if (IsDigit(c)) out += k.digits[c - '0'];
    else out.push_back(c);
  }
  // The result is built apart from text and copied back, so the reading is never disturbed. It is
  // cut to whole characters within capacity - 1 bytes.
  return CopyWhole(out, text, capacity - 1, charset);
}

// 0x00018000 gives 1.5.
float FixedToReal(int32_t fixed) { return static_cast<float>(fixed / 65536.0); }

int32_t RealToFixed(float x) {
  double scaled = static_cast<double>(x) * 65536.0;
  if (std::isnan(scaled)) return 0;
  // The bounds are checked in double before the cast, because casting a double outside int32 range
  // is undefined. 1.5f gives 98304.
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(scaled);  // truncates toward zero
}

int32_t FixedAdd(int32_t a, int32_t b) {
  // The sum is formed in unsigned arithmetic, where overflow wraps: INT32_MAX + 1 gives INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

float FloatAbs(float x) { return x < 0 ? -x : x; }

double DoubleAbs(double x) { return x >= 0 ? x : -x; }
