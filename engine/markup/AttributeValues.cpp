/*
 * Turns attribute text into numbers and strings for the tag parsers. ParseKeywordValue checks
 * three keyword tables in order before falling back to a decimal integer. GetMarkupAttribute
 * fetches a raw value and runs ExpandAttributeReferences only when it holds a single-byte
 * circumflex; that function uses ReferenceTokenAt to find each token and the data-reference
 * functions to resolve it. ParseMeasure and ParseMeasureList convert lengths in MM or INCH to
 * points. Loops over possibly multi-byte text step by CharBytes, so a trail byte is not taken for
 * a circumflex or a letter.
 */
#include "engine/markup/AttributeValues.h"

#include <cstring>

#include "engine/markup/DataReference.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/ParenList.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"

namespace {

// The cap counts the whole token, including its leading circumflex.
constexpr size_t kTokenMaxBytes = 31;
constexpr size_t kMeasureDigitsMax = 63;
constexpr double kPointsPerMm = 2.834645669291339;
constexpr double kPointsPerInch = 72.0;

struct Keyword {
  const char* word;
  int32_t value;
};

// Compared whole, A-Z folded.
constexpr Keyword kWords[] = {{"TRUE", 1},  {"FALSE", 0},  {"LEFT", 0},   {"CENTER", 1},
                              {"RIGHT", 2}, {"TOP", 3},    {"MIDDLE", 4}, {"BOTTOM", 5}};
// List styles, compared exactly; the full-width forms both in Shift-JIS and in UTF-8.
constexpr Keyword kListStyles[] = {
    {"1", 1},   {"a", 2},   {"A", 3},   {"i", 4},   {"I", 5},
    {"\x82\x50", 6},  {"\xEF\xBC\x91", 6},   // full-width 1
    {"\x82\x81", 7},  {"\xEF\xBD\x81", 7},   // full-width a
    {"\x82\x60", 8},  {"\xEF\xBC\xA1", 8},   // full-width A
    {"\x82\x89", 9},  {"\xEF\xBD\x89", 9},   // full-width i
    {"\x82\x68", 10}, {"\xEF\xBC\xA9", 10},  // full-width I
    {"\x88\xEA", 11}, {"\xE4\xB8\x80", 11},  // kanji one
    {"\x8F\x5C", 12}, {"\xE5\x8D\x81", 12},  // kanji ten
};
// Searched last, after kWords and kListStyles, so the first table holding a word decides its
// value.
constexpr Keyword kBulletWords[] = {{"DISK", 1}, {"CIRCLE", 2}, {"SQUARE", 3}, {"NOWRAP", 1}};

bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
         c == '-' || c == '_' || c == '\\' || c == '$' || c == '#';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Holds a single-byte circumflex (a trail byte equal to it does not count).
bool HasCircumflex(const char* text, int charset) {
  for (const char* p = text; *p;) {
    size_t n = CharBytes(p, charset);
    if (n == 1 && *p == '^') return true;
    p += n;
  }
  return false;
}

}  // namespace

int32_t ParseKeywordValue(const char* text) {
  if (!text) return 0;
  const int charset = MarkupCharset();
  for (const Keyword& k : kWords) {
    // Example: "center" matches CENTER with case folded and gives 1; "12" matches no keyword and
    // falls through to ParseInt.
    if (CompareNoCase(text, k.word, charset) == 0) return k.value;
  }
  for (const Keyword& k : kListStyles) {
    if (std::strcmp(text, k.word) == 0) return k.value;
  }
  for (const Keyword& k : kBulletWords) {
    if (CompareNoCase(text, k.word, charset) == 0) return k.value;
  }
  return ParseInt(text);
}

std::string ReferenceTokenAt(const char* p) {
  std::string token = "^";
  // Text that does not start with a circumflex gives the bare "^", which ExpandAttributeReferences
  // treats as no token.
  if (!p || *p != '^') return token;
  const int charset = MarkupCharset();
  // Example: "^$C12x" keeps "^$C" and then the digits 1 and 2, giving "^$C12"; at most two digits
  // follow the first two characters after the circumflex.
  if (p[1] == '$' && (IsDigit(p[2]) || p[2] == 'C')) {
    token.append(p + 1, 2);
    for (int i = 3; i < 5 && IsDigit(p[i]); ++i) token.push_back(p[i]);
    return token;
  }
  if (p[1] == '[') {
    // A bracketed name is copied a whole character at a time up to and including the first
    // single-byte ']'. It stops rather than split a character at the 31-byte cap, and an unclosed
    // bracket takes the rest up to the cap.
    for (const char* q = p + 1; *q;) {
      size_t n = CharBytes(q, charset);
      if (token.size() + n > kTokenMaxBytes) break;
      token.append(q, n);
      if (n == 1 && *q == ']') break;
      q += n;
    }
    return token;
  }
  // A plain name is copied byte by byte while the characters are name characters.
  for (const char* q = p + 1; IsNameChar(*q) && token.size() < kTokenMaxBytes; ++q) token.push_back(*q);
  return token;
}

