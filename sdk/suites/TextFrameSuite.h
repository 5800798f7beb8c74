// Text frames: point, area (in a path) and on-path text.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"
#include "sdk/text/TextTypes.h"

inline constexpr char kTextFrameSuiteName[] = "AI Text Frame Suite";
inline constexpr int32_t kTextFrameSuiteVersions[] = {3, 4};

enum TextFrameType : int16_t { kPointTextType = 0, kInPathTextType = 1, kOnPathTextType = 2 };

typedef struct TextFrameSuite {
  int32_t (*GetType)(ArtHandle frame, int16_t* type);
  int32_t (*GetOrientation)(ArtHandle frame, int16_t* orientation);
  int32_t (*SetOrientation)(ArtHandle frame, int16_t orientation);
  // Anchor of point text (document coordinates, y up).
  int32_t (*GetPointTextAnchor)(ArtHandle frame, RealPoint* anchor);
  // The path the text of area or path text lies in or on (not a child in the tree).
  int32_t (*GetPathObject)(ArtHandle frame, ArtHandle* path);
  // On-path start and end as segment parameters of the path object.
  int32_t (*GetOnPathTextRange)(ArtHandle frame, Real* start, Real* end);
  int32_t (*SetOnPathTextRange)(ArtHandle frame, Real start, Real end);
  int32_t (*NewPointText)(int16_t order, ArtHandle relative, int16_t orientation, RealPoint anchor,
                          ArtHandle* frame);
  // The path art is taken over as the frame's path object and leaves the tree.
  int32_t (*NewInPathText)(int16_t order, ArtHandle relative, int16_t orientation, ArtHandle path,
                           ArtHandle* frame);
  int32_t (*NewOnPathText)(int16_t order, ArtHandle relative, int16_t orientation, ArtHandle path,
                           Real start, Real end, ArtHandle* frame);
  // Threads next after prev (area or path text); next's text joins prev's story.
  int32_t (*Link)(ArtHandle prev, ArtHandle next);
  int32_t (*GetStoryIndex)(ArtHandle frame, int32_t* index);
  int32_t (*GetFrameIndex)(ArtHandle frame, int32_t* index);
  int32_t (*PartOfLinkedText)(ArtHandle frame, uint8_t* linked);
  // The characters this frame shows (for an unthreaded frame, its whole story).
  int32_t (*GetTextRange)(ArtHandle frame, TextRangeRef* range);
  int32_t (*GetATETextFrame)(ArtHandle frame, TextFrameRef* frameRef);
  // The frame matrix, y up.
  int32_t (*GetTextFrameMatrix)(ArtHandle frame, RealMatrix* matrix);
} TextFrameSuite;
