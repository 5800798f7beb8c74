/*
 * Builds a host text frame from a stored text element. The frame kind, the orientation and the
 * first text block give the frame and, for path text, its path. Each stored run is then inserted
 * as Shift-JIS text, with paragraph and character features and kerning read from fixed run
 * offsets, and last the frame is moved to the placement point. One paragraph and one character
 * feature object serve the whole element and are set again from each run before its text goes in.
 * A kinsoku set, moji-kumi set or font that is not found therefore keeps what the previous run
 * set.
 */
#include "engine/artdb/StoredText.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/artdb/FontMatch.h"
#include "engine/artdb/RebuildState.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/ShiftJisText.h"
#include "engine/artdb/StoredValues.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/NumberFormat.h"
#include "frame/Suites.h"

namespace {

// Text run fields.
constexpr std::size_t kRunFont = 284;
// The run's text field: 256 bytes at 5,632, not necessarily NUL-terminated.
constexpr std::size_t kRunText = 5632;
constexpr std::size_t kRunTextSize = 256;
constexpr std::size_t kRunAutoKern = 584;
constexpr std::size_t kRunKern = 756;

// Stored justification 0 .. 5 to the host's.
constexpr int32_t kJustification[] = {kLeftJustify,  kLeftJustify, kCenterJustify, kRightJustify,
                                      kFullJustifyLastLineLeft, kFullJustifyLastLineFull};
// Stored Japanese alternate forms 0 .. 3 to the host's.
constexpr int32_t kAlternateForm[] = {4, 3, 2, 1};

// strnlen stops at 256 bytes, so a text field filled to the end without a NUL still gives a
// bounded string.
std::string RunText(const unsigned char* run) {
  const char* text = reinterpret_cast<const char*>(run + kRunText);
  return std::string(text, strnlen(text, kRunTextSize));
}

// Every stored value other than metric or optical kerning is read as manual kerning.
int32_t AutoKern(const unsigned char* run) {
  const int16_t v = LoadInt16(run, kRunAutoKern);
  return v == kMetricKern || v == kOpticalKern ? int32_t{v} : int32_t{kManualKern};
}

// Only the prefix length is compared, so any name that begins with the prefix matches. A shorter
// name fails at its terminating 0.
bool StartsWith(const TextUnit* name, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
    if (name[i] != static_cast<TextUnit>(prefix[i])) return false;
  }
  return true;
}

// A set's name: at most 63 units in a zero-filled buffer.
template <typename Suite, typename Ref>
void SetName(const Suite* suite, Ref set, TextUnit name[64]) {
  // The zero fill matters because Hash reads all 64 units, not just the name. name[63] keeps the
  // name terminated even when GetName fills all 63 units.
  std::memset(name, 0, 64 * sizeof(TextUnit));
  int32_t length = 0;
  suite->GetName(set, name, 63, &length);
  name[63] = 0;
}

int32_t Hash(const TextUnit* name) {
  char16_t units[64];
  for (int i = 0; i < 64; ++i) units[i] = static_cast<char16_t>(name[i]);
  return SetNameHash(units);
}

// Value 0 selects the first set whose name starts with "Soft" and 1 the first starting with
// "Hard". Any value also matches a set whose name hash equals it. Only application resources are
// searched, and the result is null when nothing matches.
KinsokuRef ChooseKinsoku(int16_t value) {
  int32_t count = 0;
  sATEKinsokuSet->GetSize(kApplicationResources, &count);
  for (int32_t i = 0; i < count; ++i) {
    KinsokuRef set = nullptr;
    if (sATEKinsokuSet->Item(kApplicationResources, i, &set) != kNoErr || set == nullptr) continue;
    TextUnit name[64];
    SetName(sATEKinsokuSet, set, name);
    if ((value == 0 && StartsWith(name, "Soft")) || (value == 1 && StartsWith(name, "Hard")) || value == Hash(name)) {
      return set;
    }
  }
  return nullptr;
}

