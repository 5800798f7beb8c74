// A story: UTF-16 text with local character features, kerning and paragraph
// features. CR ends a paragraph; paragraph p holds the text after the p-th CR
// up to and including the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/doc/Features.h"

namespace host::doc {

struct CharAttrs {
  FeatureSet local;
  int32_t kernType = kMetricKern;
  int32_t kernValue = 0;
  bool operator==(const CharAttrs&) const = default;
};

class Story {
 public:
  Story();

  const std::u16string& text() const { return text_; }
  int32_t size() const { return static_cast<int32_t>(text_.size()); }
  const std::vector<CharAttrs>& chars() const { return chars_; }
  const std::vector<FeatureSet>& paragraphs() const { return paras_; }
  int32_t paragraphOf(int32_t index) const;
  // [start, end) of paragraph p, its CR included.
  std::pair<int32_t, int32_t> paragraphRange(int32_t p) const;

  // Text edits. Inserted characters take the local features of the character
  // before them (after them at 0), overlaid with features waiting at that point.
  void insert(int32_t at, const std::u16string& units);
  void remove(int32_t start, int32_t end);

  // Local character features; a collapsed range keeps them waiting for the next insertion.
  void setLocalChar(int32_t start, int32_t end, const FeatureSet& f, bool replace);
  void clearLocalChar(int32_t start, int32_t end);
  void setLocalPara(int32_t start, int32_t end, const FeatureSet& f, bool replace);
  void clearLocalPara(int32_t start, int32_t end);

  // {value, assigned} views over a range, against the document defaults.
  struct View {
    FeatureSet values;    // every feature
    FeatureSet assigned;  // the assigned subset
  };
  View charView(int32_t start, int32_t end, const FeatureSet& defaults, bool localOnly) const;
  View paraView(int32_t start, int32_t end, const FeatureSet& defaults, bool localOnly) const;
  // Effective character features at index (local over defaults).
  FeatureSet effectiveChar(int32_t index, const FeatureSet& defaults) const;
  FeatureSet effectivePara(int32_t paragraph, const FeatureSet& defaults) const;

  void setKerningType(int32_t start, int32_t end, int32_t type);
  void setKern(int32_t index, int32_t value);
  // Kerning before the character at index (index may equal the size).
  std::pair<int32_t, int32_t> kerning(int32_t index) const;

  // Loading from a stored document: replaces everything at once.
  void load(std::u16string text, std::vector<CharAttrs> chars, std::vector<FeatureSet> paras);
  bool operator==(const Story& o) const {
    return text_ == o.text_ && chars_ == o.chars_ && paras_ == o.paras_;
  }

 private:
  struct Pending {
    int32_t at;
    FeatureSet features;
  };
  std::u16string text_;
  std::vector<CharAttrs> chars_;
  std::vector<FeatureSet> paras_;
  std::optional<Pending> pending_;
};

}  // namespace host::doc
