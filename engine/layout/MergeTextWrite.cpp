/*
 * Writes the interpreted character list into a frame's story, one run at a time, and gives each
 * run local character and paragraph features built from the style and paragraph records its
 * entries index. NewCharFeatures and NewParaFeatures build features objects from records.
 * SetFeatures applies them. While an InlineFeatureScope is open, SetFeatures keeps up to 32
 * objects of each kind in file-level caches keyed by the record bytes, and the last scope to close
 * releases them. WriteMergedText splits the list into runs with RunEnd and inserts each run at a
 * moving offset that advances by the story's growth. It records each lone group or ruby entry with
 * the offset it landed at, then applies kerning over the units it inserted.
 */
#include "engine/layout/MergeTextWrite.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/layout/MergeTextRead.h"
#include "engine/markup/InlineChars.h"
#include "engine/requests/Charset.h"
#include "frame/Suites.h"

namespace {

// Scales above 100 (10000 %) are written as 100.
constexpr Real kScaleMax = 100.0;

}  // namespace

namespace {

// While a scope is open, the features objects made for records are kept and given again for
// an equal record: the runs of a composition repeat a few styles many times over.
template <class Record, class Ref>
struct FeatureCache {
  // A copy of the record, by value, with the features object made from it; the cache holds that
  // object's reference until the entry is evicted or ReleaseAll runs.
  struct Entry {
    Record record;
    Ref ref;
  };
  std::vector<Entry> entries;
  // Compares whole records byte for byte, padding included, so two records are equal only when
  // every byte matches; gives null on an empty cache or when no entry matches.
  Ref Find(const Record& r) const {
    for (const Entry& e : entries)
      if (std::memcmp(&e.record, &r, sizeof r) == 0) return e.ref;
    return nullptr;
  }
};

// Per cache; Find does not reorder entries, so eviction drops the entry inserted earliest, not the
// one used least.
constexpr size_t kCachedFeatures = 32;
// Number of live InlineFeatureScope objects. Nested scopes share the same two caches, and caching
// happens only while this is above zero.
int openScopes = 0;
FeatureCache<InlineStyleRecord, CharFeaturesRef> charCache;
FeatureCache<InlineParaRecord, ParaFeaturesRef> paraCache;

// Releases each kept object once through its own suite and empties both caches; runs only when the
// outermost scope closes, so no entry outlives every scope.
void ReleaseAll() {
  for (const auto& e : charCache.entries) sATECharFeatures->Release(e.ref);
  for (const auto& e : paraCache.entries) sATEParaFeatures->Release(e.ref);
  charCache.entries.clear();
  paraCache.entries.clear();
}

// Sets the features made for the record on the range: the kept ones while a scope is open
// (made and kept on first use), else made for this once.
template <class Record, class Ref, class Suite>
void SetFeatures(FeatureCache<Record, Ref>& cache, const Suite& suite, Ref (*make)(const Record&),
                 int32_t (*set)(TextRangeRef, Ref), TextRangeRef at, const Record& record) {
  // Outside a scope the cache is not consulted; it is empty then anyway, because entries are added
  // only inside a scope and cleared when the last one closes.
  if (Ref kept = openScopes > 0 ? cache.Find(record) : nullptr) {
    set(at, kept);
    return;
  }
  // A failed make leaves the range's existing features untouched and nothing is cached.
  Ref f = make(record);
  if (f == nullptr) return;
  set(at, f);
  // Without a scope the object is released straight after being set on the range, so each call
  // makes and drops its own.
  if (openScopes == 0) {
    suite.Release(f);
    return;
  }
  // At 32 kept objects, a 33rd distinct record releases and erases the front entry before its own
  // is pushed at the back.
  if (cache.entries.size() >= kCachedFeatures) {
    suite.Release(cache.entries.front().ref);
    cache.entries.erase(cache.entries.begin());
  }
  // From here the cache owns f's reference; it is released by a later eviction or by ReleaseAll.
  cache.entries.push_back({record, f});
}

// Declared ahead so that SetInlineCharFeatures and SetInlineParaFeatures can pass them as function
// pointers before their definitions below.
CharFeaturesRef NewCharFeatures(const InlineStyleRecord& s);
ParaFeaturesRef NewParaFeatures(const InlineParaRecord& p);

}  // namespace

