// Character and paragraph feature sets of the text model: sparse maps from
// feature identifier to value; an absent feature is not assigned.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "sdk/text/TextTypes.h"

// Colour records are plain data: equal when every member is.
bool operator==(const FxColor& a, const FxColor& b);

namespace host::doc {

struct SetName {  // a kinsoku or moji-kumi set by name; empty = no set
  std::u16string name;
  bool operator==(const SetName&) const = default;
};

using FeatureValue = std::variant<bool, int32_t, Real, uint64_t /*font key*/, FxColor,
                                  std::vector<Real>, SetName>;

struct FeatureSet {
  std::map<int32_t, FeatureValue> values;
  bool operator==(const FeatureSet& o) const { return values == o.values; }
  const FeatureValue* find(int32_t id) const {
    auto it = values.find(id);
    return it == values.end() ? nullptr : &it->second;
  }
  // The assigned values of o replace or join these.
  void overlay(const FeatureSet& o) {
    for (const auto& [k, v] : o.values) values[k] = v;
  }
};

// The value a feature of the given type takes in the variant.
FeatureValueType valueType(const FeatureValue& v);
bool fitsType(const FeatureValue& v, FeatureValueType t);

// Document defaults: what a feature reads as where nothing local is set.
FeatureSet defaultCharFeatures(uint64_t defaultFontKey);
FeatureSet defaultParaFeatures();

// Names used for features in stored documents.
const char* charFeatureName(int32_t id);
const char* paraFeatureName(int32_t id);
int32_t charFeatureByName(const std::string& name);  // -1 when unknown
int32_t paraFeatureByName(const std::string& name);

}  // namespace host::doc
