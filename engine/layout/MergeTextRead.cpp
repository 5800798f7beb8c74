/*
 * Reads a frame's characters from the host text engine, or its whole story when it is threaded,
 * with each character's character and paragraph features, and hands them one at a time to a
 * visitor. ReadFrameCharacters collects them into a malloc'd CharEntry block that ends in a zeroed
 * entry and holds interned style indices. To save feature reads, the features read for one
 * character are reused over the rest of its style run. StyleRunEnd finds that run by asking
 * SameStyle whether every feature is assigned over a range. The readers turn a failed read into 0
 * and record whether anything they read was unassigned. Helpers for copying colours and set names
 * into fixed fields are exported as well.
 */
#include "engine/layout/MergeTextRead.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/markup/MarkupText.h"
#include "engine/requests/Charset.h"
#include "frame/Suites.h"
#include "frame/text/SurrogatePairs.h"
#include "frame/text/UnicodeText.h"

namespace {

// Font and set names are cut to this many bytes by CutText before they are copied into their
// fields.
constexpr size_t kNameBytes = 63;


// Feature readers: a feature the host does not give reads as 0.
// Each reader notes whether every feature it read was assigned, that is the same over its
// whole range.
struct CharReader {
  CharFeaturesRef f;
  // same is mutable so that const readers, including temporaries, can still record each read; once
  // false it stays false.
  mutable bool same = true;
  bool Note(int32_t err, const uint8_t& a) const {  // a read after the call has set it
    same = same && err == 0 && a != 0;
    return err == 0;
  }
  // A successful read of an unassigned feature still yields the host's value; only a failed call
  // gives 0.
  Real Real_(int32_t id) const {
    Real v = 0;
    uint8_t a = 0;
    return Note(sATECharFeatures->GetReal(f, id, &v, &a), a) ? v : 0;
  }
  float Float(int32_t id) const { return static_cast<float>(Real_(id)); }
  int32_t Int(int32_t id) const {
    int32_t v = 0;
    uint8_t a = 0;
    return Note(sATECharFeatures->GetInt(f, id, &v, &a), a) ? v : 0;
  }
  // Any nonzero value collapses to 1, and a failed read gives 0.
  uint8_t Flag(int32_t id) const {
    uint8_t v = 0, a = 0;
    return Note(sATECharFeatures->GetBool(f, id, &v, &a), a) && v != 0 ? 1 : 0;
  }
};

struct ParaReader {
  ParaFeaturesRef f;
  mutable bool same = true;
  bool Note(int32_t err, const uint8_t& a) const {  // a read after the call has set it
    same = same && err == 0 && a != 0;
    return err == 0;
  }
  float Float(int32_t id) const {
    Real v = 0;
    uint8_t a = 0;
    return Note(sATEParaFeatures->GetReal(f, id, &v, &a), a) ? static_cast<float>(v) : 0.0f;
  }
  int32_t Int(int32_t id) const {
    int32_t v = 0;
    uint8_t a = 0;
    return Note(sATEParaFeatures->GetInt(f, id, &v, &a), a) ? v : 0;
  }
  uint8_t Flag(int32_t id) const {
    uint8_t v = 0, a = 0;
    return Note(sATEParaFeatures->GetBool(f, id, &v, &a), a) && v != 0 ? 1 : 0;
  }
};

// Stops at the first failure. font_key is set before the name is read, so a failed name read
// leaves the key set but no name.
void FillFont(const CharReader& r, InlineStyleRecord& s) {
  TextFontRef textFont = nullptr;
  uint8_t assigned = 0;
  if (!r.Note(sATECharFeatures->GetFont(r.f, kCharFont, &textFont, &assigned), assigned) || sAIFont == nullptr)
    return;
  FontKey key = nullptr;
  if (sAIFont->FontFromTextFont(textFont, &key) != 0) return;
  s.font_key = key;
  char name[256] = {};
  if (sAIFont->GetFontName(key, name, sizeof name) != 0) return;
  std::string cut = CutText(name, kNameBytes, 1);
  // No terminator is copied; both callers zero the record first.
  std::memcpy(s.font_name, cut.c_str(), cut.size());
}

void ReadCharStyle(const CharReader& r, StoryRef story, int32_t index, InlineStyleRecord& s) {
  FillFont(r, s);
  s.size = r.Float(kCharSize);
  s.horizontal_scale = r.Float(kCharHorizontalScale);
  s.vertical_scale = r.Float(kCharVerticalScale);
  s.auto_leading = r.Flag(kCharAutoLeading);
  s.leading = r.Float(kCharLeading);
  s.tracking = r.Int(kCharTracking);
  s.baseline_shift = r.Float(kCharBaselineShift);
  s.character_rotation = r.Float(kCharRotation);
  int32_t kernType = 0, kernValue = 0;
  // Kerning comes from the story at index, not from the features, so it never affects same; a
  // failed read counts as no kerning.
  if (sATEStory->GetKerning(story, index, &kernType, &kernValue) != 0) kernType = kernValue = 0;
  s.kerning_type = kernType;
  s.caps_option = r.Int(kCharCapsOption);
  s.font_baseline_option = r.Int(kCharFontBaselineOption);
  s.opentype_position_option = r.Int(kCharOpenTypePosition);
  s.strikethrough_position = r.Int(kCharStrikethroughPosition);
  s.underline_position = r.Int(kCharUnderlinePosition);
  s.underline_offset = r.Float(kCharUnderlineOffset);
  s.ligature = r.Flag(kCharLigature);
  s.discretionary_ligatures = r.Flag(kCharDiscretionaryLigatures);
  s.contextual_ligatures = r.Flag(kCharContextualLigatures);
  s.alternate_ligatures = r.Flag(kCharAlternateLigatures);
  s.old_style = r.Flag(kCharOldStyle);
  s.fractions = r.Flag(kCharFractions);
  s.ordinals = r.Flag(kCharOrdinals);
  s.swash = r.Flag(kCharSwash);
  s.titling = r.Flag(kCharTitling);
  s.connection_forms = r.Flag(kCharConnectionForms);
  s.stylistic_alternates = r.Flag(kCharStylisticAlternates);
  s.ornaments = r.Flag(kCharOrnaments);
  s.figure_style = r.Int(kCharFigureStyle);
  s.proportional_metrics = r.Flag(kCharProportionalMetrics);
  s.kana = r.Flag(kCharKana);
  s.ruby = r.Flag(kCharRuby);
  s.italics = r.Flag(kCharItalics);
  s.baseline_direction = r.Int(kCharBaselineDirection);
  s.language = r.Int(kCharLanguage);
  s.japanese_alternate_feature = r.Int(kCharJapaneseAlternateFeature);
  s.tsume = r.Float(kCharTsume);
  s.style_run_alignment = r.Int(kCharStyleRunAlignment);
  s.warichu_enabled = r.Flag(kCharWariChuEnabled);
  s.warichu_line_count = r.Int(kCharWariChuLineCount);
  s.warichu_line_gap = r.Int(kCharWariChuLineGap);
  s.warichu_scale = r.Float(kCharWariChuScale);
  s.warichu_size = r.Float(kCharWariChuSize);
  s.warichu_widow_amount = r.Int(kCharWariChuWidowAmount);
  s.warichu_orphan_amount = r.Int(kCharWariChuOrphanAmount);
  s.warichu_justification = r.Int(kCharWariChuJustification);
  s.tcy_up_down_adjustment = r.Int(kCharTCYUpDownAdjustment);
  s.tcy_left_right_adjustment = r.Int(kCharTCYLeftRightAdjustment);
  s.left_aki = r.Float(kCharLeftAki);
  s.right_aki = r.Float(kCharRightAki);
  s.no_break = r.Flag(kCharNoBreak);
  s.fill = r.Flag(kCharFill);
  s.stroke = r.Flag(kCharStroke);
  // A colour is carried only where it is painted.
  FxColor colour{};
  uint8_t assigned = 0;
  // Colours are read only when fill or stroke is on. An unpainted colour is never read and so
  // cannot clear same.
  if (s.fill && r.Note(sATECharFeatures->GetColor(r.f, kCharFillColor, &colour, &assigned), assigned))
    CopyColour(&s.fill_color, colour);
  if (s.stroke && r.Note(sATECharFeatures->GetColor(r.f, kCharStrokeColor, &colour, &assigned), assigned))
    CopyColour(&s.stroke_color, colour);
  s.fill_first = r.Flag(kCharFillFirst);
  s.fill_overprint = r.Flag(kCharFillOverPrint);
  s.stroke_overprint = r.Flag(kCharStrokeOverPrint);
  s.line_cap = r.Int(kCharLineCap);
  s.line_join = r.Int(kCharLineJoin);
  s.line_width = r.Float(kCharLineWidth);
  s.miter_limit = r.Float(kCharMiterLimit);
  Real dashes[kMaxFeatureArray] = {};
  int32_t dashCount = 0;
  // A failed read gives no dashes. The count is clamped into [0, kMaxFeatureArray]: a reported 12
  // with a maximum of 10 keeps 10.
  if (!r.Note(sATECharFeatures->GetRealArray(r.f, kCharLineDashArray, dashes, kMaxFeatureArray, &dashCount, &assigned),
              assigned))
    dashCount = 0;
  s.dash_count = static_cast<int16_t>(std::clamp(dashCount, 0, kMaxFeatureArray));
  for (int k = 0; k < s.dash_count; ++k) s.dashes[k] = static_cast<float>(dashes[k]);
  s.dash_offset = r.Float(kCharLineDashOffset);
  // manual_kern keeps the value only for manual kerning, and is 0 for every other type.
  s.manual_kern = kernType == kManualKern ? kernValue : 0;
}

void ReadParaStyle(const ParaReader& r, InlineParaRecord& p) {
  p.justification = r.Int(kParaJustification);
  p.first_line_indent = r.Float(kParaFirstLineIndent);
  p.start_indent = r.Float(kParaStartIndent);
  p.end_indent = r.Float(kParaEndIndent);
  p.space_before = r.Float(kParaSpaceBefore);
  p.space_after = r.Float(kParaSpaceAfter);
  p.auto_hyphenate = r.Flag(kParaAutoHyphenate);
  p.hyphenated_word_size = r.Int(kParaHyphenatedWordSize);
  p.pre_hyphen_size = r.Int(kParaPreHyphenSize);
  p.post_hyphen_size = r.Int(kParaPostHyphenSize);
  p.consecutive_hyphen_limit = r.Int(kParaConsecutiveHyphenLimit);
  p.hyphenation_zone = r.Float(kParaHyphenationZone);
  p.hyphenate_capitalized = r.Flag(kParaHyphenateCapitalized);
  p.hyphenation_preference = r.Float(kParaHyphenationPreference);
  p.desired_word_spacing = r.Float(kParaDesiredWordSpacing);
  p.maximum_word_spacing = r.Float(kParaMaxWordSpacing);
  p.minimum_word_spacing = r.Float(kParaMinWordSpacing);
  p.desired_letter_spacing = r.Float(kParaDesiredLetterSpacing);
  p.maximum_letter_spacing = r.Float(kParaMaxLetterSpacing);
  p.minimum_letter_spacing = r.Float(kParaMinLetterSpacing);
  p.desired_glyph_scaling = r.Float(kParaDesiredGlyphScaling);
  p.maximum_glyph_scaling = r.Float(kParaMaxGlyphScaling);
  p.minimum_glyph_scaling = r.Float(kParaMinGlyphScaling);
  p.single_word_justification = r.Int(kParaSingleWordJustification);
  p.auto_leading_percentage = r.Float(kParaAutoLeadingPercentage);
  p.leading_type = r.Int(kParaLeadingType);
  p.default_tab_width = r.Float(kParaDefaultTabWidth);
  p.hanging_roman = r.Flag(kParaHangingRoman);
  p.auto_tate_chu_yoko = r.Int(kParaAutoTCY);
  p.bunri_kinshi = r.Flag(kParaBunriKinshi);
  p.burasagari_type = r.Int(kParaBurasagariType);
  p.preferred_kinsoku_order = r.Int(kParaPreferredKinsokuOrder);
  p.kurikaeshi_moji_shori = r.Flag(kParaKurikaeshiMojiShori);
  uint8_t assigned = 0;
  KinsokuRef kinsoku = nullptr;
  // A name is written only when a set is assigned and non-null; otherwise the field stays as the
  // caller zeroed it.
  if (r.Note(sATEParaFeatures->GetKinsoku(r.f, &kinsoku, &assigned), assigned) && kinsoku != nullptr)
    KinsokuSetName(kinsoku, p.kinsoku_set);
  MojiKumiRef mojikumi = nullptr;
  if (r.Note(sATEParaFeatures->GetMojiKumi(r.f, &mojikumi, &assigned), assigned) && mojikumi != nullptr)
    MojiKumiSetName(mojikumi, p.mojikumi_set);
  p.every_line_composer = r.Flag(kParaEveryLineComposer);
}

template <typename Ref>
bool ReadSetName(int32_t (*getName)(Ref, TextUnit*, int32_t, int32_t*), Ref set, char (&field)[kSetNameField]) {
  TextUnit name[kSetNameField] = {};
  int32_t length = 0;
  if (getName == nullptr || getName(set, name, kSetNameField - 1, &length) != 0) return false;
  SetNameField(name, std::min(length, kSetNameField - 1), field);
  return true;
}

CharEntry* Block(const std::vector<CharEntry>& entries) {
  // One entry more than the list, left zeroed as a terminator. The block comes from malloc, so it
  // is released with free.
  auto* block = static_cast<CharEntry*>(std::malloc(sizeof(CharEntry) * (entries.size() + 1)));
  if (block == nullptr) return nullptr;
  if (!entries.empty()) std::memcpy(static_cast<void*>(block), entries.data(), sizeof(CharEntry) * entries.size());
  std::memset(static_cast<void*>(block + entries.size()), 0, sizeof(CharEntry));
  return block;
}

}  // namespace