InlineFeatureScope::InlineFeatureScope() { ++openScopes; }

// Only the close that brings the count to zero releases; inner scopes closing keep every cached
// object.
InlineFeatureScope::~InlineFeatureScope() {
  if (--openScopes == 0) ReleaseAll();
}

void SetInlineCharFeatures(TextRangeRef at, const InlineStyleRecord& s) {
  // Character features are set through the range suite's local-feature setter, so they apply to
  // text inserted at that range.
  SetFeatures(charCache, *sATECharFeatures, NewCharFeatures, sATETextRange->SetLocalCharFeatures, at, s);
}

void SetInlineParaFeatures(TextRangeRef at, const InlineParaRecord& p) {
  SetFeatures(paraCache, *sATEParaFeatures, NewParaFeatures, sATETextRange->SetLocalParaFeatures, at, p);
}

namespace {

// Makes a new features object and sets every feature from the record; null only when the suite
// cannot make one. The font is set only when the record has a font key and the font suite converts
// it, else it is left unset.
CharFeaturesRef NewCharFeatures(const InlineStyleRecord& s) {
  CharFeaturesRef f = nullptr;
  if (sATECharFeatures->New(&f) != 0) return nullptr;
  const CharFeaturesSuite& c = *sATECharFeatures;
  TextFontRef font = nullptr;
  if (s.font_key != nullptr && sAIFont != nullptr && sAIFont->TextFontFromFont(s.font_key, &font) == 0)
    c.SetFont(f, kCharFont, font);
  c.SetReal(f, kCharSize, s.size);
  // Capped at kScaleMax: a record with 150 writes 100, while anything at or below 100 passes
  // unchanged.
  c.SetReal(f, kCharHorizontalScale, std::min<Real>(s.horizontal_scale, kScaleMax));
  c.SetReal(f, kCharVerticalScale, std::min<Real>(s.vertical_scale, kScaleMax));
  c.SetBool(f, kCharAutoLeading, s.auto_leading);
  c.SetReal(f, kCharLeading, s.leading);
  c.SetInt(f, kCharTracking, s.tracking);
  c.SetReal(f, kCharBaselineShift, s.baseline_shift);
  c.SetReal(f, kCharRotation, s.character_rotation);
  c.SetInt(f, kCharCapsOption, s.caps_option);
  c.SetInt(f, kCharFontBaselineOption, s.font_baseline_option);
  c.SetInt(f, kCharOpenTypePosition, s.opentype_position_option);
  c.SetInt(f, kCharStrikethroughPosition, s.strikethrough_position);
  c.SetInt(f, kCharUnderlinePosition, s.underline_position);
  c.SetReal(f, kCharUnderlineOffset, s.underline_offset);
  c.SetBool(f, kCharLigature, s.ligature);
  c.SetBool(f, kCharDiscretionaryLigatures, s.discretionary_ligatures);
  c.SetBool(f, kCharContextualLigatures, s.contextual_ligatures);
  c.SetBool(f, kCharAlternateLigatures, s.alternate_ligatures);
  c.SetBool(f, kCharOldStyle, s.old_style);
  c.SetBool(f, kCharFractions, s.fractions);
  c.SetBool(f, kCharOrdinals, s.ordinals);
  c.SetBool(f, kCharSwash, s.swash);
  c.SetBool(f, kCharTitling, s.titling);
  c.SetBool(f, kCharConnectionForms, s.connection_forms);
  c.SetBool(f, kCharStylisticAlternates, s.stylistic_alternates);
  c.SetBool(f, kCharOrnaments, s.ornaments);
  c.SetInt(f, kCharFigureStyle, s.figure_style);
  c.SetBool(f, kCharProportionalMetrics, s.proportional_metrics);
  c.SetBool(f, kCharKana, s.kana);
  c.SetBool(f, kCharRuby, s.ruby);
  c.SetBool(f, kCharItalics, s.italics);
  c.SetInt(f, kCharBaselineDirection, s.baseline_direction);
  c.SetInt(f, kCharLanguage, s.language);
  c.SetInt(f, kCharJapaneseAlternateFeature, s.japanese_alternate_feature);
  c.SetReal(f, kCharTsume, s.tsume);
  c.SetInt(f, kCharStyleRunAlignment, s.style_run_alignment);
  c.SetBool(f, kCharWariChuEnabled, s.warichu_enabled);
  c.SetInt(f, kCharWariChuLineCount, s.warichu_line_count);
  c.SetInt(f, kCharWariChuLineGap, s.warichu_line_gap);
  c.SetReal(f, kCharWariChuScale, s.warichu_scale);
  c.SetReal(f, kCharWariChuSize, s.warichu_size);
  c.SetInt(f, kCharWariChuWidowAmount, s.warichu_widow_amount);
  c.SetInt(f, kCharWariChuOrphanAmount, s.warichu_orphan_amount);
  c.SetInt(f, kCharWariChuJustification, s.warichu_justification);
  c.SetInt(f, kCharTCYUpDownAdjustment, s.tcy_up_down_adjustment);
  c.SetInt(f, kCharTCYLeftRightAdjustment, s.tcy_left_right_adjustment);
  c.SetReal(f, kCharLeftAki, s.left_aki);
  c.SetReal(f, kCharRightAki, s.right_aki);
  c.SetBool(f, kCharNoBreak, s.no_break);
  c.SetBool(f, kCharFill, s.fill);
  c.SetColor(f, kCharFillColor, &s.fill_color);
  c.SetBool(f, kCharStroke, s.stroke);
  c.SetColor(f, kCharStrokeColor, &s.stroke_color);
  c.SetBool(f, kCharFillFirst, s.fill_first);
  c.SetBool(f, kCharFillOverPrint, s.fill_overprint);
  c.SetBool(f, kCharStrokeOverPrint, s.stroke_overprint);
  c.SetInt(f, kCharLineCap, s.line_cap);
  c.SetInt(f, kCharLineJoin, s.line_join);
  c.SetReal(f, kCharLineWidth, s.line_width);
  c.SetReal(f, kCharMiterLimit, s.miter_limit);
  // Copies at most kMaxFeatureArray dashes into a zeroed buffer; a negative count gives an empty
  // array and a larger one is cut to the buffer's length.
  Real dashes[kMaxFeatureArray] = {};
  const int dashCount = std::clamp<int>(s.dash_count, 0, kMaxFeatureArray);
  for (int k = 0; k < dashCount; ++k) dashes[k] = s.dashes[k];
  c.SetRealArray(f, kCharLineDashArray, dashes, dashCount);
  c.SetReal(f, kCharLineDashOffset, s.dash_offset);
  return f;
}

// The set of a scope whose name equals the field over all its bytes; null when none does.
KinsokuRef FindKinsokuSet(const char (&name)[kSetNameField]) {
  int32_t count = 0;
  if (sATEKinsokuSet == nullptr || sATEKinsokuSet->GetSize(kApplicationResources, &count) != 0) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    KinsokuRef set = nullptr;
    char field[kSetNameField];
    if (sATEKinsokuSet->Item(kApplicationResources, i, &set) == 0 && KinsokuSetName(set, field) &&
        std::memcmp(field, name, kSetNameField) == 0)
      return set;
  }
  return nullptr;
}

