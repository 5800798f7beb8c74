/*
 * Makes new text frames that copy an existing frame's kind, orientation and geometry, and disposes
 * of a frame together with its threaded followers. Point text is placed by the source's anchor
 * alone. Area and path text first get a fresh path, copied segment by segment below relative,
 * which is then handed to the frame constructor. The path style, and for path text the on-path
 * range, are copied onto the new frame afterwards. DisposeFrameAndFollowers reads ThreadFrameTable
 * in the globals passed to it and clears its entries.
 */
#include "engine/layout/MergeFrameCopy.h"

#include <vector>

#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

// A copy of the source's path object below relative, segment by segment; null when refused.
ArtHandle CopyPath(ArtHandle sourcePath, ArtHandle relative) {
  int16_t count = 0;
  // A negative count is refused before it sizes the vector, where a cast to size_t would make it
  // huge.
  if (sAIPath->GetPathSegmentCount(sourcePath, &count) != 0 || count < 0) return nullptr;
  std::vector<PathSegment> segments(static_cast<size_t>(count));
  // With zero segments no read is made, and the empty vector's data pointer is never used.
  if (count > 0 && sAIPath->GetPathSegments(sourcePath, 0, count, segments.data()) != 0) return nullptr;
  ArtHandle path = nullptr;
  if (sAIArt->NewArt(kPathArt, kPlaceBelow, relative, &path) != 0 || path == nullptr) return nullptr;
  uint8_t closed = 0;
  PathStyle style{};
  // Any failure after NewArt disposes of the new path, so the document keeps no half-built copy.
  if ((count > 0 && sAIPath->SetPathSegments(path, 0, count, segments.data()) != 0) ||
      sAIPath->GetPathClosed(sourcePath, &closed) != 0 || sAIPath->SetPathClosed(path, closed) != 0) {
    sAIArt->DisposeArt(path);
    return nullptr;
  }
  // A failed style copy is not fatal; the path keeps whatever style NewArt gave it.
  if (sAIPathStyle->GetPathStyle(sourcePath, &style) == 0) sAIPathStyle->SetPathStyle(path, &style);
  return path;
}

}  // namespace

ArtHandle NewFrameLike(ArtHandle source, ArtHandle relative) {
  int16_t kind = kPointTextType, orientation = kHorizontalText;
  if (sAITextFrame->GetType(source, &kind) != 0 || sAITextFrame->GetOrientation(source, &orientation) != 0)
    return nullptr;
  ArtHandle frame = nullptr;
  if (kind == kPointTextType) {
    RealPoint anchor{};
    if (sAITextFrame->GetPointTextAnchor(source, &anchor) != 0) return nullptr;
    if (sAITextFrame->NewPointText(kPlaceBelow, relative, orientation, anchor, &frame) != 0) return nullptr;
    return frame;
  }

  ArtHandle sourcePath = nullptr;
  if (sAITextFrame->GetPathObject(source, &sourcePath) != 0) return nullptr;
  ArtHandle path = CopyPath(sourcePath, relative);
  if (path == nullptr) return nullptr;
  // Path text is made with 0, 0 for those two arguments; the source's start and end are applied
  // afterwards, further down.
  const int32_t made = kind == kOnPathTextType
                           ? sAITextFrame->NewOnPathText(kPlaceBelow, relative, orientation, path, 0, 0, &frame)
                           : sAITextFrame->NewInPathText(kPlaceBelow, relative, orientation, path, &frame);
  if (made != 0 || frame == nullptr) {
    // The path stays in the tree when the frame did not take it over.
    sAIArt->DisposeArt(path);
    return nullptr;
  }
  PathStyle style{};
  ArtHandle framePath = nullptr;
  // The style goes onto the path object that the new frame reports, not onto the copy handed to
  // it.
  if (sAIPathStyle->GetPathStyle(sourcePath, &style) == 0 && sAITextFrame->GetPathObject(frame, &framePath) == 0)
    sAIPathStyle->SetPathStyle(framePath, &style);
  if (kind == kOnPathTextType) {
    Real start = 0, end = 0;
    if (sAITextFrame->GetOnPathTextRange(source, &start, &end) == 0) sAITextFrame->SetOnPathTextRange(frame, start, end);
  }
  return frame;
}

void DisposeFrameAndFollowers(EngineGlobals& g, ArtHandle art, bool threaded) {
  if (threaded) {
    // Entry 0 is skipped. Every later entry is cleared, and it is disposed of unless it is art
    // itself, which is disposed of only once, at the end.
    for (int i = 1; i < kFrameTableSize; ++i) {
      if (g.ThreadFrameTable[i] != nullptr && g.ThreadFrameTable[i] != art) sAIArt->DisposeArt(g.ThreadFrameTable[i]);
      g.ThreadFrameTable[i] = nullptr;
    }
    // Entry 0 is cleared only when it holds art; any other frame there stays listed.
    if (g.ThreadFrameTable[0] == art) g.ThreadFrameTable[0] = nullptr;
  }
  if (art != nullptr) sAIArt->DisposeArt(art);
}
