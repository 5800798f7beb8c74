/*
 * Implements the text feature tables: exact colour equality, a process-wide pool that lets equal
 * feature maps share one allocation, the overlay of one feature set on another with a small cache
 * of recent results, the value-type checks, the default character and paragraph feature sets, and
 * the mapping between feature identifiers and names. Feature maps keep their entries sorted by
 * identifier, and the overlay depends on that order. Interning goes through hashOf and the pool,
 * and overlaid is built on overlay. Both try to leave their result sharing a map that already
 * exists, so later sharing checks can return early.
 */
#include "host/doc/Features.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

// Compares every field exactly, gradient, transform and shear parts included; Reals compare with
// ==, so values that differ only by rounding are unequal.
bool operator==(const FxColor& a, const FxColor& b) {
  return a.kind == b.kind && a.gray == b.gray && a.cyan == b.cyan && a.magenta == b.magenta &&
         a.yellow == b.yellow && a.black == b.black && a.red == b.red && a.green == b.green &&
         a.blue == b.blue && a.custom == b.custom && a.tint == b.tint && a.pattern == b.pattern &&
         a.gradient == b.gradient && a.gradientOrigin.h == b.gradientOrigin.h &&
         a.gradientOrigin.v == b.gradientOrigin.v && a.gradientAngle == b.gradientAngle &&
         a.gradientLength == b.gradientLength && a.matrix.a == b.matrix.a && a.matrix.b == b.matrix.b &&
         a.matrix.c == b.matrix.c && a.matrix.d == b.matrix.d && a.matrix.tx == b.matrix.tx &&
         a.matrix.ty == b.matrix.ty && a.highlightAngle == b.highlightAngle &&
         a.highlightLength == b.highlightLength && a.shiftDistance == b.shiftDistance &&
         a.shiftAngle == b.shiftAngle && a.scale.h == b.scale.h && a.scale.v == b.scale.v &&
         a.rotation == b.rotation && a.reflect == b.reflect && a.reflectAngle == b.reflectAngle &&
         a.shearAngle == b.shearAngle && a.shearAxis == b.shearAxis;
}