// Application sets are searched before document sets, so on equal names the application's set
// wins; a scope whose size cannot be read is skipped and the other is still searched.
MojiKumiRef FindMojiKumiSet(const char (&name)[kSetNameField]) {
  if (sATEMojiKumiSet == nullptr) return nullptr;
  for (int32_t scope : {kApplicationResources, kDocumentResources}) {
    int32_t count = 0;
    if (sATEMojiKumiSet->GetSize(scope, &count) != 0) continue;
    for (int32_t i = 0; i < count; ++i) {
      MojiKumiRef set = nullptr;
      char field[kSetNameField];
      if (sATEMojiKumiSet->Item(scope, i, &set) == 0 && MojiKumiSetName(set, field) &&
          std::memcmp(field, name, kSetNameField) == 0)
        return set;
    }
  }
  return nullptr;
}

// Makes a paragraph features object from the record; null only when the suite cannot make one. The
// kinsoku and moji-kumi sets are looked up by name among the host's sets.
ParaFeaturesRef NewParaFeatures(const InlineParaRecord& p) {
  ParaFeaturesRef f = nullptr;
  if (sATEParaFeatures->New(&f) != 0) return nullptr;
  const ParaFeaturesSuite& c = *sATEParaFeatures;
  c.SetInt(f, kParaJustification, p.justification);
  c.SetReal(f, kParaFirstLineIndent, p.first_line_indent);
  c.SetReal(f, kParaStartIndent, p.start_indent);
  c.SetReal(f, kParaEndIndent, p.end_indent);
  c.SetReal(f, kParaSpaceBefore, p.space_before);
  c.SetReal(f, kParaSpaceAfter, p.space_after);
  c.SetBool(f, kParaAutoHyphenate, p.auto_hyphenate);
  c.SetInt(f, kParaHyphenatedWordSize, p.hyphenated_word_size);
  c.SetInt(f, kParaPreHyphenSize, p.pre_hyphen_size);
  c.SetInt(f, kParaPostHyphenSize, p.post_hyphen_size);
  c.SetInt(f, kParaConsecutiveHyphenLimit, p.consecutive_hyphen_limit);
  c.SetReal(f, kParaHyphenationZone, p.hyphenation_zone);
  c.SetBool(f, kParaHyphenateCapitalized, p.hyphenate_capitalized);
  c.SetReal(f, kParaHyphenationPreference, p.hyphenation_preference);
  c.SetReal(f, kParaDesiredWordSpacing, p.desired_word_spacing);
  c.SetReal(f, kParaMaxWordSpacing, p.maximum_word_spacing);
  c.SetReal(f, kParaMinWordSpacing, p.minimum_word_spacing);
  c.SetReal(f, kParaDesiredLetterSpacing, p.desired_letter_spacing);
  c.SetReal(f, kParaMaxLetterSpacing, p.maximum_letter_spacing);
  c.SetReal(f, kParaMinLetterSpacing, p.minimum_letter_spacing);
  c.SetReal(f, kParaDesiredGlyphScaling, p.desired_glyph_scaling);
  c.SetReal(f, kParaMaxGlyphScaling, p.maximum_glyph_scaling);
  c.SetReal(f, kParaMinGlyphScaling, p.minimum_glyph_scaling);
  c.SetInt(f, kParaSingleWordJustification, p.single_word_justification);
  c.SetReal(f, kParaAutoLeadingPercentage, p.auto_leading_percentage);
  c.SetInt(f, kParaLeadingType, p.leading_type);
  c.SetReal(f, kParaDefaultTabWidth, p.default_tab_width);
  c.SetBool(f, kParaHangingRoman, p.hanging_roman);
  c.SetInt(f, kParaAutoTCY, p.auto_tate_chu_yoko);
  c.SetBool(f, kParaBunriKinshi, p.bunri_kinshi);
  c.SetInt(f, kParaBurasagariType, p.burasagari_type);
  c.SetInt(f, kParaPreferredKinsokuOrder, p.preferred_kinsoku_order);
  c.SetBool(f, kParaKurikaeshiMojiShori, p.kurikaeshi_moji_shori);
  // A name no set answers to leaves the paragraph's set alone; an empty name clears it.
  if (p.kinsoku_set[0] == '\0') {
    c.SetKinsoku(f, nullptr);
  } else if (KinsokuRef set = FindKinsokuSet(p.kinsoku_set)) {
    c.SetKinsoku(f, set);
  }
  if (p.mojikumi_set[0] == '\0') {
    c.SetMojiKumi(f, nullptr);
  } else if (MojiKumiRef set = FindMojiKumiSet(p.mojikumi_set)) {
    c.SetMojiKumi(f, set);
  }
  c.SetBool(f, kParaEveryLineComposer, p.every_line_composer);
  return f;
}

}  // namespace

