// Character and paragraph feature sets of the text model: sparse maps from
// feature identifier to value; an absent feature is not assigned.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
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

// A sparse map from feature identifier to value, shared between copies until one of them
// changes: the characters of a run hold one map instead of a copy each.
class FeatureMap {
 public:
  using Map = std::map<int32_t, FeatureValue>;
  using const_iterator = Map::const_iterator;

  const_iterator begin() const { return map().begin(); }
  const_iterator end() const { return map().end(); }
  const_iterator find(int32_t id) const { return map().find(id); }
  std::size_t size() const { return map().size(); }
  bool empty() const { return map().empty(); }
  bool operator==(const FeatureMap& o) const { return map_ == o.map_ || map() == o.map(); }
  // Whether both share one map (then they are equal).
  bool shares(const FeatureMap& o) const { return map_ == o.map_; }

  FeatureValue& operator[](int32_t id) { return edit()[id]; }
  void erase(int32_t id) {
    if (map().count(id) != 0) edit().erase(id);
  }
  void clear() { map_.reset(); }

 private:
  const Map& map() const {
    static const Map empty;
    return map_ ? *map_ : empty;
  }
  Map& edit() {
    if (!map_) map_ = std::make_shared<Map>();
    else if (map_.use_count() > 1) map_ = std::make_shared<Map>(*map_);
    return *map_;
  }
  std::shared_ptr<Map> map_;
};

struct FeatureSet {
  FeatureMap values;
  bool operator==(const FeatureSet& o) const { return values == o.values; }
  const FeatureValue* find(int32_t id) const {
    auto it = values.find(id);
    return it == values.end() ? nullptr : &it->second;
  }
  // The assigned values of o replace or join these.
  void overlay(const FeatureSet& o) {
    if (o.values.empty() || values.shares(o.values)) return;
    if (values.empty()) {
      values = o.values;
      return;
    }
    for (const auto& [k, v] : o.values) {
      const FeatureValue* have = find(k);
      if (!have || !(*have == v)) values[k] = v;
    }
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
