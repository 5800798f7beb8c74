// Ranges of a story: [start, end) in UTF-16 units. A range is a plain value:
// it does not follow later edits of the story.
#pragma once

#include <cstdint>

#include "sdk/text/TextTypes.h"

inline constexpr char kTextRangeSuiteName[] = "ATE TextRange Suite";
inline constexpr int32_t kTextRangeSuiteVersions[] = {1};

enum CollapseDirection : int32_t { kCollapseEnd = 0, kCollapseStart = 1 };

typedef struct TextRangeSuite {
  int32_t (*AddRef)(TextRangeRef range);
  int32_t (*Release)(TextRangeRef range);
  int32_t (*Clone)(TextRangeRef range, TextRangeRef* copy);
  int32_t (*GetStory)(TextRangeRef range, StoryRef* story);
  int32_t (*GetStart)(TextRangeRef range, int32_t* start);
  int32_t (*SetStart)(TextRangeRef range, int32_t start);
  int32_t (*GetEnd)(TextRangeRef range, int32_t* end);
  int32_t (*SetEnd)(TextRangeRef range, int32_t end);
  int32_t (*GetSize)(TextRangeRef range, int32_t* size);
  int32_t (*Collapse)(TextRangeRef range, int32_t direction);
  // Copies at most max units (no terminator is added); length receives the range's size.
  int32_t (*GetContents)(TextRangeRef range, TextUnit* text, int32_t max, int32_t* length);
  // Platform code page bytes, "?" for what does not map; at most max - 1 bytes and a NUL.
  int32_t (*GetContentsPlatform)(TextRangeRef range, char* text, int32_t max, int32_t* length);
  int32_t (*Remove)(TextRangeRef range);
  // Inserts after the range's end or before its start; length -1 means NUL-terminated.
  int32_t (*InsertAfter)(TextRangeRef range, const TextUnit* text, int32_t length);
  int32_t (*InsertBefore)(TextRangeRef range, const TextUnit* text, int32_t length);
  int32_t (*InsertAfterPlatform)(TextRangeRef range, const char* text, int32_t length);
  int32_t (*InsertBeforePlatform)(TextRangeRef range, const char* text, int32_t length);
  // Features in force over the range: assigned only where uniform over it.
  int32_t (*GetCharFeatures)(TextRangeRef range, CharFeaturesRef* features);
  int32_t (*GetParaFeatures)(TextRangeRef range, ParaFeaturesRef* features);
  // Local features: assigned only where every character has the same local value.
  int32_t (*GetLocalCharFeatures)(TextRangeRef range, CharFeaturesRef* features);
  int32_t (*GetLocalParaFeatures)(TextRangeRef range, ParaFeaturesRef* features);
  // The local features become exactly the assigned ones of the given set.
  int32_t (*SetLocalCharFeatures)(TextRangeRef range, CharFeaturesRef features);
  int32_t (*SetLocalParaFeatures)(TextRangeRef range, ParaFeaturesRef features);
  // The assigned ones of the given set replace or join the local features.
  int32_t (*ReplaceOrAddLocalCharFeatures)(TextRangeRef range, CharFeaturesRef features);
  int32_t (*ReplaceOrAddLocalParaFeatures)(TextRangeRef range, ParaFeaturesRef features);
  int32_t (*ClearLocalCharFeatures)(TextRangeRef range);
  int32_t (*ClearLocalParaFeatures)(TextRangeRef range);
  // The empty range at the range's end.
  int32_t (*GetEndInsertionPoint)(TextRangeRef range, TextRangeRef* point);
} TextRangeSuite;
