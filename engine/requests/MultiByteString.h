// Searches, comparisons, the wildcard matcher and the width table over engine text: NUL-terminated
// bytes in the engine charset, stepped through one whole character at a time (Charset.h).
// Routines that write take the size of their output and never write past it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/requests/Charset.h"

// Byte offset of the first occurrence of part in text, or -1. fold makes single-byte capitals
// equal to small letters. A part that would begin inside a multi-byte character is not found.
int FindSubstring(const char* text, const char* part, int fold, int charset);

// Size of the destination of GetTagAttribute: 511 bytes and a terminator.
inline constexpr size_t kTagAttributeSize = 512;

// The value of " name=" (or " name =") in a tag text, quoted or ending at a blank; the escapes
// backslash + quote, backslash + t and two backslashes are decoded. destination holds
// kTagAttributeSize bytes. Non-zero when the value is not empty.
int GetTagAttribute(const char* tag, const char* name, char* destination, int charset);

// 0 when a and b are equal over their first n bytes (whole characters, of a), else non-zero.
int CompareCharsN(const char* a, const char* b, int n, int fold, int charset);
// CompareCharsN(a, b, strlen(a) + 1, fold on).
int CompareNoCase(const char* a, const char* b, int charset);

inline constexpr int kMaxCaptures = 32;

struct WildcardCapture {
  char kind;       // '*', '?' or '@'
  char digit;      // the digit after '@', 0 otherwise
  int32_t start;   // byte offset in the subject
  int16_t length;  // captured bytes
  int16_t used;    // set once ExpandReplacement consumed it ('*' and '?')
};

struct CaptureList {
  int32_t count;
  WildcardCapture captures[kMaxCaptures];
};

// 0 when pattern matches at the start of subject, reading at most *limit bytes of it; *limit
// receives the matched byte count. Without exact width, full-width forms of the width table match
// their single bytes; without exact case, capitals match small letters (full-width ones too).
// With wildcards and a capture list, '*' (shortest run), '?' (one character) and '@' with a digit
// (a run) are recorded in captures.
int MatchPattern(const char* subject, const char* pattern, int* limit, int exactCase, int exactWidth,
                 int wildcards, CaptureList* captures, int charset);

// Builds the replacement for a match: pattern's characters are copied, '*' and '?' take the next
// unused capture of their kind, '@' and a digit the capture of that digit. Writes at most
// outputSize bytes including the terminator, never half a character; returns the length.
int ExpandReplacement(const char* subject, const char* pattern, char* output, size_t outputSize,
                      CaptureList* captures, int charset);

// Single-byte characters of the width table become their full-width form (or, with alternative,
// the alternative form: kanji numerals for digits). output may be text itself. Writes at most
// outputSize bytes including the terminator, never half a character; returns the length.
int ToFullWidth(const char* text, char* output, size_t outputSize, int alternative, int charset);

// The line-break character sets whose two-byte characters count one half unit with tume.
struct TumeSets {
  const char* left;
  const char* right;
  const char* center;
};

// Width in half units: 1 per single-byte character, 2 per multi-byte one, or 1 with tume when the
// character occurs in one of the sets.
int TextWidthInHalfUnits(const char* text, int tume, const TumeSets& sets, int charset);

// 1 + the number of CR characters followed by another character.
int CountLines(const char* text);

// The character that the escape backslash + c stands for (\r \n \t \" \' \\), or 0 for none.
char DecodeEscape(char c);

// In place: \r \n \t \" \' \\ become CR, LF, TAB, ", ', \; another backslash stays. Multi-byte
// characters are copied whole, so a trail byte equal to a backslash is no escape.
void UnescapeText(char* text, int charset);

// Sets count bytes to value; returns count.
int FillBytes(void* buffer, int value, int count);
