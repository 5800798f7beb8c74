// Kinsoku sets (application) and moji-kumi sets (application and document).
#pragma once

#include <cstdint>

#include "sdk/text/TextTypes.h"

inline constexpr char kKinsokuSetSuiteName[] = "ATE KinsokuSet Suite";
inline constexpr int32_t kKinsokuSetSuiteVersions[] = {1};
inline constexpr char kMojiKumiSetSuiteName[] = "ATE MojiKumiSet Suite";
inline constexpr int32_t kMojiKumiSetSuiteVersions[] = {1};

enum TextResourceScope : int32_t { kApplicationResources = 0, kDocumentResources = 1 };

typedef struct KinsokuSetSuite {
  // Only the application holds kinsoku sets; the document scope counts 0.
  int32_t (*GetSize)(int32_t scope, int32_t* count);
  int32_t (*Item)(int32_t scope, int32_t index, KinsokuRef* set);
  // UTF-16 name: at most max units, length receives the name's length.
  int32_t (*GetName)(KinsokuRef set, TextUnit* name, int32_t max, int32_t* length);
} KinsokuSetSuite;

typedef struct MojiKumiSetSuite {
  int32_t (*GetSize)(int32_t scope, int32_t* count);
  int32_t (*Item)(int32_t scope, int32_t index, MojiKumiRef* set);
  int32_t (*GetName)(MojiKumiRef set, TextUnit* name, int32_t max, int32_t* length);
} MojiKumiSetSuite;
