// The readings of a text's bytes, and comparisons of words and of the system's names.

#include "installer/TextReading.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "installer/SetupState.h"

namespace cairnset {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// The text in UTF-16 as the system reads it; false when its bytes are no text of its code page.
bool Wide(std::string_view text, std::u16string& out) {
  const int bytes = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), bytes, out.data(), n) == n;
}

// The names in UTF-16, compared by the system; byte for byte where they are no text of its code page.
bool SameWideName(std::string_view a, std::string_view b) {
  std::u16string wa, wb;
  if (!Wide(a, wa) || !Wide(b, wb)) return EqualsIgnoringCase(a, b);
  return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace

bool IsLeadByte(unsigned char byte, Reading reading) {
  if (byte < 0x80) return false;  // no code page leads with an ASCII byte; paths are mostly ASCII
  if (reading == Reading::kSystem) return IsDBCSLeadByte(byte) != FALSE;
  const int language = g_setup != nullptr ? g_setup->languageOffset : kJapanese;
  if (language == kJapanese) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  if (language == kKorean) return byte >= 0x81 && byte <= 0xFE;
  return false;
}

int CharBytes(std::string_view text, std::size_t at, Reading reading) {
  return IsLeadByte(static_cast<unsigned char>(text[at]), reading) && at + 1 < text.size() ? 2 : 1;
}

std::size_t LastBackslash(std::string_view text, Reading reading) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(CharBytes(text, at, reading)))
    if (text[at] == '\\') last = at;
  return last;
}

bool EndsWithBackslash(std::string_view text, Reading reading) {
  return !text.empty() && LastBackslash(text, reading) == text.size() - 1;
}

void CopyText(char* field, int size, const char* text, Reading reading) {
  if (field == nullptr || size <= 0) return;
  int n = 0;
  if (text != nullptr) {
    while (text[n] != 0) {
      int step = IsLeadByte(static_cast<unsigned char>(text[n]), reading) && text[n + 1] != 0 ? 2 : 1;
      if (n + step > size - 1) break;
      n += step;
    }
    std::memmove(field, text, static_cast<std::size_t>(n));
  }
  field[n] = 0;
}

bool IsWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Upper(text[i]) != Upper(word[i])) return false;
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const int step = CharBytes(a, i, Reading::kSystem);
    if (step == 2 ? a.compare(i, 2, b.substr(i, 2)) != 0 : Upper(a[i]) != Upper(b[i])) return false;
    i += static_cast<std::size_t>(step);
  }
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  // A host search compares every entry of a drive, so most calls are told apart before any
  // conversion. In the system's code pages a letter takes as many bytes as its other case, so
  // names of unlike lengths are never one; up to the first byte of 0x80 or more every byte is a
  // character of its own, and no other letter folds to an ASCII one.
  if (a.size() != b.size()) return false;
  std::size_t at = 0;
  for (; at < a.size(); ++at) {
    if (static_cast<unsigned char>(a[at]) >= 0x80 || static_cast<unsigned char>(b[at]) >= 0x80) break;
    if (Upper(a[at]) != Upper(b[at])) return false;
  }
  return at == a.size() || SameWideName(a, b);
}

}  // namespace cairnset