void CopyColour(FxColor* d, const FxColor& s) {
  // Zeroes all of *d, padding included, before copying the fields one by one.
  std::memset(static_cast<void*>(d), 0, sizeof *d);
  d->kind = s.kind;
  d->gray = s.gray;
  d->cyan = s.cyan;
  d->magenta = s.magenta;
  d->yellow = s.yellow;
  d->black = s.black;
  d->red = s.red;
  d->green = s.green;
  d->blue = s.blue;
  d->custom = s.custom;
  d->tint = s.tint;
  d->pattern = s.pattern;
  d->gradient = s.gradient;
  d->gradientOrigin = s.gradientOrigin;
  d->gradientAngle = s.gradientAngle;
  d->gradientLength = s.gradientLength;
  d->matrix = s.matrix;
}

void SetNameField(const TextUnit* name, int32_t length, char (&field)[kSetNameField]) {
  std::memset(field, 0, sizeof field);
  // A negative length is read as 0. The units are copied and terminated, then converted into a
  // buffer of four bytes per unit.
  std::vector<uint16_t> units(name, name + std::max(length, 0));
  units.push_back(0);
  char utf8[4 * kSetNameField] = {};
  Utf16ToUtf8(units.data(), utf8, sizeof utf8);
  std::string cut = CutText(utf8, kNameBytes, 1);
  std::memcpy(field, cut.c_str(), cut.size());
}

