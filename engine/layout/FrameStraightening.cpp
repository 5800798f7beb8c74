#include "engine/layout/FrameStraightening.h"

#include "frame/Suites.h"

namespace {

// Objects, gradients, patterns, masks and children; line widths are not scaled.
constexpr int32_t kStraightenFlags = kTransformObjects | kTransformFillGradients | kTransformFillPatterns |
                                     kTransformStrokePatterns | kTransformLinkedMasks | kTransformChildren;

}  // namespace

FrameStraightening StraightenFrame(ArtHandle art) {
  FrameStraightening s{};
  TextFrameRef frame = nullptr;
  if (sAITextFrame->GetATETextFrame(art, &frame) != 0) return s;
  RealMatrix m{};
  const int32_t got = sATETextFrame->GetMatrix(frame, &m);
  sATETextFrame->Release(frame);
  if (got != 0) return s;
  // The text engine's y axis points down, the art's up.
  m.b = -m.b;
  m.c = -m.c;
  s.restore = m;
  s.straighten = m;
  if (sAIRealMath->RealMatrixInvert(&s.straighten) != 0) return s;
  s.done = sAITransformArt->TransformArt(art, &s.straighten, 1.0, kStraightenFlags) == 0;
  return s;
}

void RestoreFrame(ArtHandle art, const FrameStraightening& s) {
  if (s.done && art != nullptr) sAITransformArt->TransformArt(art, &s.restore, 1.0, kStraightenFlags);
}