// Matched by name hash only, with application sets searched before document sets. The first match
// wins.
MojiKumiRef ChooseMojiKumi(int16_t value) {
  for (int32_t scope : {kApplicationResources, kDocumentResources}) {
    int32_t count = 0;
    sATEMojiKumiSet->GetSize(scope, &count);
    for (int32_t i = 0; i < count; ++i) {
      MojiKumiRef set = nullptr;
      if (sATEMojiKumiSet->Item(scope, i, &set) != kNoErr || set == nullptr) continue;
      TextUnit name[64];
      SetName(sATEMojiKumiSet, set, name);
      if (value == Hash(name)) return set;
    }
  }
  return nullptr;
}

void SetParagraphFeatures(ParaFeaturesRef f, const unsigned char* run) {
  const ParaFeaturesSuite& p = *sATEParaFeatures;
  // Indents and spacing are fixed-point run fields read with ReadStoredFixed. The flags and counts
  // are 16-bit fields.
  p.SetReal(f, kParaFirstLineIndent, ReadStoredFixed(run, 232));
  p.SetReal(f, kParaStartIndent, ReadStoredFixed(run, 236));
  p.SetReal(f, kParaEndIndent, ReadStoredFixed(run, 240));
  p.SetBool(f, kParaAutoHyphenate, LoadInt16(run, 252) != 0);
  p.SetInt(f, kParaPreHyphenSize, LoadInt16(run, 256));
  p.SetInt(f, kParaPostHyphenSize, LoadInt16(run, 258));
  p.SetInt(f, kParaConsecutiveHyphenLimit, LoadInt16(run, 260));
  // Spacing is stored as a percentage: a stored 80 becomes 0.8.
  p.SetReal(f, kParaDesiredWordSpacing, ReadStoredFixed(run, 212) / 100);
  p.SetReal(f, kParaMaxWordSpacing, ReadStoredFixed(run, 216) / 100);
  p.SetReal(f, kParaMinWordSpacing, ReadStoredFixed(run, 208) / 100);
  p.SetReal(f, kParaDesiredLetterSpacing, ReadStoredFixed(run, 224) / 100);
  p.SetReal(f, kParaMaxLetterSpacing, ReadStoredFixed(run, 228) / 100);
  p.SetReal(f, kParaMinLetterSpacing, ReadStoredFixed(run, 220) / 100);
  const bool hanging = LoadInt16(run, 246) != 0;
  p.SetBool(f, kParaHangingRoman, hanging);
  const int16_t justification = LoadInt16(run, 244);
  // Stored values 0 and 1 both map to left. A value outside 0 to 5 also falls back to left.
  p.SetInt(f, kParaJustification, justification >= 0 && justification <= 5 ? kJustification[justification] : kLeftJustify);
  // Auto leading is always 120% and does not come from the run.
  p.SetReal(f, kParaAutoLeadingPercentage, 1.2);
  p.SetBool(f, kParaKurikaeshiMojiShori, LoadInt16(run, 268) != 0);
  p.SetBool(f, kParaBunriKinshi, LoadInt16(run, 276) != 0);
  // Type 0 when hanging roman is off. With it on, the type is 2 when field 280 is nonzero and 1
  // otherwise.
  p.SetInt(f, kParaBurasagariType, !hanging ? 0 : LoadInt16(run, 280) != 0 ? 2 : 1);
  // Field 248 switches kinsoku and field 272 picks the set. For moji-kumi, field 250 is both the
  // switch and the hash searched for. A set that is not found leaves the feature unchanged.
  if (LoadInt16(run, 248) == 0) {
    p.SetKinsoku(f, nullptr);
  } else if (KinsokuRef set = ChooseKinsoku(LoadInt16(run, 272))) {
    p.SetKinsoku(f, set);
  }
  if (LoadInt16(run, 250) == 0) {
    p.SetMojiKumi(f, nullptr);
  } else if (MojiKumiRef set = ChooseMojiKumi(LoadInt16(run, 250))) {
    p.SetMojiKumi(f, set);
  }
}

