/*
 * Rebuilds a point text as a new one placed just below it at the anchor, copying it one character
 * at a time. For each character of the old story it reads the text through the engine charset
 * together with its character and paragraph features, sets the paragraph justification, inserts
 * the text at a running offset in the new story and applies the features there. The old art is
 * disposed only once the loop ends; a failure before the new art exists returns null and leaves
 * the original.
 */
#include "engine/output/AlignedPointText.h"

#include <algorithm>
#include <vector>

#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"
#include "frame/text/SurrogatePairs.h"
#include "sdk/text/TextTypes.h"

namespace {

// Values other than 1 and 2 pass through as justification values.
int32_t Justification(int16_t alignment) {
  if (alignment == 1) return kCenterJustify;
  if (alignment == 2) return kRightJustify;
  return alignment;
}

// The range is released here; the caller owns the returned story and must release it.
StoryRef StoryOf(ArtHandle frame) {
  TextRangeRef range = nullptr;
  if (sAITextFrame->GetTextRange(frame, &range) != 0) return nullptr;
  StoryRef story = nullptr;
  if (sATETextRange->GetStory(range, &story) != 0) story = nullptr;
  sATETextRange->Release(range);
  return story;
}

// The story's text units; fewer (or none) when the host gives fewer.
std::vector<TextUnit> StoryUnits(StoryRef story, int32_t size) {
  std::vector<TextUnit> units(static_cast<size_t>(std::max(size, 0)) + 1, 0);
  TextRangeRef all = nullptr;
  int32_t length = 0;
  if (size > 0 && sATEStory->GetTextRangeAt(story, 0, size, &all) == 0) {
    if (sATETextRange->GetContents(all, units.data(), size, &length) != 0) length = 0;
    sATETextRange->Release(all);
  }
  // Trims to the units the host really returned, never more than size.
  units.resize(static_cast<size_t>(std::clamp(length, 0, std::max(size, 0))));
  return units;
}

}  // namespace

ArtHandle RebuildPointTextAligned(ArtHandle pointText, int16_t alignment, RealPoint anchor) {
  if (pointText == nullptr) return nullptr;
  int16_t orientation = kHorizontalText;
  if (sAITextFrame->GetOrientation(pointText, &orientation) != 0) return nullptr;
  StoryRef from = StoryOf(pointText);
  if (from == nullptr) return nullptr;
  ArtHandle made = nullptr;
  if (sAITextFrame->NewPointText(kPlaceBelow, pointText, orientation, anchor, &made) != 0 || made == nullptr) {
    sATEStory->Release(from);
    return nullptr;
  }
  StoryRef to = StoryOf(made);
  const int charset = Engine()->charset;
  const int32_t justification = Justification(alignment);
  int32_t size = 0, offset = 0;
  sATEStory->GetSize(from, &size);
  const std::vector<TextUnit> units = StoryUnits(from, size);
  for (int32_t i = 0, n = 1; to != nullptr && i < size; i += n) {
    // A character outside the 16-bit range is copied whole: half a pair would convert to nothing.
    n = CharacterUnits(units.data(), static_cast<size_t>(i), units.size());
    TextRangeRef one = nullptr;
    // A range that can't be had skips the character; i still advances by n.
    if (sATEStory->GetTextRangeAt(from, i, i + n, &one) != 0) continue;
    CharFeaturesRef chars = nullptr;
    ParaFeaturesRef para = nullptr;
    sATETextRange->GetCharFeatures(one, &chars);
    sATETextRange->GetParaFeatures(one, &para);
    char text[16] = {};
    GetTextInCharset(one, 4, text, sizeof text, charset);  // releases the range
    // The justification is set on the features read from the source before they are copied.
    if (para != nullptr) sATEParaFeatures->SetInt(para, kParaJustification, justification);
    TextRangeRef at = nullptr;
    // An empty range at offset is the insertion point in the new story.
    if (sATEStory->GetTextRangeAt(to, offset, offset, &at) == 0) {
      if (chars != nullptr) sATETextRange->SetLocalCharFeatures(at, chars);
      if (para != nullptr) sATETextRange->SetLocalParaFeatures(at, para);
      int32_t before = 0, after = 0;
      sATEStory->GetSize(to, &before);
      InsertTextInCharset(at, text, charset);  // releases the range
      sATEStory->GetSize(to, &after);
      // Advances by the new story's real growth rather than by n, since conversion can change the
      // unit count; a failed insertion adds nothing.
      offset += after > before ? after - before : 0;
    }
    if (chars != nullptr) sATECharFeatures->Release(chars);
    if (para != nullptr) sATEParaFeatures->Release(para);
  }
  if (to != nullptr) sATEStory->Release(to);
  sATEStory->Release(from);
  sAIArt->DisposeArt(pointText);
  return made;
}