bool KinsokuSetName(KinsokuRef set, char (&field)[kSetNameField]) {
  return sATEKinsokuSet != nullptr && ReadSetName(sATEKinsokuSet->GetName, set, field);
}

bool MojiKumiSetName(MojiKumiRef set, char (&field)[kSetNameField]) {
  return sATEMojiKumiSet != nullptr && ReadSetName(sATEMojiKumiSet->GetName, set, field);
}

namespace {

// Whether every character and paragraph feature is the same over [from, to).
bool SameStyle(StoryRef story, int32_t from, int32_t to) {
  TextRangeRef range = nullptr;
  // Reads every feature of the range into a throwaway record. The result is true only when both
  // reads succeed and nothing was unassigned. Paragraph features are skipped once the character
  // features already differ. The range is always released.
  if (sATEStory->GetTextRangeAt(story, from, to, &range) != 0) return false;
  bool same = false;
  CharFeaturesRef charFeatures = nullptr;
  if (sATETextRange->GetCharFeatures(range, &charFeatures) == 0) {
    InlineStyleRecord style;
    std::memset(static_cast<void*>(&style), 0, sizeof style);
    CharReader reader{charFeatures};
    ReadCharStyle(reader, story, from, style);
    sATECharFeatures->Release(charFeatures);
    ParaFeaturesRef paraFeatures = nullptr;
    if (reader.same && sATETextRange->GetParaFeatures(range, &paraFeatures) == 0) {
      InlineParaRecord para;
      std::memset(static_cast<void*>(&para), 0, sizeof para);
      ParaReader paraReader{paraFeatures};
      ReadParaStyle(paraReader, para);
      sATEParaFeatures->Release(paraFeatures);
      same = paraReader.same;
    }
  }
  sATETextRange->Release(range);
  return same;
}

// Where the run of characters styled as the one at from ends (before end): the whole rest
// at once when it is one run, else found by doubling steps and halving.
int32_t StyleRunEnd(StoryRef story, int32_t from, int32_t end) {
  // A range of zero or one character is trivially one run.
  if (end - from <= 1) return end;
  if (SameStyle(story, from, end)) return end;
  // Invariant: [from, good) is one run and [from, bad) is not. Trace with from 0 and a run of 6:
  // steps 2 and 4 pass, 8 fails, so good is 4 and bad is 8. Then 6 passes and 7 fails, so the
  // result is 6.
  int32_t good = from + 1, bad = end;
  // Doubling stops short of end. If every step passes, bad stays end, which the check above showed
  // differs.
  for (int32_t step = 2; from + step < end; step *= 2) {
    if (!SameStyle(story, from, from + step)) {
      bad = from + step;
      break;
    }
    good = from + step;
  }
  while (bad - good > 1) {
    const int32_t middle = good + (bad - good) / 2;
    if (SameStyle(story, from, middle)) good = middle;
    else bad = middle;
  }
  // good is at least from + 1, so the caller always moves forward.
  return good;
}

}  // namespace

