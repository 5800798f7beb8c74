// The typed attribute readers of the layout tag parser, over one tag's attribute text. Values
// are upper-cased unless read as written; an absent or empty attribute gives the default.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/ColorValue.h"
#include "engine/markup/ColourSpec.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/MultiByteString.h"

class LayoutTagAttributes {
 public:
  explicit LayoutTagAttributes(const char* attributes) : attributes_(attributes) {}

  // The value of the last successful Get.
  const char* value() const { return value_; }

  // True when the attribute is there with a non-empty value (then in value()).
  bool Get(const char* name, bool upperCase = true) {
    return GetMarkupAttribute(attributes_, name, value_, upperCase) != 0;
  }
  // Read as written; empty when absent.
  std::string Text(const char* name) { return Get(name, false) ? std::string(value_) : std::string(); }

  int32_t Keyword(const char* name, int32_t absent, bool upperCase = true) {
    return Get(name, upperCase) ? ParseKeywordValue(value_) : absent;
  }
  int16_t Short(const char* name, int16_t absent, bool upperCase = true) {
    return static_cast<int16_t>(Keyword(name, absent, upperCase));
  }
  // Points; a percentage negative.
  double Length(const char* name, double absent) { return Get(name) ? ParseMeasure(value_) : absent; }
  // A colour, or the default (kind with 0xRRGGBB) when absent or unreadable.
  ColourSpec Colour(const char* name, int16_t defaultKind = kColourNone, uint32_t defaultRgb = 0) {
    ColourSpec out{};
    ParseColorValue(Get(name) ? value_ : "", &out, defaultKind, defaultRgb);
    return out;
  }
  // The word anywhere in the attribute text, A-Z folded (NOSHADE, NOWRAP).
  bool HasWord(const char* word) const { return FindSubstring(attributes_, word, 1, MarkupCharset()) >= 0; }


 private:
  const char* attributes_;
  char value_[kMarkupValueSize];
};
