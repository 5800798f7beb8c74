/*
 * Decides in one scan of a frame's character entries whether the inline preparation is needed.
 * Entries holding more than one byte are passed over by every test. References (^$, ^#, or ^ with
 * a name or bracketed name and an argument list whose first argument parses to a CSV input index)
 * and an <IMG after <HTML return true at once. The tag balance that is tracked alongside counts
 * only at the end, and only for a frame with a script tag.
 */
#include "engine/layout/MergeNeedsPreparation.h"

#include <cstring>
#include <string>

#include "engine/requests/EngineGlobals.h"
#include "engine/requests/NumberFormat.h"

namespace {

// Caps the bytes gathered from the first argument; further characters stop the gathering, and what
// was gathered is parsed.
constexpr size_t kArgumentMax = 8189;

// A second byte means a multibyte character, which never matches the single-character tests below.
bool IsSingle(const CharEntry& e) { return e.character[1] == '\0'; }
bool Is(const CharEntry& e, char c) { return IsSingle(e) && e.character[0] == c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || IsLetter(c) || c == '.' || c == '-' || c == '_' || c == '\\' || c == '$' ||
         c == '#';
}

// The upper-case word at entry i, letters compared in either case.
bool WordAt(const CharEntry* list, int count, int i, const char* word) {
  for (int k = 0; word[k] != '\0'; ++k) {
    // word must be upper case; entries are upper-cased before comparing, so "<html" matches
    // "<HTML".
    if (i + k >= count || !IsSingle(list[i + k]) || Upper(list[i + k].character[0]) != word[k]) return false;
  }
  return true;
}

// A reference at the circumflex of entry i whose argument list begins with a CSV input number.
bool CsvReferenceAt(const CharEntry* list, int count, int i) {
  int j = i + 1;
  if (j >= count) return false;
  // A bracketed name runs up to the closing ']'; an unclosed bracket is no reference.
  if (Is(list[j], '[')) {
    while (j < count && !Is(list[j], ']')) ++j;
    if (j >= count) return false;
    ++j;
  } else {
    int start = j;
    while (j < count && IsSingle(list[j]) && IsNameChar(list[j].character[0])) ++j;
    if (j == start) return false;
  }
  if (j >= count || !Is(list[j], '(')) return false;
  std::string argument;
  for (++j; j < count && !Is(list[j], ',') && !Is(list[j], ')'); ++j) {
    // Blanks and quotes are dropped, so ( " 3 " , reads as "3".
    if (Is(list[j], ' ') || Is(list[j], '"')) continue;
    size_t n = strnlen(list[j].character, sizeof list[j].character);
    if (argument.size() + n > kArgumentMax) break;
    argument.append(list[j].character, n);
  }
  int32_t input = ParseInt(argument.c_str());
  return input >= 0 && input < kCsvInputCount;
}

}  // namespace

bool TextNeedsPreparation(const CharEntry* list, int count, bool hasScriptTag) {
  if (list == nullptr) return false;
  bool html = false;
  bool quoted = false;
  bool tagOpen = false;
  bool nestingError = false;
  int tags = 0;
  for (int i = 0; i < count; ++i) {
    const CharEntry& e = list[i];
    if (!IsSingle(e)) continue;
    const char c = e.character[0];
    if (c == '^') {
      if (i + 1 < count && (Is(list[i + 1], '$') || Is(list[i + 1], '#'))) return true;
      if (CsvReferenceAt(list, count, i)) return true;
    } else if (c == '<') {
      // Entry i+5 follows "<HTML"; it must be a blank or '>', so "<HTMLX" does not count.
      if (WordAt(list, count, i, "<HTML") && i + 5 < count && (Is(list[i + 5], ' ') || Is(list[i + 5], '>'))) {
        html = true;
      } else if (html && WordAt(list, count, i, "<IMG ")) {
        return true;
      }
    }

    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '<') {
      // A second '<' before a '>' is a nesting error. A '<' not followed by a letter, blank or '/'
      // is taken as text: in "a < 3" it opens no tag.
      if (tagOpen) {
        nestingError = true;
      } else if (i + 1 < count && IsSingle(list[i + 1]) &&
                 (IsLetter(list[i + 1].character[0]) || Is(list[i + 1], ' ') || Is(list[i + 1], '/'))) {
        tagOpen = true;
        ++tags;
      }
    } else if (!quoted && c == '>') {
      // A '>' with no open tag is an error; either way the tag is closed afterwards.
      if (!tagOpen) nestingError = true;
      tagOpen = false;
    }
  }
  // A tag still open at the end of the list is not counted as an error.
  return hasScriptTag && tags > 0 && !nestingError;
}
