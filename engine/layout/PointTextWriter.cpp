/*
 * Wraps one point text's story. A writer either makes a new point text or adopts an existing one,
 * and Open fetches its story. Append writes a run's features at offset_, inserts its text there
 * and advances offset_ by the story's growth. The destructor releases only the story reference;
 * the point text itself is left in the document.
 */
#include "engine/layout/PointTextWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/layout/MergeTextWrite.h"
#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

PointTextWriter::PointTextWriter(int16_t order, ArtHandle relative, int16_t orientation, RealPoint anchor) {
  ArtHandle text = nullptr;
  // On failure art_ and story_ stay null, so ok() is false and Append does nothing.
  if (sAITextFrame->NewPointText(order, relative, orientation, anchor, &text) != 0 || text == nullptr) return;
  art_ = text;
  Open();
}

PointTextWriter::PointTextWriter(ArtHandle pointText) : art_(pointText) {
  if (art_ == nullptr) return;
  Open();
  // An adopted point text is continued at its end, while a new one starts at offset 0.
  if (story_ != nullptr) sATEStory->GetSize(story_, &offset_);
}

PointTextWriter::~PointTextWriter() {
  if (story_ != nullptr) sATEStory->Release(story_);
}

void PointTextWriter::Open() {
  TextRangeRef range = nullptr;
  if (sAITextFrame->GetTextRange(art_, &range) != 0) return;
  // A failed story query leaves story_ null, which is what ok() tests.
  if (sATETextRange->GetStory(range, &story_) != 0) story_ = nullptr;
  sATETextRange->Release(range);
}

void PointTextWriter::Append(const std::string& text, const InlineStyleRecord& style,
                             const InlineParaRecord& paragraph) {
  TextRangeRef at = nullptr;
  if (story_ == nullptr || sATEStory->GetTextRangeAt(story_, offset_, offset_, &at) != 0) return;
  SetInlineCharFeatures(at, style);
  SetInlineParaFeatures(at, paragraph);
  int32_t before = 0, after = 0;
  sATEStory->GetSize(story_, &before);
  InsertTextInCharset(at, text.c_str(), Engine()->charset);  // releases the range
  sATEStory->GetSize(story_, &after);
  // Growth is measured in story units and clamped at zero, so a failed size query cannot move the
  // point backwards.
  offset_ += std::max(after - before, 0);
}

InlineParaRecord PointTextParagraph(const InlineParaRecord* paragraph, int32_t justification) {
  InlineParaRecord p;
  // Zeroed first, padding included, so a null record gives all-zero fields and copies compare
  // equal byte for byte in the feature cache.
  std::memset(&p, 0, sizeof p);
  if (paragraph != nullptr) std::memcpy(&p, paragraph, sizeof p);
  p.justification = justification;
  // Empty names clear the sets.
  p.kinsoku_set[0] = '\0';
  p.mojikumi_set[0] = '\0';
  return p;
}
