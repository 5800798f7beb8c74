#include "engine/output/AlignedPointText.h"

#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"
#include "sdk/text/TextTypes.h"

namespace {

int32_t Justification(int16_t alignment) {
  if (alignment == 1) return kCenterJustify;
  if (alignment == 2) return kRightJustify;
  return alignment;
}

StoryRef StoryOf(ArtHandle frame) {
  TextRangeRef range = nullptr;
  if (sAITextFrame->GetTextRange(frame, &range) != 0) return nullptr;
  StoryRef story = nullptr;
  if (sATETextRange->GetStory(range, &story) != 0) story = nullptr;
  sATETextRange->Release(range);
  return story;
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
  for (int32_t i = 0; to != nullptr && i < size; ++i) {
    TextRangeRef one = nullptr;
    if (sATEStory->GetTextRangeAt(from, i, i + 1, &one) != 0) continue;
    CharFeaturesRef chars = nullptr;
    ParaFeaturesRef para = nullptr;
    sATETextRange->GetCharFeatures(one, &chars);
    sATETextRange->GetParaFeatures(one, &para);
    char text[16] = {};
    GetTextInCharset(one, 4, text, sizeof text, charset);  // releases the range
    if (para != nullptr) sATEParaFeatures->SetInt(para, kParaJustification, justification);
    TextRangeRef at = nullptr;
    if (sATEStory->GetTextRangeAt(to, offset, offset, &at) == 0) {
      if (chars != nullptr) sATETextRange->SetLocalCharFeatures(at, chars);
      if (para != nullptr) sATETextRange->SetLocalParaFeatures(at, para);
      int32_t before = 0, after = 0;
      sATEStory->GetSize(to, &before);
      InsertTextInCharset(at, text, charset);  // releases the range
      sATEStory->GetSize(to, &after);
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
