/*
 * Parses data references and resolves them to text. A data reference is '^' followed by a name, or
 * by a '$' option or check token. An optional parenthesized list may follow, giving the input, the
 * record key and two slice texts. ResolveDataReference chooses the source from the token's second
 * character: '$' reads an option string or a check state from the engine globals, and '#' returns
 * the rest of the token. Any other token is located through FindDataFormatColumn and read with
 * GetCsvField. GetListItem reads item n of a comma list. All built text is bounded by
 * kReferenceValueMax and stepped one character at a time with CharBytes in the markup charset.
 */
#include "engine/markup/DataReference.h"

#include <cstring>

#include "engine/markup/DataFormat.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/NumberFormat.h"

namespace {

constexpr size_t kNameMaxBytes = 30;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFullWidthSpace(const char* p, size_t bytes, int charset) {
  // Compares against the same bytes that IdeographicSpace returns for each charset.
  if (charset == 0) return bytes == 2 && p[0] == '\x81' && p[1] == '\x40';
  return bytes == 3 && p[0] == '\xE3' && p[1] == '\x80' && p[2] == '\x80';
}

// Option string n with its escapes decoded.
std::string OptionValue(const char* text, bool spaceFlag, int charset) {
  std::string out;
  for (const char* p = text; *p;) {
    size_t n = CharBytes(p, charset);
    if (n == 1 && *p == '\\') {
      char c = p[1];
      if (!c) break;  // a backslash at the end is dropped
      // Only r, n, t and backslash decode to a character.
      char decoded = c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c == '\\' ? '\\' : 0;
      if (decoded && !AppendChar(out, &decoded, 1, kReferenceValueMax)) break;
      // A backslash before any other character is dropped together with it.
      p += 1 + CharBytes(p + 1, charset);
      continue;
    }
    if (spaceFlag && IsFullWidthSpace(p, n, charset)) {
      // With spaceFlag set, each such space becomes two one-byte spaces.
      if (!AppendChar(out, "  ", 2, kReferenceValueMax)) break;
    } else if (!AppendChar(out, p, n, kReferenceValueMax)) {
      break;
    }
    p += n;
  }
  return out;
}

// Up to maxDigits leading digits of text as a number, -1 when there is none.
int LeadingNumber(const char* text, int maxDigits) {
  int value = -1;
  // For example, "12a" gives 12, "1234" with 3 digits gives 123, and "" gives -1.
  for (int i = 0; i < maxDigits && IsDigit(text[i]); ++i) value = (value < 0 ? 0 : value * 10) + (text[i] - '0');
  return value;
}

// The reference reader of both entries, kept inline in the engine's own.
[[gnu::always_inline]] inline int ParseReference(const char* text, int charset, int32_t* input, int32_t* key,
                                                 char sliceStart[kSliceTextMax + 1],
                                                 char sliceLength[kSliceTextMax + 1]) {
  *input = 0;
  *key = 0;
  sliceStart[0] = 0;
  sliceLength[0] = 0;
  // The result is an extent in characters, not bytes, and 0 means the text is no reference.
  if (!text || text[0] != '^') return 0;
  const char* p = text + 1;
  int extent = 1;

  // For example, "^$12" ends with extent 4 and "^$C05" with extent 5. A third digit is not taken.
  if (*p == '$') {
    ++p;
    ++extent;
    if (IsDigit(*p) || *p == 'C') {
      ++p;
      ++extent;
      for (int i = 0; i < 2 && IsDigit(*p); ++i) {
        ++p;
        ++extent;
      }
    }
  } else {
    size_t bytes = 0;
    // A name stops at a paren or angle bracket, or before it would pass 30 bytes. Each character
    // adds 1 to the extent whatever its byte count.
    while (*p && *p != '(' && *p != ')' && *p != '<' && *p != '>') {
      size_t n = CharBytes(p, charset);
      if (bytes + n > kNameMaxBytes) break;
      bytes += n;
      p += n;
      ++extent;
    }
  }
  // Without an argument list, the extent covers only the name.
  if (*p != '(') return extent;

  ++p;
  ++extent;
  BoundedText value(kReferenceValueMax);
  int index = 0;
  bool quoted = false;
  // Values are assigned by position: input, key, then the two slice texts. Any further values are
  // discarded.
  auto finishValue = [&] {
    switch (index) {
      case 0: *input = ParseInt(value.text.c_str()); break;
      case 1: *key = ParseInt(value.text.c_str()); break;
      case 2: std::strcpy(sliceStart, CutText(value.text.c_str(), kSliceTextMax, charset).c_str()); break;
      case 3: std::strcpy(sliceLength, CutText(value.text.c_str(), kSliceTextMax, charset).c_str()); break;
      default: break;
    }
    ++index;
    value.Clear();
  };
  while (*p) {
    size_t n = CharBytes(p, charset);
    ++extent;
    // A comma or ')' inside quotes is plain text.
    if (n == 1 && !quoted && (*p == ')' || *p == ',')) {
      bool closing = *p == ')';
      ++p;
      finishValue();
      if (closing) return extent;
      continue;
    }
    if (n == 1 && *p == '"') {
      // A quote that begins a value is kept: it marks a search text of the slices.
      if (value.text.empty()) value.Append("\"", 1);
      quoted = !quoted;
    } else if (!(n == 1 && *p == ' ' && !quoted)) {
      value.Append(p, n);
    }
    p += n;
  }
  // An unclosed list still stores its last value, and the extent counts every character read.
  finishValue();
  return extent;
}

}  // namespace