std::string ExpandAttributeReferences(const char* raw) {
  // BoundedText caps the output at 2047 bytes, and the loop stops once it reports full.
  BoundedText out(kMarkupValueSize - 1);
  if (!raw) return out.text;
  const int charset = MarkupCharset();
  for (const char* p = raw; *p && !out.full;) {
    size_t n = CharBytes(p, charset);
    if (n != 1 || *p != '^') {
      out.Append(p, n);
      p += n;
      continue;
    }
    std::string token = ReferenceTokenAt(p);
    // A lone circumflex is copied as text, and copying goes on with the next byte.
    if (token.size() == 1) {
      out.Append(p, 1);
      ++p;
      continue;
    }
    int32_t input = 0;
    int32_t key = 0;
    char sliceStart[kSliceTextMax + 1];
    char sliceLength[kSliceTextMax + 1];
    // The returned extent is the reference's length in characters, used below to skip it.
    int extent = ParseDataReference(p, &input, &key, sliceStart, sliceLength);
    // A reference that resolves to nothing adds no text but is still skipped.
    if (auto value = ResolveDataReference(input, key, token.c_str(), false)) {
      for (const char* v = value->c_str(); *v;) {
        size_t vn = CharBytes(v, charset);
        out.Append(v, vn);
        v += vn;
      }
    }
    // Copying resumes after the reference's extent, counted in characters.
    for (int i = 0; i < extent && *p; ++i) p += CharBytes(p, charset);
  }
  return out.text;
}

int GetMarkupAttribute(const char* tagText, const char* name, char* value, bool upperCase) {
  value[0] = 0;
  const int charset = MarkupCharset();
  char raw[kTagAttributeSize];
  int found = GetTagAttribute(tagText, name, raw, charset);
  // A value without a single-byte circumflex is taken as it is, with no expansion.
  std::string result = HasCircumflex(raw, charset) ? ExpandAttributeReferences(raw) : std::string(raw);
  if (upperCase) {
    for (size_t i = 0; i < result.size();) {
      size_t n = CharBytes(result.c_str() + i, charset);
      // Only single-byte a to z are raised, so bytes inside multi-byte characters stay untouched.
      if (n == 1 && result[i] >= 'a' && result[i] <= 'z') result[i] = static_cast<char>(result[i] - 'a' + 'A');
      i += n;
    }
  }
  std::memcpy(value, result.c_str(), result.size() + 1);
  return found;
}

double ParseMeasure(const char* text, int16_t* unit) {
  if (!text) text = "";
  char digits[kMeasureDigitsMax + 1];
  size_t used = 0;
  bool percent = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '%') {
      percent = true;
      break;
    }
    // Digits, points and minus signs are gathered from anywhere before the first '%', so "12.5MM"
    // gives "12.5"; other characters are dropped, and any past 63 are ignored.
    if ((IsDigit(*p) || *p == '.' || *p == '-') && used < kMeasureDigitsMax) digits[used++] = *p;
  }
  digits[used] = 0;
  double x = ParseDecimalReal(digits);
  // Units are looked for anywhere in the whole text and in upper case only; for example, "1.5INCH"
  // gives 108 points.
  const bool mm = std::strstr(text, "MM") != nullptr;
  const bool inch = std::strstr(text, "INCH") != nullptr;

  // With a unit pointer, the request's mmur and inur factors are not applied, and a percentage
  // comes back positive.
  if (unit) {
    *unit = percent ? 1 : 0;
    if (percent) return x;
    if (mm) x *= kPointsPerMm;
    if (inch) x *= kPointsPerInch;
    return x;
  }
  // Without a unit pointer, a percentage is marked by its sign: "50%" gives -50.
  if (percent) return -x;
  const EngineGlobals* g = Engine();
  if (mm) {
    x *= kPointsPerMm;
    // A zero factor, like a missing engine, leaves the plain point value.
    if (g && g->mmur != 0) x *= g->mmur;
  }
  if (inch) {
    x *= kPointsPerInch;
    if (g && g->inur != 0) x *= g->inur;
  }
  return x;
}

int ParseMeasureList(const char* text, double out[4], int16_t* unit) {
  if (!text || text[0] != '(') return 0;
  char items[kParenListItems][kParenItemSize];
  // Fewer than kParenListItems items, or any empty item, rejects the whole list before out is
  // written.
  if (SplitParenList(text + 1, items) < kParenListItems) return 0;
  for (const auto& item : items) {
    if (!item[0]) return 0;
  }
  int16_t lastUnit = 0;
  // Each item reports its unit, and only the last item's unit is passed back.
  for (int i = 0; i < kParenListItems; ++i) out[i] = ParseMeasure(items[i], &lastUnit);
  if (unit) *unit = lastUnit;
  return 1;
}
