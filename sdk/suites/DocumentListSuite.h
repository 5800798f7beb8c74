#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kDocumentListSuiteName[] = "AI Document List Suite";
inline constexpr int32_t kDocumentListSuiteVersions[] = {7, 10};

typedef struct DocumentListSuite {
  int32_t (*Count)(int32_t* count);
  int32_t (*GetNthDocument)(DocumentHandle* document, int32_t index);
  // Makes an open document the current one.
  int32_t (*Activate)(DocumentHandle document);
} DocumentListSuite;
