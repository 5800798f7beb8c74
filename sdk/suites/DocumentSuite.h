#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kDocumentSuiteName[] = "AI Document Suite";
inline constexpr int32_t kDocumentSuiteVersions[] = {13, 16, 17};

typedef struct DocumentSuite {
  // The current document; 'MISS' when none is open.
  int32_t (*GetDocument)(DocumentHandle* document);
  // Lays out every changed text of the current document.
  int32_t (*SyncDocument)(void);
} DocumentSuite;
