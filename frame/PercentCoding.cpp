/*
 * Percent-codes text: every byte of 0x80 or more, and "%", becomes "%" followed by two lower-case
 * hex digits, and decoding reverses this. The in-place versions convert into a string and copy the
 * result back over the caller's buffer.
 */
#include "frame/PercentCoding.h"

#include <cstring>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentEncodeText(std::string_view text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Example: "é" in UTF-8 (C3 A9) becomes "%c3%a9", and "%" becomes "%25".
    if (byte >= 0x80 || c == '%') {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string PercentDecodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A "%" with fewer than two bytes after it ends the output; whatever follows it is dropped.
    if (text.size() - i < 3) break;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    // Example: "%zz" gives 0x3F, "?"; "%4z" gives 0x40, "@".
    int byte = high >= 0 ? high << 4 : 0x3F;
    if (low >= 0) byte |= low;
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

void PercentEncode(char* text) {
  if (text == nullptr) return;
  const std::string coded = PercentEncodeText(text);
  std::memcpy(text, coded.c_str(), coded.size() + 1);
}

void PercentDecode(char* text) {
  if (text == nullptr) return;
  const std::string plain = PercentDecodeText(text);  // never longer than the input
  std::memcpy(text, plain.c_str(), plain.size() + 1);
}
