#include "host/doc/Features.h"

#include <cstring>

bool operator==(const FxColor& a, const FxColor& b) {
  return a.kind == b.kind && a.gray == b.gray && a.cyan == b.cyan && a.magenta == b.magenta &&
         a.yellow == b.yellow && a.black == b.black && a.red == b.red && a.green == b.green &&
         a.blue == b.blue && a.custom == b.custom && a.tint == b.tint && a.pattern == b.pattern &&
         a.gradient == b.gradient && a.gradientOrigin.h == b.gradientOrigin.h &&
         a.gradientOrigin.v == b.gradientOrigin.v && a.gradientAngle == b.gradientAngle &&
         a.gradientLength == b.gradientLength && a.matrix.a == b.matrix.a && a.matrix.b == b.matrix.b &&
         a.matrix.c == b.matrix.c && a.matrix.d == b.matrix.d && a.matrix.tx == b.matrix.tx &&
         a.matrix.ty == b.matrix.ty;
}

namespace host::doc {

FeatureValueType valueType(const FeatureValue& v) {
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
  if (have == kFeatureKinsoku) return t == kFeatureKinsoku || t == kFeatureMojiKumi;
  return have == t;
}

namespace {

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
  return id >= 0 && id < kCharFeatureCount ? kCharNames[id] : "";
}
const char* paraFeatureName(int32_t id) {
  return id >= 0 && id < kParaFeatureCount ? kParaNames[id] : "";
}
int32_t charFeatureByName(const std::string& name) {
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
