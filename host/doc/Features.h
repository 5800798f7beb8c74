// Character and paragraph feature sets of the text model: sparse maps from
// feature identifier to value; an absent feature is not assigned.
#pragma once

#include <cstdint>
#include <algorithm>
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

// A colour record is large beside every other value: it is held once and shared, so that a
// feature map stays small.
class SharedColor {
 public:
  SharedColor(const FxColor& c) : color_(std::make_shared<const FxColor>(c)) {}  // NOLINT: a colour is a value
  const FxColor& get() const { return *color_; }
  bool operator==(const SharedColor& o) const { return color_ == o.color_ || *color_ == *o.color_; }

 private:
  std::shared_ptr<const FxColor> color_;
};

using FeatureValue = std::variant<bool, int32_t, Real, uint64_t /*font key*/, SharedColor,
                                  std::vector<Real>, SetName>;

// A sparse map from feature identifier to value, in order of identifier, shared between
// copies until one of them changes: the characters of a run hold one map instead of a copy
// each, and a copy is one block.
class FeatureMap {
 public:
  using Entry = std::pair<int32_t, FeatureValue>;
  using Map = std::vector<Entry>;
  using const_iterator = Map::const_iterator;

 private:
  static bool Before(const Entry& e, int32_t k) { return e.first < k; }
  static Map::const_iterator lowerBound(const Map& m, int32_t id) {
    return std::lower_bound(m.begin(), m.end(), id, Before);
  }
  static Map::iterator lowerBound(Map& m, int32_t id) { return std::lower_bound(m.begin(), m.end(), id, Before); }

 public:

  const_iterator begin() const { return map().begin(); }
  const_iterator end() const { return map().end(); }
  const_iterator find(int32_t id) const {
    auto it = lowerBound(map(), id);
    return it != map().end() && it->first == id ? it : map().end();
  }
  std::size_t size() const { return map().size(); }
  bool empty() const { return map().empty(); }
  std::size_t count(int32_t id) const { return find(id) != end() ? 1 : 0; }
  bool operator==(const FeatureMap& o) const { return map_ == o.map_ || map() == o.map(); }
  // Whether both share one map (then they are equal).
  bool shares(const FeatureMap& o) const { return map_ == o.map_; }

  FeatureValue& operator[](int32_t id) {
    Map& m = edit();
    auto it = lowerBound(m, id);
    if (it == m.end() || it->first != id) it = m.emplace(it, id, false);
    return it->second;
  }
  void erase(int32_t id) {
    if (count(id) == 0) return;
    Map& m = edit();
    m.erase(lowerBound(m, id));
  }
  void clear() { map_.reset(); }
  // Takes m whole as its entries (in order of identifier, each identifier once).
  void assign(Map m) { map_ = std::make_shared<Map>(std::move(m)); }
  // Shares one block with every equal map interned before: the sets that characters and
  // paragraphs keep repeat from frame to frame.
  void intern();

 private:
  const Map& map() const {
    static const Map empty;
    return map_ ? *map_ : empty;
  }
  Map& edit() {
    if (!map_) {
      map_ = std::make_shared<Map>();
    } else if (map_.use_count() > 1) {
      map_ = std::make_shared<Map>(*map_);
    }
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
  void overlay(const FeatureSet& o);
};

// base with the assigned values of top over it. The last few results are kept (with the sets
// they came from, so that those stay what they were): the characters of a story read the same
// few effective sets again and again, and each is then one shared map instead of a copy.
FeatureSet overlaid(const FeatureSet& base, const FeatureSet& top);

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
