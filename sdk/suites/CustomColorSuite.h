// Custom colours: the document's table of named colours. A spot paint refers to an entry by
// handle, so redefining an entry changes every use of it.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kCustomColorSuiteName[] = "AI Custom Color Suite";
inline constexpr int32_t kCustomColorSuiteVersions[] = {8};

enum CustomColorKind : int32_t {
  kCustomFourColor = 0,   // CMYK definition
  kCustomThreeColor = 1,  // RGB definition
};

enum CustomColorFlags : int32_t {
  kCustomSpotColor = 0x1,  // a spot colour (else a global process colour)
};

typedef struct CustomColor {
  int32_t kind;  // CustomColorKind
  Real cyan, magenta, yellow, black;  // four-colour definition, each 0..1
  Real red, green, blue;              // three-colour definition, each 0..1
  int32_t flags;                      // CustomColorFlags
} CustomColor;

typedef struct CustomColorSuite {
  // A new entry of the current document; names are UTF-8 and unique ('PARM' when taken or empty).
  int32_t (*NewCustomColor)(const CustomColor* color, const char* name, CustomColorHandle* custom);
  int32_t (*GetCustomColor)(CustomColorHandle custom, CustomColor* color);
  // Redefines the entry for the whole document.
  int32_t (*SetCustomColor)(CustomColorHandle custom, const CustomColor* color);
  // Copies at most max - 1 bytes and a NUL.
  int32_t (*GetCustomColorName)(CustomColorHandle custom, char* name, int32_t max);
  int32_t (*CountCustomColors)(int32_t* count);
  int32_t (*GetNthCustomColor)(int32_t index, CustomColorHandle* custom);
  // 'MISS' when no entry has the name.
  int32_t (*GetCustomColorByName)(const char* name, CustomColorHandle* custom);
} CustomColorSuite;