namespace {

// A failed size query counts as zero, which WriteMergedText's clamp keeps from turning into a
// negative insertion.
int32_t StorySize(StoryRef story) {
  int32_t size = 0;
  return sATEStory->GetSize(story, &size) == 0 ? size : 0;
}

// Entries written in one insertion: an entry alone when it starts a group or carries ruby, else
// it and the following plain entries of the same group kind, style and paragraph.
int RunEnd(const CharEntry* list, int count, int i) {
  // Always returns at least i + 1, so the writing loop always advances. A group or ruby entry also
  // stops a run that reaches it, so it always starts a run of its own.
  if (list[i].group_count != 0 || list[i].ruby_count != 0) return i + 1;
  int j = i + 1;
  // Example: entries i..i+3 share style 3 and paragraph 1, and the fourth has style 4, so the run
  // is i..i+2 and this returns i + 3.
  while (j < count && list[j].group_count == 0 && list[j].ruby_count == 0 &&
         list[j].group_kind == list[j - 1].group_kind && list[j].style == list[j - 1].style &&
         list[j].paragraph == list[j - 1].paragraph)
    ++j;
  return j;
}

}  // namespace

// Inserts the entries starting at the frame range's start offset and moves forward. The group and
// ruby marks receive each base's character index in the story and its list index, ready for
// PlaceMergedGroupsAndRuby.
void WriteMergedText(ArtHandle frame, int charset, MergeMarks* groups, MergeMarks* ruby) {
  TextRangeRef frameRange = nullptr;
  if (sAITextFrame->GetTextRange(frame, &frameRange) != 0) return;
  StoryRef story = nullptr;
  int32_t offset = 0;
  sATETextRange->GetStart(frameRange, &offset);
  const int32_t got = sATETextRange->GetStory(frameRange, &story);
  // Released before the story result is checked, so the frame range is released on both paths.
  sATETextRange->Release(frameRange);
  if (got != 0) return;

  const CharEntry* list = InlineOutputList.entries;
  const int count = InlineOutputList.count;
  for (int i = 0; i < count;) {
    const CharEntry& e = list[i];
    const int end = RunEnd(list, count, i);
    std::string text;
    // A character field need not end in a zero byte; strnlen stops at the field's size.
    for (int k = i; k < end; ++k) text.append(list[k].character, strnlen(list[k].character, sizeof list[k].character));

    // An out-of-range style or paragraph index sets no features of that kind, and the insertion
    // inherits whatever the range carries.
    const InlineStyleRecord* style =
        e.style >= 0 && e.style < InlineStyleTable.count ? &InlineStyleTable.records[e.style] : nullptr;
    TextRangeRef at = nullptr;
    // An empty range at offset marks the insertion point; if it cannot be made, the rest of the
    // list is dropped, though the story is still released.
    if (sATEStory->GetTextRangeAt(story, offset, offset, &at) != 0) break;
    if (style != nullptr) SetInlineCharFeatures(at, *style);
    if (e.paragraph >= 0 && e.paragraph < InlineParaTable.count) SetInlineParaFeatures(at, InlineParaTable.records[e.paragraph]);
    const int32_t before = StorySize(story);
    InsertTextInCharset(at, text.c_str(), charset);  // releases the range
    // Measured in the story's units, so that a character outside the 16-bit range counts two.
    const int32_t inserted = std::max(StorySize(story) - before, 0);

    // Only a run of one entry that inserted something is recorded. A plain single entry also has
    // end == i + 1, but its zero counts record nothing.
    if (inserted > 0 && end == i + 1) {
      if (e.group_count != 0 && groups != nullptr) groups->push_back({offset, i});
      if (e.ruby_count != 0 && ruby != nullptr) ruby->push_back({offset, i});
    }
    // Kerning is applied only when the run inserted text and its style asks for a kerning type or
    // a manual amount.
    if (inserted > 0 && style != nullptr && (style->kerning_type != 0 || style->manual_kern != 0)) {
      TextRangeRef kerned = nullptr;
      if (sATEStory->GetTextRangeAt(story, offset, offset + inserted - 1, &kerned) == 0) {
        sATEStory->SetKerningType(story, kerned, style->kerning_type);
        sATETextRange->Release(kerned);
      }
      if (style->kerning_type == kManualKern) {
        // One kern per story unit: 3 units inserted at offset 10 set kerns at 10, 11 and 12.
        for (int32_t k = offset; k < offset + inserted; ++k) sATEStory->SetKern(story, k, style->manual_kern);
      }
    }
    // The next run goes right after this one; a run that inserted nothing leaves the offset where
    // it was.
    offset += inserted;
    i = end;
  }
  sATEStory->Release(story);
}