// A character paint: a gradient becomes gray 0, a pattern the numbered source's pattern.
bool RunPaint(bool on, FxColor* color, const unsigned char* stored, const ArtHandle* sources) {
  // The result is whether the paint is applied. For a pattern, the result is whatever
  // StoredPatternPaint reports.
  if (!on) return false;
  if (color->kind == kGradientColor) {
    *color = FxColor{};
    color->kind = kGrayColor;
    color->matrix = {1, 0, 0, 1, 0, 0};
  } else if (color->kind == kPatternColor) {
    return StoredPatternPaint(sources, stored, color);
  }
  return true;
}

// A scale under 1% in size, a stored 0 for example, is taken as 100%. A stored 50 gives 0.5.
Real Scale(Real percent) {
  const Real v = percent / 100;
  return std::fabs(v) < 0.01 ? 1.0 : v;
}

void SetCharacterFeatures(CharFeaturesRef f, const unsigned char* run, const ArtHandle* sources) {
  const CharFeaturesSuite& c = *sATECharFeatures;
  PathStyle style;
  // The style is read from the run's start: the fill's stored colour at run + 4 and the stroke's
  // at run + 76.
  ReadStoredPathStyle(&style, nullptr, run);
  const bool fill = RunPaint(style.fillPaint, &style.fill.color, run + 4, sources);
  c.SetBool(f, kCharFill, fill);
  if (fill) c.SetColor(f, kCharFillColor, &style.fill.color);
  const bool stroke = RunPaint(style.strokePaint, &style.stroke.color, run + 76, sources);
  c.SetBool(f, kCharStroke, stroke);
  if (stroke) c.SetColor(f, kCharStrokeColor, &style.stroke.color);
  c.SetReal(f, kCharMiterLimit, style.stroke.miterLimit);
  c.SetBool(f, kCharFillOverPrint, style.fill.overprint != 0);
  c.SetBool(f, kCharStrokeOverPrint, style.stroke.overprint != 0);
  c.SetInt(f, kCharLineCap, style.stroke.cap);
  c.SetInt(f, kCharLineJoin, style.stroke.join);
  c.SetReal(f, kCharLineWidth, style.stroke.width);
  c.SetReal(f, kCharLineDashOffset, style.stroke.dash.offset);
  c.SetRealArray(f, kCharLineDashArray, style.stroke.dash.array, style.stroke.dash.length);

  // A negative match or a failing host call leaves the font feature as the previous run set it.
  const int32_t font = MatchFont(run + kRunFont);
  FontKey key = nullptr;
  TextFontRef textFont = nullptr;
  if (font >= 0 && sAIFont->IndexFontList(font, &key) == kNoErr && sAIFont->TextFontFromFont(key, &textFont) == kNoErr) {
    c.SetFont(f, kCharFont, textFont);
  }
  c.SetReal(f, kCharSize, ReadStoredFixed(run, 568));
  const Real leading = ReadStoredFixed(run, 576);
  // A stored leading of 0 means auto leading.
  c.SetBool(f, kCharAutoLeading, leading == 0);
  c.SetReal(f, kCharLeading, leading);
  c.SetReal(f, kCharBaselineShift, ReadStoredFixed(run, 572));
  // Tracking is truncated toward zero, so a stored 12.7 becomes 12.
  c.SetInt(f, kCharTracking, static_cast<int32_t>(ReadStoredFixed(run, 580)));
  c.SetReal(f, kCharHorizontalScale, Scale(ReadStoredFixed(run, 588)));
  c.SetReal(f, kCharVerticalScale, Scale(ReadStoredFixed(run, 592)));
  // The alternate form applies only when the flag at 620 is set and the form is 0 to 3. Stored 0
  // maps to 4 and 3 maps to 1; anything else gives 0.
  const int32_t form = LoadInt32(run, 624);
  c.SetInt(f, kCharJapaneseAlternateFeature,
           LoadInt16(run, 620) != 0 && form >= 0 && form <= 3 ? kAlternateForm[form] : 0);
}

