// Character and paragraph feature sets: every feature is {value, assigned}.
// Getters answer 'PARM' for a feature of another value type; an unassigned
// feature reads as its document default with assigned = 0.
#pragma once

#include <cstdint>

#include "sdk/text/TextTypes.h"

inline constexpr char kCharFeaturesSuiteName[] = "ATE CharFeatures Suite";
inline constexpr int32_t kCharFeaturesSuiteVersions[] = {101, 102};
inline constexpr char kParaFeaturesSuiteName[] = "ATE ParaFeatures Suite";
inline constexpr int32_t kParaFeaturesSuiteVersions[] = {101};

typedef struct CharFeaturesSuite {
  // An empty set: nothing assigned.
  int32_t (*New)(CharFeaturesRef* features);
  int32_t (*Clone)(CharFeaturesRef features, CharFeaturesRef* copy);
  int32_t (*AddRef)(CharFeaturesRef features);
  int32_t (*Release)(CharFeaturesRef features);
  int32_t (*GetBool)(CharFeaturesRef f, int32_t id, uint8_t* value, uint8_t* assigned);
  int32_t (*GetInt)(CharFeaturesRef f, int32_t id, int32_t* value, uint8_t* assigned);
  int32_t (*GetReal)(CharFeaturesRef f, int32_t id, Real* value, uint8_t* assigned);
  int32_t (*GetFont)(CharFeaturesRef f, int32_t id, TextFontRef* value, uint8_t* assigned);
  int32_t (*GetColor)(CharFeaturesRef f, int32_t id, FxColor* value, uint8_t* assigned);
  // count receives the number of values; at most max are copied.
  int32_t (*GetRealArray)(CharFeaturesRef f, int32_t id, Real* values, int32_t max, int32_t* count,
                          uint8_t* assigned);
  int32_t (*SetBool)(CharFeaturesRef f, int32_t id, uint8_t value);
  int32_t (*SetInt)(CharFeaturesRef f, int32_t id, int32_t value);
  int32_t (*SetReal)(CharFeaturesRef f, int32_t id, Real value);
  int32_t (*SetFont)(CharFeaturesRef f, int32_t id, TextFontRef value);
  int32_t (*SetColor)(CharFeaturesRef f, int32_t id, const FxColor* value);
  // 'PARM' for more than kMaxFeatureArray values.
  int32_t (*SetRealArray)(CharFeaturesRef f, int32_t id, const Real* values, int32_t count);
  int32_t (*Clear)(CharFeaturesRef f, int32_t id);
} CharFeaturesSuite;

typedef struct ParaFeaturesSuite {
  int32_t (*New)(ParaFeaturesRef* features);
  int32_t (*Clone)(ParaFeaturesRef features, ParaFeaturesRef* copy);
  int32_t (*AddRef)(ParaFeaturesRef features);
  int32_t (*Release)(ParaFeaturesRef features);
  int32_t (*GetBool)(ParaFeaturesRef f, int32_t id, uint8_t* value, uint8_t* assigned);
  int32_t (*GetInt)(ParaFeaturesRef f, int32_t id, int32_t* value, uint8_t* assigned);
  int32_t (*GetReal)(ParaFeaturesRef f, int32_t id, Real* value, uint8_t* assigned);
  int32_t (*GetKinsoku)(ParaFeaturesRef f, KinsokuRef* value, uint8_t* assigned);
  int32_t (*GetMojiKumi)(ParaFeaturesRef f, MojiKumiRef* value, uint8_t* assigned);
  int32_t (*SetBool)(ParaFeaturesRef f, int32_t id, uint8_t value);
  int32_t (*SetInt)(ParaFeaturesRef f, int32_t id, int32_t value);
  int32_t (*SetReal)(ParaFeaturesRef f, int32_t id, Real value);
  // null sets the paragraph to no set.
  int32_t (*SetKinsoku)(ParaFeaturesRef f, KinsokuRef value);
  int32_t (*SetMojiKumi)(ParaFeaturesRef f, MojiKumiRef value);
  int32_t (*Clear)(ParaFeaturesRef f, int32_t id);
} ParaFeaturesSuite;