bool ReadStoryCharacters(ArtHandle frame, bool threaded, int charset, const StoryCharacterVisitor& visit) {
  TextRangeRef frameRange = nullptr;
  StoryRef story = nullptr;
  int32_t start = 0, end = 0;
  // When the frame's range cannot be had, the story stays null and start equals end, so nothing is
  // visited and true is returned.
  if (sAITextFrame->GetTextRange(frame, &frameRange) == 0) {
    sATETextRange->GetStart(frameRange, &start);
    sATETextRange->GetEnd(frameRange, &end);
    if (sATETextRange->GetStory(frameRange, &story) != 0) story = nullptr;
    sATETextRange->Release(frameRange);
  }
  if (story != nullptr && threaded) {
    start = 0;
    if (sATEStory->GetSize(story, &end) != 0) end = 0;
  }

  // The units themselves, so that the two halves of a surrogate pair are read as one character.
  // Frames are read one after another: the buffer of the last one is taken again (a read made
  // from inside a visit finds none and makes its own).
  static std::vector<TextUnit> spare;
  std::vector<TextUnit> units;
  units.swap(spare);
  // One extra zero unit keeps the buffer terminated and never empty.
  units.assign(static_cast<size_t>(std::max(end - start, 0)) + 1, 0);
  TextRangeRef all = nullptr;
  if (story != nullptr && end > start && sATEStory->GetTextRangeAt(story, start, end, &all) == 0) {
    int32_t length = 0;
    // A failed content read empties the range, so nothing is visited.
    if (sATETextRange->GetContents(all, units.data(), end - start, &length) != 0) end = start;
    sATETextRange->Release(all);
  } else {
    end = start;
  }

  // Characters of one style run share the features read for its first; only their kerning is
  // read one by one. In UTF-8 a character's bytes come from the units already read, so a
  // character inside a run needs no range of its own.
  const bool utf8 = IsUtf8Charset(charset);
  // runEnd equal to start makes the first character read its own features.
  int32_t runEnd = start;
  InlineStyleRecord runStyle;
  InlineParaRecord runPara;
  bool whole = true;
  for (int32_t i = start; i < end;) {
    const size_t k = static_cast<size_t>(i - start);
    // n is the number of units of the character at k; i advances by n, so a surrogate pair is
    // visited once.
    const int32_t n = CharacterUnits(units.data(), k, static_cast<size_t>(end - start));
    TextRangeRef range = nullptr;
    // Inside a run in UTF-8, no range is needed. Otherwise a range is required, and a failure to
    // get one skips the character without a visit.
    if (!(utf8 && i < runEnd) && sATEStory->GetTextRangeAt(story, i, i + n, &range) != 0) {
      i += n;
      continue;
    }
    InlineStyleRecord style;
    InlineParaRecord para;
    // Without UTF-8 a range is still opened for each character, because its text is read through
    // it; only the feature reads are saved.
    if (i < runEnd) {
      style = runStyle;
      para = runPara;
      int32_t kernType = 0, kernValue = 0;
      if (sATEStory->GetKerning(story, i, &kernType, &kernValue) != 0) kernType = kernValue = 0;
      style.kerning_type = kernType;
      style.manual_kern = kernType == kManualKern ? kernValue : 0;
    } else {
      std::memset(static_cast<void*>(&style), 0, sizeof style);
      std::memset(static_cast<void*>(&para), 0, sizeof para);
      bool read = false;
      CharFeaturesRef charFeatures = nullptr;
      if (sATETextRange->GetCharFeatures(range, &charFeatures) == 0) {
        ReadCharStyle(CharReader{charFeatures}, story, i, style);
        sATECharFeatures->Release(charFeatures);
        ParaFeaturesRef paraFeatures = nullptr;
        if (sATETextRange->GetParaFeatures(range, &paraFeatures) == 0) {
          ReadParaStyle(ParaReader{paraFeatures}, para);
          sATEParaFeatures->Release(paraFeatures);
          read = true;
        }
      } else {
        ParaFeaturesRef paraFeatures = nullptr;
        if (sATETextRange->GetParaFeatures(range, &paraFeatures) == 0) {
          ReadParaStyle(ParaReader{paraFeatures}, para);
          sATEParaFeatures->Release(paraFeatures);
        }
      }
      // A run is taken only when both feature reads succeeded.
      if (read) {
        runStyle = style;
        runPara = para;
        runEnd = StyleRunEnd(story, i, end);
      }
    }
    char text[16] = {};
    if (utf8) {
      // A terminated UTF-16 string of the character's one or two units.
      const uint16_t one[3] = {units[k], n == 2 ? units[k + 1] : uint16_t{0}, 0};
      Utf16ToUtf8(one, text, sizeof text);
      if (range != nullptr) sATETextRange->Release(range);
    } else {
      GetTextInCharset(range, 4, text, sizeof text, charset);  // releases the range
    }
    // A visitor returning false stops the walk. whole stays true only if that was the last
    // character: with end 10, stopping at i 9 with n 1 gives true.
    if (!visit(StoryCharacter{i, n, text, style, para})) {
      whole = i + n >= end;
      break;
    }
    i += n;
  }
  if (story != nullptr) sATEStory->Release(story);
  // Whichever buffer has more capacity is kept as the spare for the next call.
  if (units.capacity() > spare.capacity()) spare.swap(units);
  return whole;
}

