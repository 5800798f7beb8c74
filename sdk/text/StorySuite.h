#pragma once

#include <cstdint>

#include "sdk/text/TextTypes.h"

inline constexpr char kStorySuiteName[] = "ATE Story Suite";
inline constexpr int32_t kStorySuiteVersions[] = {1};

typedef struct StorySuite {
  int32_t (*AddRef)(StoryRef story);
  int32_t (*Release)(StoryRef story);
  int32_t (*GetSize)(StoryRef story, int32_t* size);
  // Position among the document's stories (order of first appearance).
  int32_t (*GetIndex)(StoryRef story, int32_t* index);
  int32_t (*GetTextRange)(StoryRef story, TextRangeRef* whole);
  // 'PARM' unless 0 <= start <= end <= size.
  int32_t (*GetTextRangeAt)(StoryRef story, int32_t start, int32_t end, TextRangeRef* range);
  // Kerning at a position: its AutoKernType and its manual kern value (1/1000 em).
  int32_t (*GetKerning)(StoryRef story, int32_t index, int32_t* type, int32_t* value);
  // Sets the kerning type of every position of the range.
  int32_t (*SetKerningType)(StoryRef story, TextRangeRef range, int32_t type);
  // Sets a manual kern value; the position's type becomes manual.
  int32_t (*SetKern)(StoryRef story, int32_t index, int32_t value);
} StorySuite;
