// The laid-out text of a frame: the frame's matrix as the text engine sees it,
// its lines and their glyph runs. Layout is computed on demand and never stale.
#pragma once

#include <cstdint>

#include "sdk/text/TextTypes.h"

inline constexpr char kATETextFrameSuiteName[] = "ATE TextFrame Suite";
inline constexpr int32_t kATETextFrameSuiteVersions[] = {101};
inline constexpr char kTextLinesIteratorSuiteName[] = "ATE TextLinesIterator Suite";
inline constexpr int32_t kTextLinesIteratorSuiteVersions[] = {1};
inline constexpr char kTextLineSuiteName[] = "ATE TextLine Suite";
inline constexpr int32_t kTextLineSuiteVersions[] = {1, 2};
inline constexpr char kGlyphRunsIteratorSuiteName[] = "ATE GlyphRunsIterator Suite";
inline constexpr int32_t kGlyphRunsIteratorSuiteVersions[] = {1};
inline constexpr char kGlyphRunSuiteName[] = "ATE GlyphRun Suite";
inline constexpr int32_t kGlyphRunSuiteVersions[] = {1};

typedef struct ATETextFrameSuite {
  int32_t (*AddRef)(TextFrameRef frame);
  int32_t (*Release)(TextFrameRef frame);
  // The frame matrix with b and c negated: the text engine's y axis points down.
  int32_t (*GetMatrix)(TextFrameRef frame, RealMatrix* matrix);
  int32_t (*GetTextRange)(TextFrameRef frame, TextRangeRef* range);
  int32_t (*GetTextLinesIterator)(TextFrameRef frame, TextLinesIteratorRef* lines);
} ATETextFrameSuite;

typedef struct TextLinesIteratorSuite {
  int32_t (*Release)(TextLinesIteratorRef it);
  int32_t (*IsDone)(TextLinesIteratorRef it, uint8_t* done);
  int32_t (*Next)(TextLinesIteratorRef it);
  int32_t (*Item)(TextLinesIteratorRef it, TextLineRef* line);
} TextLinesIteratorSuite;

typedef struct TextLineSuite {
  int32_t (*Release)(TextLineRef line);
  int32_t (*GetGlyphRunsIterator)(TextLineRef line, GlyphRunsIteratorRef* runs);
  int32_t (*GetTextRange)(TextLineRef line, TextRangeRef* range);
} TextLineSuite;

typedef struct GlyphRunsIteratorSuite {
  int32_t (*Release)(GlyphRunsIteratorRef it);
  int32_t (*IsDone)(GlyphRunsIteratorRef it, uint8_t* done);
  int32_t (*Next)(GlyphRunsIteratorRef it);
  int32_t (*Item)(GlyphRunsIteratorRef it, GlyphRunRef* run);
} GlyphRunsIteratorSuite;

typedef struct GlyphRunSuite {
  int32_t (*Release)(GlyphRunRef run);
  // Story range of the run's characters.
  int32_t (*GetTextRange)(GlyphRunRef run, TextRangeRef* range);
  // Characters of the run (UTF-16 units, at most 255 of them are given).
  int32_t (*GetContents)(GlyphRunRef run, TextUnit* text, int32_t max, int32_t* length);
  int32_t (*GetCharacterCount)(GlyphRunRef run, int32_t* count);
  // Glyph origins in document coordinates, y up; count receives the glyph count.
  int32_t (*GetOrigins)(GlyphRunRef run, RealPoint* origins, int32_t max, int32_t* count);
  int32_t (*GetCharFeatures)(GlyphRunRef run, CharFeaturesRef* features);
} GlyphRunSuite;