CharEntry* ReadFrameCharacters(ArtHandle frame, bool threaded, int charset, int16_t* count, bool* tooLong) {
  *count = 0;
  if (tooLong != nullptr) *tooLong = false;
  // The list of the last frame read is taken again; its block is copied out below.
  static std::vector<CharEntry> spare;
  std::vector<CharEntry> entries;
  entries.swap(spare);
  entries.clear();
  const bool whole = ReadStoryCharacters(frame, threaded, charset, [&](const StoryCharacter& c) {
    const int styleIndex = InternInlineStyle(c.style);
    const int paraIndex = InternInlineParaStyle(c.para);
    // Characters with empty text, or whose style or paragraph could not be interned (a negative
    // index), are dropped.
    if (c.text[0] != '\0' && styleIndex >= 0 && paraIndex >= 0) {
      CharEntry e{};
      e.ruby_spacing = 1.0;
      e.style = static_cast<int16_t>(styleIndex);
      e.paragraph = static_cast<int16_t>(paraIndex);
      // A four-byte character fills the entry's bytes whole.
      std::memcpy(e.character, c.text, std::min(std::strlen(c.text), sizeof e.character));
      entries.push_back(e);
    }
    // Stops once the list holds kMergeListMax entries; tooLong is then set only if characters were
    // left unread.
    return static_cast<int>(entries.size()) < kMergeListMax;
  });
  if (tooLong != nullptr) *tooLong = !whole;

  CharEntry* block = Block(entries);
  // count stays 0 when malloc fails and null is returned. The list is bounded by kMergeListMax,
  // which the cast to int16_t depends on.
  if (block != nullptr) *count = static_cast<int16_t>(entries.size());
  if (entries.capacity() > spare.capacity()) spare.swap(entries);
  return block;
}
