// Thin C++ owners of text-engine references. A failing host call throws
// HostError with the host's code; every reference is released by its owner.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "sdk/text/FeaturesSuite.h"
#include "sdk/text/StorySuite.h"
#include "sdk/text/TextRangeSuite.h"
#include "sdk/text/TextTypes.h"

namespace ate {

// Carries the host's nonzero code; what() is the same text for every failure, so callers tell
// failures apart by code().
class HostError : public std::runtime_error {
 public:
  explicit HostError(int32_t code) : std::runtime_error("host error"), code_(code) {}
  int32_t code() const { return code_; }

 private:
  int32_t code_;
};

// Zero is success and any other code throws, so each wrapper method below either finishes its host
// call or throws, and never returns a partial result.
inline void check(int32_t code) {
  if (code != 0) throw HostError(code);
}

// The suites the helpers call; the plug-in fills it from its acquired suites.
struct Suites {
  // Helpers keep a pointer to this struct, not a copy, so it must outlive every helper made from
  // it, and each suite pointer a helper calls must be set first.
  const TextRangeSuite* range = nullptr;
  const StorySuite* story = nullptr;
  const CharFeaturesSuite* charFeatures = nullptr;
  const ParaFeaturesSuite* paraFeatures = nullptr;
};

// Owns one counted reference. A copy clones the set into a new reference of its own, and a move
// leaves the source null so that its destructor skips Release.
class CharFeatures {
 public:
  // Starts from an empty set with nothing assigned; if New fails, check throws before the object
  // exists, so no Release is attempted.
  explicit CharFeatures(const Suites& s) : s_(&s) { check(s.charFeatures->New(&ref_)); }
  // Takes over a reference the host handed out.
  CharFeatures(const Suites& s, CharFeaturesRef adopted) : s_(&s), ref_(adopted) {}
  // Clone makes an independent set: setting a feature on the copy leaves the original unchanged
  // (unlike Story, whose copies share one reference).
  CharFeatures(const CharFeatures& o) : s_(o.s_) { check(s_->charFeatures->Clone(o.ref_, &ref_)); }
  CharFeatures(CharFeatures&& o) noexcept : s_(o.s_), ref_(std::exchange(o.ref_, nullptr)) {}
  // Copy-and-swap: o is already a clone or a moved-from object, and the old reference goes out
  // with o and is released by its destructor. s_ is swapped too, so assigning across different
  // Suites keeps each reference with its own suites.
  CharFeatures& operator=(CharFeatures o) noexcept {
    std::swap(s_, o.s_);
    std::swap(ref_, o.ref_);
    return *this;
  }
  // Release's code is ignored so that the destructor never throws.
  ~CharFeatures() {
    if (ref_) s_->charFeatures->Release(ref_);
  }
  CharFeaturesRef ref() const { return ref_; }

