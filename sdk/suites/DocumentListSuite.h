#pragma once

#include <cstdint>

#include "sdk/Types.h"
#include "sdk/suites/DocTypes.h"

inline constexpr char kDocumentListSuiteName[] = "AI Document List Suite";
inline constexpr int32_t kDocumentListSuiteVersions[] = {7, 10};

typedef struct DocumentListSuite {
  int32_t (*Count)(int32_t* count);
  int32_t (*GetNthDocument)(DocumentHandle* document, int32_t index);
  // Makes an open document the current one.
  int32_t (*Activate)(DocumentHandle document);
  // Opens the document file and makes it current (colour model 1 RGB, 2 CMYK).
  int32_t (*Open)(FilePathRef path, int32_t colorModel, int32_t dialogStatus, bool forceCopy,
                  DocumentHandle* document);
} DocumentListSuite;
