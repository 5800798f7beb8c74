// A point text filled run by run: each run gets its own local character and paragraph features
// at the insertion point, then its text in the engine charset. The merged frame's groups and
// ruby and the laid-out text output all write their point texts through it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/markup/InlineChars.h"
#include "sdk/Types.h"
#include "sdk/suites/DocTypes.h"
#include "sdk/text/TextTypes.h"

class PointTextWriter {
 public:
  // Makes a new point text placed by order relative to relative; ok() is false when the host
  // refuses it.
  PointTextWriter(int16_t order, ArtHandle relative, int16_t orientation, RealPoint anchor);
  // Goes on at the end of an existing point text.
  explicit PointTextWriter(ArtHandle pointText);
  ~PointTextWriter();
  PointTextWriter(const PointTextWriter&) = delete;
  PointTextWriter& operator=(const PointTextWriter&) = delete;

  bool ok() const { return story_ != nullptr; }
  ArtHandle art() const { return art_; }

  // Writes the features, then the text; the insertion point moves behind what was inserted.
  void Append(const std::string& text, const InlineStyleRecord& style, const InlineParaRecord& paragraph);

 private:
  void Open();

  ArtHandle art_ = nullptr;
  StoryRef story_ = nullptr;
  int32_t offset_ = 0;
};

// The paragraph of a point text: a copy of the record (zeros without one) with the justification
// and no kinsoku or moji-kumi set.
InlineParaRecord PointTextParagraph(const InlineParaRecord* paragraph, int32_t justification);
