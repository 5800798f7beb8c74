// Named tags on art. Values are kept byte for byte as given.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kTagSuiteName[] = "AI Tag Suite";
inline constexpr int32_t kTagSuiteVersions[] = {3, 4};

inline constexpr char kTagTypeString[] = "string";

typedef struct TagSuite {
  // Copies at most max - 1 bytes of the value and a NUL.
  // 'MISS' when the art has no tag of this name, or one of another type.
  int32_t (*GetTag)(ArtHandle art, const char* name, const char* type, char* value, int32_t max);
  // Creates or replaces the tag.
  int32_t (*SetTag)(ArtHandle art, const char* name, const char* type, const char* value);
  // 'MISS' when absent.
  int32_t (*RemoveTag)(ArtHandle art, const char* name);
  int32_t (*CountTags)(ArtHandle art, int32_t* count);
  // Name and type of the n-th tag (from 0, in the order set), each cut to max - 1 bytes.
  int32_t (*GetNthTag)(ArtHandle art, int32_t index, char* name, int32_t nameMax, char* type,
                       int32_t typeMax);
} TagSuite;
