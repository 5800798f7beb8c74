#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kDocumentViewSuiteName[] = "AI Document View Suite";
inline constexpr int32_t kDocumentViewSuiteVersions[] = {11, 14};

typedef struct DocumentViewSuite {
  // Only view 0 exists; 'MISS' when no document is open.
  int32_t (*GetNthDocumentView)(int32_t index, DocumentViewHandle* view);
  // Visible artwork rectangle (y up).
  int32_t (*GetDocumentViewBounds)(DocumentViewHandle view, RealRect* bounds);
  int32_t (*GetDocumentViewZoom)(DocumentViewHandle view, Real* zoom);
} DocumentViewSuite;
