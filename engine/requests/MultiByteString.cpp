/*
 * Multi-byte string helpers for Shift-JIS (charset 0) or UTF-8 (charsets that IsUtf8Charset
 * accepts), which step through text by whole characters using CharacterLength. A width table,
 * built once on first use, maps 93 single bytes to their full-width and alternative forms in both
 * encodings and back again; ToFullWidth and the width-blind comparisons of MatchPattern use it.
 * MatchPattern records wildcard captures, and ExpandReplacement substitutes them into a
 * replacement pattern. BoundedOutput keeps each written output terminated and never splits a
 * character.
 */
#include "engine/requests/MultiByteString.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// ---- The width table ---------------------------------------------------------------------------

constexpr char kWidthRows[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "/!\"#$%&'()=~|\\[]{}<>@*+-_,.^;:\xA5";
// The terminator is not a row; the assertion keeps the table's 93 rows in step with this string.
constexpr size_t kWidthRowCount = sizeof kWidthRows - 1;
static_assert(kWidthRowCount == 93);

struct WidthTable {
  // Column 0 holds the Shift-JIS forms, column 1 the UTF-8 forms.
  std::array<std::array<std::string, 2>, kWidthRowCount> full;
  std::array<std::array<std::string, 2>, kWidthRowCount> alternative;
  std::array<int, 256> rowOfByte;  // -1 for bytes without a row
  // Maps each full-width form back to its byte, one map per column, for Narrowed; where two bytes
  // share a form, emplace keeps the first row's byte.
  std::array<std::unordered_map<std::string, unsigned char>, 2> byteOfFull;
};

// Most bytes map by offset, U+FF01 + (c - 0x21), so 'A' (0x41) gives U+FF21 and '0' gives U+FF10.
// The listed bytes take other code points, and two of them differ between Shift-JIS and UTF-8.
char32_t FullWidthCodePoint(unsigned char c, bool utf8) {
  switch (c) {
    case '"': return 0x201D;
    case '\'': return 0x2019;
    case '\\': return 0xFFE5;
    case 0xA5: return 0x30FB;
    case '~': return utf8 ? 0x301C : 0xFF5E;
    case '-': return utf8 ? 0x2212 : 0xFF0D;
    default: return 0xFF01 + (c - 0x21);
  }
}

char32_t AlternativeCodePoint(unsigned char c, bool utf8) {
  static constexpr char32_t kKanjiDigits[10] = {0x25CB, 0x4E00, 0x4E8C, 0x4E09, 0x56DB,
                                                0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D};
  // Only the ten digits differ from the full-width form; each takes its own entry in kKanjiDigits.
  if (c >= '0' && c <= '9') return kKanjiDigits[c - '0'];
  return FullWidthCodePoint(c, utf8);
}

// Encodes one UTF-16 unit, which fits every code point used here, in code page 932 or UTF-8. A
// conversion that fails leaves the zeroed buffer and gives an empty string.
std::string Encode(char32_t c, bool utf8) {
  char buffer[8] = {};
  const char16_t unit[2] = {static_cast<char16_t>(c), 0};
  WideCharToMultiByte(utf8 ? CP_UTF8 : 932, 0, unit, -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

// An object, not a pointer: the plug-in can be unloaded and loaded again, and each load would
// leave its table behind.
const WidthTable& Widths() {
  // Built on the first call only; a C++ static local is initialized once, even when callers run at
  // the same time.
  static const WidthTable table = [] {
    WidthTable t;
    t.rowOfByte.fill(-1);
    for (size_t row = 0; row < kWidthRowCount; ++row) {
      auto c = static_cast<unsigned char>(kWidthRows[row]);
      t.rowOfByte[c] = static_cast<int>(row);
      for (int column = 0; column < 2; ++column) {
        t.full[row][column] = Encode(FullWidthCodePoint(c, column == 1), column == 1);
        t.alternative[row][column] = Encode(AlternativeCodePoint(c, column == 1), column == 1);
        t.byteOfFull[column].emplace(t.full[row][column], c);
      }
    }
    return t;
  }();
  return table;
}

// Column 1 (UTF-8) for each charset that IsUtf8Charset accepts, else column 0.
int Column(int charset) { return IsUtf8Charset(charset) ? 1 : 0; }

// ---- Characters --------------------------------------------------------------------------------

std::string_view CharAt(const char* p, int charset) {
  // One character of text at p, as long as CharacterLength says.
  return std::string_view(p, static_cast<size_t>(CharacterLength(p, charset)));
}

// Folds ASCII capitals only; every other byte is kept.
char FoldByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The character with full-width forms replaced by their single byte (when the table has them).
std::string Narrowed(std::string_view c, int charset) {
  // Only multi-byte characters are looked up. In a UTF-8 charset, EF BC A1 becomes "A".
  if (c.size() > 1) {
    const auto& map = Widths().byteOfFull[Column(charset)];
    auto it = map.find(std::string(c));
    if (it != map.end()) return std::string(1, static_cast<char>(it->second));
  }
  return std::string(c);
}

// Capitals to small letters, single-byte and full-width.
std::string Folded(std::string c, int charset) {
  auto* b = reinterpret_cast<unsigned char*>(c.data());
  if (c.size() == 1) {
    c[0] = FoldByte(c[0]);
  } else if (charset == 0 && c.size() == 2 && b[0] == 0x82 && b[1] >= 0x60 && b[1] <= 0x79) {
    b[1] = static_cast<unsigned char>(b[1] + 0x21);
  } else if (IsUtf8Charset(charset) && c.size() == 3 && b[0] == 0xEF && b[1] == 0xBC && b[2] >= 0xA1 &&
             b[2] <= 0xBA) {
    b[1] = 0xBD;
    b[2] = static_cast<unsigned char>(b[2] - 0x20);
  }
  return c;
}

// Signed byte comparison of two texts: 1, -1 or 0.
int CompareBytes(const std::string& a, const std::string& b) {
  // A shorter text reads as if padded with 0 bytes. The bytes are signed, so bytes of 0x80 and
  // above sort before ASCII: "a" against "\x82" gives 1.
  for (size_t i = 0;; ++i) {
    auto x = static_cast<signed char>(i < a.size() ? a[i] : 0);
    auto y = static_cast<signed char>(i < b.size() ? b[i] : 0);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Appends whole pieces to a bounded output; the first piece that does not fit ends the output.
class BoundedOutput {
 public:
  // One byte is kept for the terminator; a size of 0 writes nothing at all, not even a terminator.
  BoundedOutput(char* out, size_t size) : out_(out), room_(size > 0 ? size - 1 : 0), ok_(size > 0) {}
  void Append(std::string_view piece) {
    if (!ok_ || full_) return;
    if (length_ + piece.size() > room_) {
      // Once a piece does not fit, nothing later is added, not even a shorter piece, so the output
      // stays a prefix of what was asked for.
      full_ = true;
      return;
    }
    std::memcpy(out_ + length_, piece.data(), piece.size());
    length_ += piece.size();
  }
  int Finish() {
    if (ok_) out_[length_] = 0;
    return static_cast<int>(length_);
  }

 private:
  char* out_;
  size_t room_;
  size_t length_ = 0;
  bool ok_;
  bool full_ = false;
};

// Characters of text appended one by one, so that a cut never splits one.
void AppendCharacters(BoundedOutput& out, std::string_view text, int charset) {
  // The copy gives CharacterLength a terminated text, which a string_view need not have.
  std::string copy(text);
  for (const char* p = copy.c_str(); *p;) {
    std::string_view c = CharAt(p, charset);
    out.Append(c);
    p += c.size();
  }
}

int16_t SaturatedLength(int32_t value) {
  // Clamps a capture length to 0..32767.
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value < 0 ? 0 : value);
}

}  // namespace

// Returns the byte offset of the first match of part that starts on a character boundary of text,
// or -1. When fold is set, single-byte characters are compared after folding; multi-byte
// characters are compared byte for byte. An empty text gives -1 even for an empty part, and an
// empty part in any other text gives 0.
int FindSubstring(const char* text, const char* part, int fold, int charset) {
  if (text == nullptr || part == nullptr) return -1;
  for (size_t i = 0; text[i] != 0; i += static_cast<size_t>(CharacterLength(text + i, charset))) {
    bool failed = false;
    for (size_t j = 0; !failed && part[j] != 0;) {
      if (text[i + j] == 0) {
        failed = true;
        break;
      }
      size_t k = static_cast<size_t>(CharacterLength(text + i + j, charset));
      if (k == 1) {
        char a = text[i + j], b = part[j];
        if (fold) a = FoldByte(a), b = FoldByte(b);
        failed = a != b;
      } else {
        for (size_t m = 0; m < k && !failed; ++m) failed = text[i + j + m] != part[j + m];
      }
      if (!failed) j += k;  // a failed character may be longer than what is left of part
    }
    if (!failed) return static_cast<int>(i);
  }
  return -1;
}

int GetTagAttribute(const char* tag, const char* name, char* destination, int charset) {
  if (destination == nullptr) return 0;
  destination[0] = 0;
  if (tag == nullptr || name == nullptr) return 0;
  std::string key = std::string(" ") + name + "=";
  int found = FindSubstring(tag, key.c_str(), 1, charset);
  if (found < 0) {
    key = std::string(" ") + name + " =";
    found = FindSubstring(tag, key.c_str(), 1, charset);
  }
  if (found < 0) return 0;
  const char* p = tag + found + key.size();
  if (*p == ' ') ++p;
  char end = ' ';
  if (*p == '"') {
    end = '"';
    ++p;
  }
  size_t stored = 0;
  bool full = false;
  const size_t room = kTagAttributeSize - 1;
  while (*p != 0 && *p != end) {
    std::string_view c = CharAt(p, charset);
    char decoded = 0;
    if (c.size() == 1 && c[0] == '\\' && (p[1] == '"' || p[1] == 't' || p[1] == '\\')) {
      // The escaped byte is consumed with its backslash, so an escaped quote does not end a quoted
      // value.
      decoded = p[1] == 't' ? '\t' : p[1];
      c = std::string_view(p, 2);
    }
    // Multi-byte characters are taken whole: a trail byte is neither an escape nor the end.
    std::string_view piece = decoded ? std::string_view(&decoded, 1) : c;
    if (!full && stored + piece.size() <= room) {
      std::memcpy(destination + stored, piece.data(), piece.size());
      stored += piece.size();
    } else {
      full = true;  // later characters are read but dropped
    }
    p += c.size();
  }
  destination[stored] = 0;
  return stored > 0 ? 1 : 0;
}

// Returns 0 when the texts are equal within n bytes of a, else 1; there is no ordering. A
// character begun before n is compared whole, even past n. A terminator ends the comparison, and
// the texts are equal only if both end there.
int CompareCharsN(const char* a, const char* b, int n, int fold, int charset) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : 1;
  int i = 0;
  while (i < n) {
    if (a[i] == 0 || b[i] == 0) return a[i] == b[i] ? 0 : 1;
    int k = CharacterLength(a + i, charset);
    if (k == 1) {
      char x = a[i], y = b[i];
      if (fold) x = FoldByte(x), y = FoldByte(y);
      if (x != y) return 1;
    } else {
      for (int m = 0; m < k; ++m) {
        if (a[i + m] != b[i + m]) return 1;  // b's terminator differs from any byte of a
      }
    }
    i += k;
  }
  return 0;
}

int CompareNoCase(const char* a, const char* b, int charset) {
  if (a == nullptr) return b == nullptr ? 0 : 1;
  // n includes a's terminator, so b must end at the same place: "ab" against "ABC" gives 1.
  return CompareCharsN(a, b, static_cast<int>(std::strlen(a)) + 1, 1, charset);
}

// Walks subject against pattern over at most *limit bytes and stores in *limit how many bytes were
// used. Returns 0 when every compared character matched, else the CompareBytes sign of the
// mismatch or -1; it is also -1 when an argument is null or the pattern is not used up. Wildcards
// act only when wildcards is set, captures is given and fewer than kMaxCaptures are held;
// otherwise they are compared as plain characters.
int MatchPattern(const char* subject, const char* pattern, int* limit, int exactCase, int exactWidth,
                 int wildcards, CaptureList* captures, int charset) {
  if (captures != nullptr) captures->count = 0;
  if (subject == nullptr || pattern == nullptr || limit == nullptr) return -1;
  const size_t patternLength = std::strlen(pattern);
  size_t L = *limit < 0 ? 0 : static_cast<size_t>(*limit);
  // The subject is measured only as far as the walk reaches, in doubling steps from as many
  // bytes as the pattern's characters could take: a wildcard's limit may be the whole rest of a
  // long text, and trying a rule at every position of it must stay linear.
  constexpr size_t kMostCharBytes = 8;
  size_t measured = 0;  // bytes known to come before the end
  bool ended = false;   // the end is at measured
  auto atEnd = [&](size_t at) {
    while (!ended && measured <= at) {
      // With a 3-byte pattern the first step is 32 bytes, and each later step is as long as
      // everything measured so far, so the measured length doubles: 32, 64, 128 and so on.
      const size_t step = std::max(measured, (patternLength + 1) * kMostCharBytes);
      const size_t n = strnlen(subject + measured, step);
      measured += n;
      ended = n < step;
    }
    return ended && at >= measured;
  };

  // In a width-blind comparison without runs, the limit counts pattern bytes, so it becomes as
  // many subject characters as the pattern has in that many bytes. Example: pattern AB with limit
  // 2 against a UTF-8 subject of full-width A and B (6 bytes) counts 2 characters, so L becomes 6
  // and both are compared.
  if (!exactWidth && std::strchr(pattern, '*') == nullptr) {
    const char* at = std::strchr(pattern, '@');
    if (at == nullptr || !(at[1] >= '0' && at[1] <= '9')) {
      // Count the pattern's characters within the limit; the limit becomes as many of the subject's.
      if (L > 0 && atEnd(L - 1)) L = measured;  // the limit never reaches past the subject
      size_t characters = 0;
      for (size_t p = 0; p < patternLength && p < L; p += static_cast<size_t>(CharacterLength(pattern + p, charset))) {
        ++characters;
      }
      size_t s = 0;
      for (size_t k = 0; k < characters && !atEnd(s); ++k) {
        s += static_cast<size_t>(CharacterLength(subject + s, charset));
      }
      L = s;
    }
  }

  enum class State { kNone, kRun, kOne } state = State::kNone;
  size_t s = 0, p = 0;
  int result = 0;
  WildcardCapture* last = nullptr;
  while (result == 0) {
    if (s >= L || p >= patternLength || atEnd(s)) break;
    if (wildcards && captures != nullptr && captures->count < kMaxCaptures) {
      char w = pattern[p];
      bool at = w == '@' && pattern[p + 1] >= '0' && pattern[p + 1] <= '9';
      if (w == '*' || w == '?' || at) {
        // A capture starts at the subject byte the wildcard meets. '?' takes exactly one
        // character; '*' and '@' with a digit take a run.
        last = &captures->captures[captures->count++];
        *last = WildcardCapture{w, at ? pattern[p + 1] : '\0', static_cast<int32_t>(s), 0, 0};
        state = w == '?' ? State::kOne : State::kRun;
        p += at ? 2 : 1;
      }
    }
    std::string_view c1 = CharAt(subject + s, charset);
    const size_t k1 = c1.size();
    s += k1;
    std::string_view c2;
    size_t k2 = 1;
    if (p < patternLength) {
      c2 = CharAt(pattern + p, charset);
      k2 = c2.size();
    }
    // Outside a wildcard the pattern character is consumed with the subject's; inside one, it
    // waits until a subject character matches it.
    if (state == State::kNone && p < patternLength) p += k2;
    std::string a(c1), b(c2);
    if (!exactWidth) a = Narrowed(a, charset), b = Narrowed(b, charset);
    if (!exactCase) a = Folded(a, charset), b = Folded(b, charset);
    result = CompareBytes(a, b);
    if (state == State::kRun) {
      // In a run, a mismatch only grows the capture; the first subject character equal to the next
      // pattern character ends the run and counts as that character.
      if (result != 0) {
        last->length = SaturatedLength(last->length + static_cast<int32_t>(k1));
        result = 0;
      } else {
        state = State::kNone;
        if (p < patternLength) p += k2;
      }
    } else if (state == State::kOne) {
      // '?' takes this character whatever it is, and the pattern character c2 is compared again on
      // the next pass.
      last->length = SaturatedLength(last->length + static_cast<int32_t>(k1));
      state = State::kNone;
      result = 0;
    }
  }
  // A run at the pattern's end takes the rest of the subject up to the limit. Example: ab* on
  // abcdef with limit 6 starts the capture at 2 and takes c in the loop, which then stops with the
  // pattern used up; this step adds the other 3 bytes, giving a capture of 4 and *limit 6.
  if (p >= patternLength && state == State::kRun) {
    if (L > s && atEnd(L - 1)) L = measured;  // a run never reaches past the subject
    if (L > s) {
      last->length = SaturatedLength(last->length + static_cast<int32_t>(L - s));
      s = L;
    }
  } else if (p < patternLength) {
    // The subject or the limit ran out first; a mismatch before the pattern's last character also
    // ends here.
    result = -1;
  }
  *limit = static_cast<int>(s);
  return result;
}

// Copies pattern to output, putting captured subject text in place of wildcards. Each * or ? takes
// the first unused capture of its kind and marks it used, while @ with a digit takes the first
// capture with that digit and may repeat it. A wildcard without a capture writes nothing. Example:
// *-* matched on ab-cd captures ab and cd, so *+* expands to ab+cd. Returns the bytes written.
int ExpandReplacement(const char* subject, const char* pattern, char* output, size_t outputSize,
                      CaptureList* captures, int charset) {
  BoundedOutput out(output, outputSize);
  if (pattern == nullptr) return out.Finish();
  const size_t subjectLength = subject != nullptr ? std::strlen(subject) : 0;
  auto capturedText = [&](const WildcardCapture& c) {
    // Captures come from the caller: keep them inside the subject.
    size_t start = c.start < 0 ? 0 : static_cast<size_t>(c.start);
    size_t length = c.length < 0 ? 0 : static_cast<size_t>(c.length);
    // start is clamped to the subject's length first, then length to what is left after start.
    if (start > subjectLength) start = subjectLength;
    if (length > subjectLength - start) length = subjectLength - start;
    return std::string_view(subject + start, length);
  };
  int count = captures == nullptr ? 0 : std::min<int32_t>(std::max<int32_t>(captures->count, 0), kMaxCaptures);
  for (const char* p = pattern; *p;) {
    std::string_view c = CharAt(p, charset);
    if (c.size() == 1 && (*p == '*' || *p == '?')) {
      for (int i = 0; i < count; ++i) {
        WildcardCapture& capture = captures->captures[i];
        if (capture.kind == *p && !capture.used) {
          capture.used = 1;
          AppendCharacters(out, capturedText(capture), charset);
          break;
        }
      }
      ++p;
    } else if (c.size() == 1 && *p == '@' && p[1] >= '0' && p[1] <= '9') {
      for (int i = 0; i < count; ++i) {
        const WildcardCapture& capture = captures->captures[i];
        if (capture.kind == '@' && capture.digit == p[1]) {
          AppendCharacters(out, capturedText(capture), charset);
          break;
        }
      }
      p += 2;
    } else {
      out.Append(c);
      p += c.size();
    }
  }
  return out.Finish();
}

int ToFullWidth(const char* text, char* output, size_t outputSize, int alternative, int charset) {
  // Built apart first, so that output may be the text itself.
  const WidthTable& widths = Widths();
  const int column = Column(charset);
  std::vector<std::string> pieces;
  for (const char* p = text != nullptr ? text : ""; *p;) {
    std::string_view c = CharAt(p, charset);
    // Only single bytes with a row are replaced; multi-byte characters and bytes without a row are
    // copied as they are.
    int row = c.size() == 1 ? widths.rowOfByte[static_cast<unsigned char>(*p)] : -1;
    if (row >= 0) {
      pieces.push_back(alternative ? widths.alternative[row][column] : widths.full[row][column]);
    } else {
      pieces.emplace_back(c);
    }
    p += c.size();
  }
  BoundedOutput out(output, outputSize);
  for (const std::string& piece : pieces) out.Append(piece);
  return out.Finish();
}

// Counts half units: 1 for a single byte, 2 for a multi-byte character, or 1 when tume is set and
// the character appears in the left, right or center set. Example: A followed by a full-width
// character found in a set gives 2 with tume.
int TextWidthInHalfUnits(const char* text, int tume, const TumeSets& sets, int charset) {
  int width = 0;
  for (const char* p = text != nullptr ? text : ""; *p;) {
    std::string_view c = CharAt(p, charset);
    if (c.size() == 1) {
      width += 1;
    } else {
      std::string needle(c);
      bool narrow = false;
      if (tume) {
        for (const char* set : {sets.left, sets.right, sets.center}) {
          if (set != nullptr && std::strstr(set, needle.c_str()) != nullptr) narrow = true;
        }
      }
      width += narrow ? 1 : 2;
    }
    p += c.size();
  }
  return width;
}

// Counts carriage returns that are not the last byte: "a\rb" gives 2, while "a\r" and an empty or
// null text give 1. Line feeds are not counted.
int CountLines(const char* text) {
  int lines = 1;
  if (text == nullptr) return lines;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r' && p[1] != 0) ++lines;
  }
  return lines;
}

// Gives 0 for any other byte, which leaves the backslash as it stands.
char DecodeEscape(char c) {
  switch (c) {
    case 'r': return '\r';
    case 'n': return '\n';
    case 't': return '\t';
    case '"': return '"';
    case '\'': return '\'';
    case '\\': return '\\';
    default: return 0;
  }
}

// Rewrites text in place. The write position never passes the read position, since each escape
// shrinks from two bytes to one, and memmove allows the overlap. Only a single-byte backslash
// starts an escape, so a Shift-JIS trail byte of that value is copied with its character; a
// backslash right before the terminator is kept.
void UnescapeText(char* text, int charset) {
  if (text == nullptr) return;
  char* out = text;
  for (const char* p = text; *p;) {
    int k = CharacterLength(p, charset);
    if (k == 1 && *p == '\\') {
      const char decoded = DecodeEscape(p[1]);
      if (decoded) {
        *out++ = decoded;
        p += 2;
        continue;
      }
    }
    std::memmove(out, p, static_cast<size_t>(k));
    out += k;
    p += k;
  }
  *out = 0;
}

// Returns count even when nothing is filled, as for a null buffer or a count of 0 or less.
int FillBytes(void* buffer, int value, int count) {
  if (buffer != nullptr && count > 0) std::memset(buffer, value, static_cast<size_t>(count));
  return count;
}