  // The value comes back even when assigned is false; it is then the document default the suite
  // reports.
  bool getBool(int32_t id, bool* assigned = nullptr) const {
    uint8_t v = 0, a = 0;
    check(s_->charFeatures->GetBool(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v != 0;
  }
  int32_t getInt(int32_t id, bool* assigned = nullptr) const {
    int32_t v = 0;
    uint8_t a = 0;
    check(s_->charFeatures->GetInt(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  Real getReal(int32_t id, bool* assigned = nullptr) const {
    Real v = 0;
    uint8_t a = 0;
    check(s_->charFeatures->GetReal(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  // The feature id is fixed to kCharFont; the returned TextFontRef is not counted, so nothing here
  // releases it.
  TextFontRef getFont(bool* assigned = nullptr) const {
    TextFontRef v = nullptr;
    uint8_t a = 0;
    check(s_->charFeatures->GetFont(ref_, kCharFont, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  FxColor getColor(int32_t id, bool* assigned = nullptr) const {
    FxColor v{};
    uint8_t a = 0;
    check(s_->charFeatures->GetColor(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  // Returns the number of values; at most max are copied.
  int32_t getRealArray(int32_t id, Real* values, int32_t max, bool* assigned = nullptr) const {
    // n is the feature's full count and can exceed max: with 6 values and max 4, four are copied
    // and 6 is returned, so callers compare the result with max.
    int32_t n = 0;
    uint8_t a = 0;
    check(s_->charFeatures->GetRealArray(ref_, id, values, max, &n, &a));
    if (assigned) *assigned = a != 0;
    return n;
  }
  // The suite takes bools as 1 or 0 bytes.
  void setBool(int32_t id, bool v) { check(s_->charFeatures->SetBool(ref_, id, v ? 1 : 0)); }
  void setInt(int32_t id, int32_t v) { check(s_->charFeatures->SetInt(ref_, id, v)); }
  void setReal(int32_t id, Real v) { check(s_->charFeatures->SetReal(ref_, id, v)); }
  void setFont(TextFontRef v) { check(s_->charFeatures->SetFont(ref_, kCharFont, v)); }
  void setColor(int32_t id, const FxColor& v) { check(s_->charFeatures->SetColor(ref_, id, &v)); }
  // More than kMaxFeatureArray values makes the suite answer 'PARM', which check throws as
  // HostError.
  void setRealArray(int32_t id, const Real* values, int32_t count) {
    check(s_->charFeatures->SetRealArray(ref_, id, values, count));
  }
  void clear(int32_t id) { check(s_->charFeatures->Clear(ref_, id)); }

 private:
  const Suites* s_;
  CharFeaturesRef ref_ = nullptr;
};

// Same ownership rules as CharFeatures; the kinsoku and moji-kumi getters take no id because each
// paragraph has exactly one feature of each.
class ParaFeatures {
 public:
  explicit ParaFeatures(const Suites& s) : s_(&s) { check(s.paraFeatures->New(&ref_)); }
  ParaFeatures(const Suites& s, ParaFeaturesRef adopted) : s_(&s), ref_(adopted) {}
  ParaFeatures(const ParaFeatures& o) : s_(o.s_) { check(s_->paraFeatures->Clone(o.ref_, &ref_)); }
  ParaFeatures(ParaFeatures&& o) noexcept : s_(o.s_), ref_(std::exchange(o.ref_, nullptr)) {}
  ParaFeatures& operator=(ParaFeatures o) noexcept {
    std::swap(s_, o.s_);
    std::swap(ref_, o.ref_);
    return *this;
  }
  ~ParaFeatures() {
    if (ref_) s_->paraFeatures->Release(ref_);
  }
  ParaFeaturesRef ref() const { return ref_; }

  bool getBool(int32_t id, bool* assigned = nullptr) const {
    uint8_t v = 0, a = 0;
    check(s_->paraFeatures->GetBool(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v != 0;
  }
  int32_t getInt(int32_t id, bool* assigned = nullptr) const {
    int32_t v = 0;
    uint8_t a = 0;
    check(s_->paraFeatures->GetInt(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  Real getReal(int32_t id, bool* assigned = nullptr) const {
    Real v = 0;
    uint8_t a = 0;
    check(s_->paraFeatures->GetReal(ref_, id, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  // KinsokuRef and MojiKumiRef are not counted, so they are returned raw; null means the paragraph
  // has no set.
  KinsokuRef getKinsoku(bool* assigned = nullptr) const {
    KinsokuRef v = nullptr;
    uint8_t a = 0;
    check(s_->paraFeatures->GetKinsoku(ref_, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  MojiKumiRef getMojiKumi(bool* assigned = nullptr) const {
    MojiKumiRef v = nullptr;
    uint8_t a = 0;
    check(s_->paraFeatures->GetMojiKumi(ref_, &v, &a));
    if (assigned) *assigned = a != 0;
    return v;
  }
  void setBool(int32_t id, bool v) { check(s_->paraFeatures->SetBool(ref_, id, v ? 1 : 0)); }
  void setInt(int32_t id, int32_t v) { check(s_->paraFeatures->SetInt(ref_, id, v)); }
  void setReal(int32_t id, Real v) { check(s_->paraFeatures->SetReal(ref_, id, v)); }
  // Passing null sets the paragraph to no set.
  void setKinsoku(KinsokuRef v) { check(s_->paraFeatures->SetKinsoku(ref_, v)); }
  void setMojiKumi(MojiKumiRef v) { check(s_->paraFeatures->SetMojiKumi(ref_, v)); }
  void clear(int32_t id) { check(s_->paraFeatures->Clear(ref_, id)); }

 private:
  const Suites* s_;
  ParaFeaturesRef ref_ = nullptr;
};

// Only adopts references the host hands out; the range is a plain value, so its start and end do
// not move with later edits to the story.
class TextRange {
 public:
  TextRange(const Suites& s, TextRangeRef adopted) : s_(&s), ref_(adopted) {}
  // The clone is independent: setStart on the copy leaves the original's bounds as they were.
  TextRange(const TextRange& o) : s_(o.s_) { check(s_->range->Clone(o.ref_, &ref_)); }
  TextRange(TextRange&& o) noexcept : s_(o.s_), ref_(std::exchange(o.ref_, nullptr)) {}
  TextRange& operator=(TextRange o) noexcept {
    std::swap(s_, o.s_);
    std::swap(ref_, o.ref_);
    return *this;
  }
  ~TextRange() {
    if (ref_) s_->range->Release(ref_);
  }
  TextRangeRef ref() const { return ref_; }

  int32_t start() const {
    int32_t v = 0;
    check(s_->range->GetStart(ref_, &v));
    return v;
  }
  int32_t end() const {
    int32_t v = 0;
    check(s_->range->GetEnd(ref_, &v));
    return v;
  }
  int32_t size() const {
    int32_t v = 0;
    check(s_->range->GetSize(ref_, &v));
    return v;
  }
  void setStart(int32_t v) { check(s_->range->SetStart(ref_, v)); }
  void setEnd(int32_t v) { check(s_->range->SetEnd(ref_, v)); }
  void collapse(int32_t direction = kCollapseEnd) { check(s_->range->Collapse(ref_, direction)); }

  // Two calls: the first, with a null buffer and max 0, only reads the size n; the second fills a
  // string of n units. For a 5-unit range, n is 5, the string holds 5 zeros, then the real units.
  // The second call is skipped when n is 0. GetContents adds no terminator, and the u16string
  // keeps its own.
  std::u16string contents() const {
    int32_t n = 0;
    check(s_->range->GetContents(ref_, nullptr, 0, &n));
    std::u16string text(static_cast<size_t>(n), u'\0');
    if (n > 0) check(s_->range->GetContents(ref_, reinterpret_cast<TextUnit*>(text.data()), n, &n));
    return text;
  }
  void remove() { check(s_->range->Remove(ref_)); }
  // The explicit size means embedded NULs are inserted as text and the suite's -1 (NUL-terminated)
  // form is never used.
  void insertAfter(const std::u16string& t) {
    check(s_->range->InsertAfter(ref_, reinterpret_cast<const TextUnit*>(t.data()),
                                 static_cast<int32_t>(t.size())));
  }
  void insertBefore(const std::u16string& t) {
    check(s_->range->InsertBefore(ref_, reinterpret_cast<const TextUnit*>(t.data()),
                                  static_cast<int32_t>(t.size())));
  }

  // Features in force over the range, assigned only where uniform over it; the returned set is
  // adopted and released by its wrapper.
  CharFeatures charFeatures() const {
    CharFeaturesRef r = nullptr;
    check(s_->range->GetCharFeatures(ref_, &r));
    return CharFeatures(*s_, r);
  }
  ParaFeatures paraFeatures() const {
    ParaFeaturesRef r = nullptr;
    check(s_->range->GetParaFeatures(ref_, &r));
    return ParaFeatures(*s_, r);
  }
  CharFeatures localCharFeatures() const {
    CharFeaturesRef r = nullptr;
    check(s_->range->GetLocalCharFeatures(ref_, &r));
    return CharFeatures(*s_, r);
  }
  ParaFeatures localParaFeatures() const {
    ParaFeaturesRef r = nullptr;
    check(s_->range->GetLocalParaFeatures(ref_, &r));
    return ParaFeatures(*s_, r);
  }
  // Local features become exactly the assigned ones of f; features unassigned in f are removed
  // from the range.
  void setLocalCharFeatures(const CharFeatures& f) { check(s_->range->SetLocalCharFeatures(ref_, f.ref())); }
  void setLocalParaFeatures(const ParaFeatures& f) { check(s_->range->SetLocalParaFeatures(ref_, f.ref())); }
  // Merges instead: assigned features of f replace or join the local ones, and the others stay.
  void replaceOrAddLocalCharFeatures(const CharFeatures& f) {
    check(s_->range->ReplaceOrAddLocalCharFeatures(ref_, f.ref()));
  }
  void replaceOrAddLocalParaFeatures(const ParaFeatures& f) {
    check(s_->range->ReplaceOrAddLocalParaFeatures(ref_, f.ref()));
  }
  void clearLocalCharFeatures() { check(s_->range->ClearLocalCharFeatures(ref_)); }
  void clearLocalParaFeatures() { check(s_->range->ClearLocalParaFeatures(ref_)); }

  // An empty range at this range's end: for [3, 8) it is [8, 8), ready for insertion.
  TextRange endInsertionPoint() const {
    TextRangeRef r = nullptr;
    check(s_->range->GetEndInsertionPoint(ref_, &r));
    return TextRange(*s_, r);
  }

 private:
  const Suites* s_;
  TextRangeRef ref_ = nullptr;
};

// Copies share one story: copying calls AddRef rather than cloning, and each copy releases its own
// count.
class Story {
 public:
  Story(const Suites& s, StoryRef adopted) : s_(&s), ref_(adopted) {}
  // The returned Story adopts the reference GetStory hands out.
  static Story of(const TextRange& range, const Suites& s) {
    StoryRef r = nullptr;
    check(s.range->GetStory(range.ref(), &r));
    return Story(s, r);
  }
  // A moved-from source has a null ref, and copying it makes a null Story without calling AddRef.
  Story(const Story& o) : s_(o.s_), ref_(o.ref_) {
    if (ref_) check(s_->story->AddRef(ref_));
  }
  Story(Story&& o) noexcept : s_(o.s_), ref_(std::exchange(o.ref_, nullptr)) {}
  Story& operator=(Story o) noexcept {
    std::swap(s_, o.s_);
    std::swap(ref_, o.ref_);
    return *this;
  }
  ~Story() {
    if (ref_) s_->story->Release(ref_);
  }
  StoryRef ref() const { return ref_; }

  int32_t size() const {
    int32_t v = 0;
    check(s_->story->GetSize(ref_, &v));
    return v;
  }
  // The host answers 'PARM' unless 0 <= start <= end <= size, which check throws.
  TextRange range(int32_t start, int32_t end) const {
    TextRangeRef r = nullptr;
    check(s_->story->GetTextRangeAt(ref_, start, end, &r));
    return TextRange(*s_, r);
  }
  TextRange whole() const {
    TextRangeRef r = nullptr;
    check(s_->story->GetTextRange(ref_, &r));
    return TextRange(*s_, r);
  }
  // {type, manual value}
  std::pair<int32_t, int32_t> kerning(int32_t index) const {
    // type is an AutoKernType; value is in 1/1000 em and applies only when type is kManualKern.
    int32_t type = 0, value = 0;
    check(s_->story->GetKerning(ref_, index, &type, &value));
    return {type, value};
  }
  void setKerningType(const TextRange& r, int32_t type) {
    check(s_->story->SetKerningType(ref_, r.ref(), type));
  }
  // The position's kerning type also becomes manual.
  void setKern(int32_t index, int32_t value) { check(s_->story->SetKern(ref_, index, value)); }

 private:
  const Suites* s_;
  StoryRef ref_ = nullptr;
};

}  // namespace ate