namespace host::doc {

namespace {

// The hash starts from the entry count and mixes in each identifier with its variant index; only
// bool, int32_t, uint64_t and Real values add their contents, so maps that differ only in colours,
// arrays or set names share a bucket and are told apart by the equality check in intern().
std::size_t hashOf(const FeatureMap& m) {
  std::size_t h = m.size();
  // Each step folds x into h using a constant and shifts of h itself, so the order of the entries
  // changes the result.
  auto mix = [&h](std::size_t x) { h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  for (const auto& [id, v] : m) {
    mix(static_cast<std::size_t>(id) << 8 | v.index());
    if (const Real* r = std::get_if<Real>(&v)) mix(std::hash<Real>{}(*r));
    else if (const int32_t* i = std::get_if<int32_t>(&v)) mix(static_cast<std::size_t>(*i));
    else if (const uint64_t* k = std::get_if<uint64_t>(&v)) mix(static_cast<std::size_t>(*k));
    else if (const bool* b = std::get_if<bool>(&v)) mix(*b ? 1 : 2);
  }
  return h;
}

// Interned maps by hash. A map that changes after it was interned is only looked at in the
// wrong bucket: equality is always checked on the contents.
struct InternPool {
  // Weak pointers: the pool never keeps a map alive, and entries whose maps have died stay until
  // the next sweep.
  std::unordered_multimap<std::size_t, std::weak_ptr<FeatureMap::Map>> maps;
  std::size_t sweepAt = 1024;
};

InternPool& pool() {
  static InternPool p;
  return p;
}

}  // namespace

void FeatureMap::intern() {
  if (!map_) return;
  // Text inserted character by character interns the same map again and again.
  static std::weak_ptr<Map> lastInterned;
  // Neither owner_before holds both ways, so map_ has the same control block as the last interned
  // map; while that map is alive there is nothing to look up.
  if (!lastInterned.owner_before(map_) && !map_.owner_before(lastInterned) && !lastInterned.expired()) return;
  InternPool& p = pool();
  const std::size_t h = hashOf(*this);
  auto [first, last] = p.maps.equal_range(h);
  for (auto it = first; it != last; ++it) {
    std::shared_ptr<Map> m = it->second.lock();
    // This very map is already in the pool.
    if (m == map_) {
      lastInterned = map_;
      return;
    }
    // An equal map from an earlier intern: this set drops its own storage and shares that one, so
    // equal feature sets end up holding one map.
    if (m && *m == *map_) {
      map_ = std::move(m);
      lastInterned = map_;
      return;
    }
  }
  // Trimmed only while no other holder shares this map.
  if (map_.use_count() == 1) map_->shrink_to_fit();
  p.maps.emplace(h, map_);
  lastInterned = map_;
  // With sweepAt at 1024, reaching 1024 entries of which 300 have expired leaves 724 and moves the
  // threshold to 1448, so sweeps grow apart as the pool grows; the threshold never falls below
  // 1024.
  if (p.maps.size() >= p.sweepAt) {
    std::erase_if(p.maps, [](const auto& e) { return e.second.expired(); });
    p.sweepAt = std::max<std::size_t>(1024, 2 * p.maps.size());
  }
}

// Both maps are in order of identifier: one walk over them finds whether o changes anything, and
// a second makes the result in one block.
void FeatureSet::overlay(const FeatureSet& o) {
  // Nothing to lay over, or o already holds this set's own map.
  if (o.values.empty() || values.shares(o.values)) return;
  // An empty set simply takes o's map, shared rather than rebuilt.
  if (values.empty()) {
    values = o.values;
    return;
  }
  // First pass: o changes this set only if one of its keys is missing here or holds another value;
  // both maps are sorted, so have only moves forward.
  bool changes = false;
  {
    auto have = values.begin();
    for (const auto& [k, v] : o.values) {
      while (have != values.end() && have->first < k) ++have;
      if (have == values.end() || have->first != k || !(have->second == v)) {
        changes = true;
        break;
      }
    }
  }
  // Returning here leaves values untouched, still sharing whatever map it held.
  if (!changes) return;
  // Second pass: the final size is this set's entry count plus o's keys that are new here; {1,3}
  // overlaid with {2,3} gives 2 + 1 = 3.
  std::size_t size = values.size();
  for (auto have = values.begin(); const auto& entry : o.values) {
    while (have != values.end() && have->first < entry.first) ++have;
    if (have == values.end() || have->first != entry.first) ++size;
  }
  FeatureMap::Map merged;
  merged.reserve(size);
  auto a = values.begin(), b = o.values.begin();
  // Sorted merge: on equal keys o's entry is taken and this set's is skipped, so o wins; {1:a,3:c}
  // with {2:x,3:y} gives {1:a,2:x,3:y}.
  while (a != values.end() || b != o.values.end()) {
    if (b == o.values.end() || (a != values.end() && a->first < b->first)) {
      merged.push_back(*a++);
    } else {
      if (a != values.end() && a->first == b->first) ++a;
      merged.push_back(*b++);
    }
  }
  values.assign(std::move(merged));
}

FeatureSet overlaid(const FeatureSet& base, const FeatureSet& top) {
  // An empty top, or one sharing base's map, adds nothing: base comes back as it is.
  if (top.values.empty() || base.values.shares(top.values)) return base;
  struct Entry {
    FeatureSet base, top, result;
  };
  // The last 16 results, kept across calls; a slot whose result is empty has never been filled,
  // because a filled slot's result holds at least top's entries.
  static Entry entries[16];
  static std::size_t next = 0;
  // A hit needs base and top to share maps with a slot's copies; equal contents in other maps do
  // not count.
  for (const Entry& e : entries)
    if (!e.result.values.empty() && e.base.values.shares(base.values) && e.top.values.shares(top.values))
      return e.result;
  // Slots are reused in turn, overwriting the oldest.
  Entry& e = entries[next++ % 16];
  e.base = base;
  e.top = top;
  e.result = base;
  e.result.overlay(top);
  return e.result;
}

FeatureValueType valueType(const FeatureValue& v) {
  // The variant's alternatives in order: bool, int, Real, font, colour, real array, then the set
  // name.
  switch (v.index()) {
    case 0: return kFeatureBool;
    case 1: return kFeatureInt;
    case 2: return kFeatureReal;
    case 3: return kFeatureFont;
    case 4: return kFeatureColor;
    case 5: return kFeatureRealArray;
    default: return kFeatureKinsoku;  // or moji-kumi: both are set names
  }
}

bool fitsType(const FeatureValue& v, FeatureValueType t) {
  FeatureValueType have = valueType(v);
  // Kinsoku and moji-kumi values are both held as a set name, so a set name fits either type.
  if (have == kFeatureKinsoku) return t == kFeatureKinsoku || t == kFeatureMojiKumi;
  return have == t;
}

namespace {

// Indexed by character feature identifier: charFeatureName and charFeatureByName both rely on this
// order matching the identifiers.
const char* const kCharNames[kCharFeatureCount] = {
    "font", "size", "horizontalScale", "verticalScale", "autoLeading", "leading", "tracking",
    "baselineShift", "rotation", "capsOption", "fontBaselineOption", "openTypePosition",
    "strikethroughPosition", "underlinePosition", "underlineOffset", "ligature",
    "discretionaryLigatures", "contextualLigatures", "alternateLigatures", "oldStyle", "fractions",
    "ordinals", "swash", "titling", "connectionForms", "stylisticAlternates", "ornaments",
    "figureStyle", "proportionalMetrics", "kana", "ruby", "italics", "baselineDirection",
    "language", "japaneseAlternateFeature", "tsume", "styleRunAlignment", "wariChuEnabled",
    "wariChuLineCount", "wariChuLineGap", "wariChuScale", "wariChuSize", "wariChuWidowAmount",
    "wariChuOrphanAmount", "wariChuJustification", "tcyUpDownAdjustment",
    "tcyLeftRightAdjustment", "leftAki", "rightAki", "noBreak", "fillColor", "strokeColor", "fill",
    "stroke", "fillFirst", "fillOverPrint", "strokeOverPrint", "lineCap", "lineJoin", "lineWidth",
    "miterLimit", "lineDashOffset", "lineDashArray"};

const char* const kParaNames[kParaFeatureCount] = {
    "justification", "firstLineIndent", "startIndent", "endIndent", "spaceBefore", "spaceAfter",
    "autoHyphenate", "hyphenatedWordSize", "preHyphenSize", "postHyphenSize",
    "consecutiveHyphenLimit", "hyphenationZone", "hyphenateCapitalized", "hyphenationPreference",
    "desiredWordSpacing", "maxWordSpacing", "minWordSpacing", "desiredLetterSpacing",
    "maxLetterSpacing", "minLetterSpacing", "desiredGlyphScaling", "maxGlyphScaling",
    "minGlyphScaling", "singleWordJustification", "autoLeadingPercentage", "leadingType",
    "defaultTabWidth", "hangingRoman", "autoTCY", "bunriKinshi", "burasagariType",
    "preferredKinsokuOrder", "kurikaeshiMojiShori", "kinsoku", "mojiKumi", "everyLineComposer"};

// Both helpers set the identity matrix, since a zero-initialised FxColor has an all-zero matrix
// and operator== compares the matrix.
FxColor grayColor(Real g) {
  FxColor c{};
  c.kind = kGrayColor;
  c.gray = g;
  c.matrix = {1, 0, 0, 1, 0, 0};
  return c;
}

FxColor noColor() {
  FxColor c{};
  c.matrix = {1, 0, 0, 1, 0, 0};
  return c;
}

}  // namespace

FeatureSet defaultCharFeatures(uint64_t font) {
  FeatureSet f;
  auto& v = f.values;
  // Each identifier first gets the zero value of its type; types the switch does not list, such as
  // the font, get no value from this loop.
  for (int32_t id = 0; id < kCharFeatureCount; ++id) {
    switch (kCharFeatureTypes[id]) {
      case kFeatureBool: v[id] = false; break;
      case kFeatureInt: v[id] = int32_t{0}; break;
      case kFeatureReal: v[id] = Real{0}; break;
      case kFeatureRealArray: v[id] = std::vector<Real>{}; break;
      case kFeatureColor: v[id] = noColor(); break;
      default: break;
    }
  }
  // Then the non-zero defaults; a leading of 14.4 is 1.2 times the size of 12, the same ratio as
  // the paragraph default auto-leading percentage.
  v[kCharFont] = font;
  v[kCharSize] = Real{12};
  v[kCharHorizontalScale] = Real{1};
  v[kCharVerticalScale] = Real{1};
  v[kCharAutoLeading] = true;
  v[kCharLeading] = Real{14.4};
  v[kCharLigature] = true;
  v[kCharProportionalMetrics] = false;
  v[kCharWariChuLineCount] = int32_t{2};
  v[kCharWariChuScale] = Real{0.5};
  v[kCharWariChuSize] = Real{0.5};
  v[kCharWariChuWidowAmount] = int32_t{2};
  v[kCharWariChuOrphanAmount] = int32_t{2};
  v[kCharFillColor] = grayColor(1);
  v[kCharStrokeColor] = noColor();
  v[kCharFill] = true;
  v[kCharFillFirst] = true;
  v[kCharLineWidth] = Real{1};
  v[kCharMiterLimit] = Real{4};
  return f;
}

FeatureSet defaultParaFeatures() {
  FeatureSet f;
  auto& v = f.values;
  // The same zero fill as for characters: kinsoku and moji-kumi get an empty set name, and types
  // not listed get no value here.
  for (int32_t id = 0; id < kParaFeatureCount; ++id) {
    switch (kParaFeatureTypes[id]) {
      case kFeatureBool: v[id] = false; break;
      case kFeatureInt: v[id] = int32_t{0}; break;
      case kFeatureReal: v[id] = Real{0}; break;
      case kFeatureKinsoku:
      case kFeatureMojiKumi: v[id] = SetName{}; break;
      default: break;
    }
  }
  v[kParaHyphenatedWordSize] = int32_t{6};
  v[kParaPreHyphenSize] = int32_t{2};
  v[kParaPostHyphenSize] = int32_t{2};
  v[kParaHyphenationZone] = Real{36};
  v[kParaHyphenateCapitalized] = true;
  v[kParaHyphenationPreference] = Real{0.5};
  v[kParaDesiredWordSpacing] = Real{1};
  v[kParaMaxWordSpacing] = Real{1.33};
  v[kParaMinWordSpacing] = Real{0.8};
  v[kParaDesiredGlyphScaling] = Real{1};
  v[kParaMaxGlyphScaling] = Real{1};
  v[kParaMinGlyphScaling] = Real{1};
  v[kParaSingleWordJustification] = int32_t{kFullJustifyLastLineFull};
  v[kParaAutoLeadingPercentage] = Real{1.2};
  v[kParaDefaultTabWidth] = Real{36};
  v[kParaEveryLineComposer] = false;
  return f;
}

const char* charFeatureName(int32_t id) {
  // An identifier out of range gives an empty string instead of reading past the table.
  return id >= 0 && id < kCharFeatureCount ? kCharNames[id] : "";
}
const char* paraFeatureName(int32_t id) {
  return id >= 0 && id < kParaFeatureCount ? kParaNames[id] : "";
}
int32_t charFeatureByName(const std::string& name) {
  // Linear search in identifier order for an exact, case-sensitive match; an unknown name gives
  // -1.
  for (int32_t i = 0; i < kCharFeatureCount; ++i)
    if (name == kCharNames[i]) return i;
  return -1;
}
int32_t paraFeatureByName(const std::string& name) {
  for (int32_t i = 0; i < kParaFeatureCount; ++i)
    if (name == kParaNames[i]) return i;
  return -1;
}

}  // namespace host::doc