int32_t StorySize(StoryRef story) {
  int32_t size = 0;
  sATEStory->GetSize(story, &size);
  return size;
}

// The path of text in or on a path: the first block's segments in the text's unrotated space.
ArtHandle TextPath(const unsigned char* block) {
  ArtHandle path = nullptr;
  if (sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &path) != kNoErr) return nullptr;
  const int16_t count = LoadInt16(block, kTextBlockSegmentCount);
  std::vector<PathSegment> segments(static_cast<std::size_t>(count));
  for (int16_t k = 0; k < count; ++k) {
    ReadStoredSegment(&segments[static_cast<std::size_t>(k)], block + kTextBlockSegments + static_cast<std::size_t>(k) * kStoredSegmentSize);
  }
  if (count > 0) sAIPath->SetPathSegments(path, 0, count, segments.data());
  sAIPath->SetPathClosed(path, LoadInt16(block, 24) != 0);
  const RealMatrix m = ReadStoredMatrix(block);
  const Real det = m.a * m.d - m.b * m.c;
  if (det != 0) {
    // This is the 2 x 2 inverse. For example, a uniform scale of 2 has det 4, and its inverse has
    // a = d = 0.5.
    const RealMatrix inverse = {m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    sAITransformArt->TransformArt(path, &inverse, 1.0, kTransformObjects);
  }
  return path;
}

// An unknown kind keeps kBadParameterErr and gives null. Point text starts at the origin and is
// moved later. On-path text runs from segment 0 to the last one.
ArtHandle NewFrame(int16_t kind, int16_t orientation, ArtHandle path, int16_t segments, int16_t order, ArtHandle prep) {
  ArtHandle frame = nullptr;
  int32_t code = kBadParameterErr;
  if (kind == kPointTextType) {
    code = sAITextFrame->NewPointText(order, prep, orientation, RealPoint{0, 0}, &frame);
  } else if (kind == kInPathTextType) {
    code = sAITextFrame->NewInPathText(order, prep, orientation, path, &frame);
  } else if (kind == kOnPathTextType) {
    code = sAITextFrame->NewOnPathText(order, prep, orientation, path, 0, segments > 0 ? segments - 1 : 0, &frame);
  }
  return code == kNoErr ? frame : nullptr;
}

