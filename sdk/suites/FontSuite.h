#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"
#include "sdk/text/TextTypes.h"

inline constexpr char kFontSuiteName[] = "AI Font Suite";
inline constexpr int32_t kFontSuiteVersions[] = {5, 6};

typedef struct FontInfo {
  int32_t script;
  int32_t style;
  int32_t technology;
} FontInfo;

typedef struct FontSuite {
  int32_t (*CountFonts)(int32_t* count);
  // Keys in the host's order. 'PARM' out of range.
  int32_t (*IndexFontList)(int32_t index, FontKey* key);
  // Names are UTF-8; at most max - 1 bytes and a NUL. An unknown key gives 'MISS'.
  int32_t (*GetFontName)(FontKey key, char* name, int32_t max);
  int32_t (*GetFontSecondName)(FontKey key, char* name, int32_t max);
  int32_t (*GetFontInfo)(FontKey key, FontInfo* info);
  int32_t (*FontFromTextFont)(TextFontRef textFont, FontKey* key);
  int32_t (*TextFontFromFont)(FontKey key, TextFontRef* textFont);
  // Horizontal advance of a code point in ems (the vertical advance is the same).
  int32_t (*GlyphAdvance)(FontKey key, uint32_t codePoint, Real* ems);
  int32_t (*FindFont)(const char* name, FontKey* key);
} FontSuite;