// Both entries parse in the same way; this one takes the charset from MarkupCharset, the other
// from its caller.
int ParseDataReference(const char* text, int32_t* input, int32_t* key,
                       char sliceStart[kSliceTextMax + 1], char sliceLength[kSliceTextMax + 1]) {
  return ParseReference(text, MarkupCharset(), input, key, sliceStart, sliceLength);
}

int ParseDataReference(const char* text, int charset, int32_t* input, int32_t* key,
                       char sliceStart[kSliceTextMax + 1], char sliceLength[kSliceTextMax + 1]) {
  return ParseReference(text, charset, input, key, sliceStart, sliceLength);
}

std::optional<std::string> ResolveDataReference(int32_t input, int32_t key, const char* token,
                                                bool spaceFlag) {
  EngineGlobals* g = Engine();
  if (!g || !token || !token[0]) return std::nullopt;
  const int charset = g->charset;
  // Token characters are read from index 1 on. An option or check number out of range gives an
  // empty value, not none.
  if (token[1] == '$') {
    if (IsDigit(token[2])) {
      int n = LeadingNumber(token + 2, 3);
      if (n >= 1 && n <= kOptionStringCount) return OptionValue(g->opt_string[n - 1], spaceFlag, charset);
    } else if (token[2] == 'C') {
      int n = LeadingNumber(token + 3, 2);
      if (n >= 1 && n <= kCheckStateCount) return std::string(g->fcomment[n - 1] ? "T" : "F");
    }
    return std::string();
  }
  if (token[1] == '#') return CutText(token + 2, kReferenceValueMax, charset);

  int32_t line = 0;
  int32_t column = 0;
  // The result is none when the data format names no such column, or when the record key is not in
  // the input's index.
  if (!FindDataFormatColumn(input, key, token, &line, &column)) return std::nullopt;
  return GetCsvField(input, line, column);
}

int GetListItem(const char* text, int n, std::string* out) {
  out->clear();
  if (!text || n < 0) return 0;
  const int charset = MarkupCharset();
  int item = 0;
  BoundedText value(kReferenceValueMax);
  for (const char* p = text; *p;) {
    size_t bytes = CharBytes(p, charset);
    if (bytes == 1 && *p == ',') {
      // For example, in "a,b,c" with n 1 the scan stops at the second comma with "b".
      if (item == n) break;
      ++item;
    } else if (item == n) {
      value.Append(p, bytes);
    }
    p += bytes;
  }
  // An n beyond the last item returns 0, and out stays empty.
  if (item != n) return 0;
  *out = std::move(value.text);
  return 1;
}