// Inserts the runs with their features and kerning.
void InsertRuns(ArtHandle frame, const unsigned char* element, const ArtHandle* sources) {
  TextRangeRef whole = nullptr;
  // The whole range serves only to reach the story and is released at once.
  if (sAITextFrame->GetTextRange(frame, &whole) != kNoErr) return;
  StoryRef story = nullptr;
  sATETextRange->GetStory(whole, &story);
  sATETextRange->Release(whole);
  if (story == nullptr) return;
  CharFeaturesRef character = nullptr;
  ParaFeaturesRef paragraph = nullptr;
  sATECharFeatures->New(&character);
  sATEParaFeatures->New(&paragraph);
  const int16_t runs = LoadInt16(element, kTextRunCount);
  int32_t previousAutoKern = kManualKern;
  for (int16_t r = 0; r < runs; ++r) {
    // Runs are 5,888 bytes each from element offset 40. Their count is at 38.
    const unsigned char* run = element + kTextRuns + static_cast<std::size_t>(r) * kTextRunSize;
    const std::string text = RunText(run);
    const int32_t kern = LoadInt32(run, kRunKern), autoKern = AutoKern(run);
    // previousAutoKern starts as manual, so an element whose only run is a kerned "\r" also takes
    // this path. If the story is still empty, no kern is set.
    if (r == runs - 1 && text == "\r" && previousAutoKern == kManualKern && kern != 0) {
      // A closing break that only carries a kern: the kern goes to the end, the break is left out.
      const int32_t size = StorySize(story);
      if (size > 0) sATEStory->SetKern(story, size - 1, kern);
      break;
    }
    SetParagraphFeatures(paragraph, run);
    SetCharacterFeatures(character, run, sources);
    const int32_t start = StorySize(story);
    TextRangeRef end = nullptr;
    if (sATEStory->GetTextRange(story, &end) == kNoErr) InsertShiftJisText(end, text.c_str());
    // The inserted text is the range from start to stop. For example, "abc" inserted into a
    // 10-character story spans 10 to 13.
    const int32_t stop = StorySize(story);
    TextRangeRef inserted = nullptr;
    if (stop > start && sATEStory->GetTextRangeAt(story, start, stop, &inserted) == kNoErr) {
      sATETextRange->SetLocalParaFeatures(inserted, paragraph);
      sATETextRange->SetLocalCharFeatures(inserted, character);
      sATETextRange->Release(inserted);
    }
    // The kerning type covers every inserted character but the last, so it needs at least two;
    // "abc" at 10 gives 10 to 12.
    if ((autoKern != kManualKern || kern != 0) && stop - 1 > start &&
        sATEStory->GetTextRangeAt(story, start, stop - 1, &inserted) == kNoErr) {
      sATEStory->SetKerningType(story, inserted, autoKern);
      sATETextRange->Release(inserted);
    }
    if (autoKern == kManualKern && kern != 0) {
      // A manual kern goes on every inserted character, the last included.
      for (int32_t i = start; i < stop; ++i) sATEStory->SetKern(story, i, kern);
    }
    previousAutoKern = autoKern;
  }
  // The break above also reaches these releases.
  sATECharFeatures->Release(character);
  sATEParaFeatures->Release(paragraph);
  sATEStory->Release(story);
}

}  // namespace

ArtHandle BuildTextElement(const unsigned char* element, ArtHandle prep, int16_t paintOrder, double xOffset,
                           double yOffset, const ArtHandle* patternSources) {
  const int16_t kind = LoadInt16(element, 24);
  const int16_t orientation = LoadInt16(element, 26);
  const bool hasBlock = LoadInt16(element, kTextBlockCount) > 0;
  // The block's offset at 28 is relative to the element's start. It is only read when the block
  // count is positive.
  const unsigned char* block = hasBlock ? element + LoadInt32(element, kTextBlockOffset) : nullptr;
  ArtHandle path = nullptr;
  if (kind != kPointTextType && block != nullptr) path = TextPath(block);
  const int16_t segments = block != nullptr ? LoadInt16(block, kTextBlockSegmentCount) : 0;
  ArtHandle frame = NewFrame(kind, orientation, path, segments, paintOrder, prep);
  if (frame == nullptr) {
    // The path was already made by NewArt. It is disposed so that it does not stay in the art tree
    // without a frame.
    if (path != nullptr) sAIArt->DisposeArt(path);
    return nullptr;
  }
  SetStoredBlendStyle(frame, element);
  InsertRuns(frame, element, patternSources);

  const EngineGlobals* g = Engine();
  RealMatrix m = block != nullptr ? ReadStoredMatrix(block) : RealMatrix{1, 0, 0, 1, 0, 0};
  // For example, placement (100, 200), offsets (10, 0) and point text with tx 5 give x = 115. Path
  // text ignores the block translation. TextPath undid the linear part, so applying m here
  // restores the stored rotation.
  double targetX = g->orba_place_x + xOffset, targetY = g->orba_place_y + yOffset;
  if (kind == kPointTextType) {
    targetX += m.tx;
    targetY += m.ty;
  }
  m.tx = targetX;
  m.ty = targetY;
  sAITransformArt->TransformArt(frame, &m, 1.0, kTransformObjects);
  return frame;
}
