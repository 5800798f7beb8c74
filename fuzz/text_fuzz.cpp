// Arbitrary bytes through the code-page layer, the shared converters and the engine's
// multi-byte routines. The first byte picks the charset and the switches; the rest is split at
// the first 0x01 into a subject and a pattern.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/requests/Charset.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"
#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const int charset = control & 3;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t split = rest.find('\x01');
  std::string subject = rest.substr(0, split);
  std::string pattern = split == std::string::npos ? std::string() : rest.substr(split + 1);
  // Embedded NULs end the texts as they would in the engine.
  subject = subject.c_str();
  pattern = pattern.c_str();

  // The Windows layer with raw bytes, lengths given (NULs included).
  static const UINT pages[] = {932, 949, CP_UTF8, CP_ACP};
  UINT page = pages[(control >> 2) & 3];
  std::vector<WCHAR> wide(rest.size() + 1);
  int units = MultiByteToWideChar(page, (control & 0x10) ? MB_ERR_INVALID_CHARS : 0, rest.data(),
                                  static_cast<int>(rest.size()), wide.data(), static_cast<int>(wide.size()));
  if (units > 0) {
    std::vector<char> back(static_cast<size_t>(units) * 4 + 1);
    BOOL used = FALSE;
    WideCharToMultiByte(page, 0, wide.data(), units, back.data(), static_cast<int>(back.size()), nullptr,
                        page == CP_UTF8 ? nullptr : &used);
  }
  std::vector<WCHAR> raw(rest.size() / 2 + 1, 0);
  for (size_t i = 0; i + 1 < rest.size(); i += 2) {
    raw[i / 2] = static_cast<WCHAR>(static_cast<uint8_t>(rest[i]) | static_cast<uint8_t>(rest[i + 1]) << 8);
  }
  char small[7];
  WideCharToMultiByte(CP_UTF8, 0, raw.data(), static_cast<int>(raw.size()), small, sizeof small, nullptr, nullptr);

  // Shared converters, with tight destinations.
  const int room = 1 + control % 37;
  std::vector<char> bytes(static_cast<size_t>(room));
  ShiftJisToUtf8(subject.c_str(), bytes.data(), room);
  Utf8ToShiftJis(subject.c_str(), bytes.data(), room);
  KoreanToUtf8(subject.c_str(), bytes.data(), room);
  std::vector<char16_t> utf16(static_cast<size_t>(room));
  Utf8ToUtf16(subject.c_str(), utf16.data(), room);
  Utf16ToUtf8(reinterpret_cast<const uint16_t*>(raw.data()), bytes.data(), room);
  ToPdfTextString(subject.c_str(), bytes.data(), room);

  // Shift-JIS text that the code page takes whole comes back from UTF-8 as the same characters
  // (a character with two codes comes back as its usual one, which then stays).
  if (!subject.empty() &&
      MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, subject.data(), static_cast<int>(subject.size()), nullptr, 0) > 0) {
    const int big = static_cast<int>(subject.size()) * 3 + 1;
    std::vector<char> utf8(static_cast<size_t>(big)), sjis(static_cast<size_t>(big)), again(static_cast<size_t>(big));
    ShiftJisToUtf8(subject.c_str(), utf8.data(), big);
    Utf8ToShiftJis(utf8.data(), sjis.data(), big);
    ShiftJisToUtf8(sjis.data(), again.data(), big);
    if (std::string(utf8.data()) != again.data()) __builtin_trap();
  }

  // Engine routines.
  FindSubstring(subject.c_str(), pattern.c_str(), control & 0x20, charset);
  CompareNoCase(subject.c_str(), pattern.c_str(), charset);
  char attribute[kTagAttributeSize];
  GetTagAttribute(subject.c_str(), pattern.c_str(), attribute, charset);
  CaptureList captures;
  int limit = static_cast<int>(subject.size()) - (control >> 6);
  MatchPattern(subject.c_str(), pattern.c_str(), &limit, control & 0x20, control & 0x40, 1, &captures, charset);
  ExpandReplacement(subject.c_str(), pattern.c_str(), bytes.data(), bytes.size(), &captures, charset);
  ToFullWidth(subject.c_str(), bytes.data(), bytes.size(), control & 0x80, charset);
  TumeSets sets{pattern.c_str(), nullptr, ""};
  TextWidthInHalfUnits(subject.c_str(), 1, sets, charset);
  std::string escaped = subject;
  UnescapeText(escaped.data(), charset);
  std::string digits = subject;
  digits.resize(digits.size() + 4, '\0');
  FormatKanjiDigits(digits.data(), digits.size(), charset);
  ParseInt(subject.c_str());
  ParseHexValue(subject.c_str());
  FormatKanjiNumber(static_cast<double>(ParseInt(subject.c_str())) / 7.0, control % 5, control & 1, bytes.data(),
                    bytes.size(), charset);
  return 0;
}
