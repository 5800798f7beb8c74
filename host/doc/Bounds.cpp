/*
 * Computes an art object's bounds by recursing into containers, the path objects of text, and
 * shown plugin art, adding every point or rectangle to one BoundsAccumulator. Point text is
 * measured glyph by glyph in text space. Placed, raster and unshown plugin art use their natural
 * rectangle under their matrix.
 */
#include "host/doc/Bounds.h"


#include "host/doc/Geometry.h"
#include "host/doc/TextLayout.h"

namespace host::doc {

namespace {

void accumulate(const Art& a, BoundsAccumulator& acc);

void pointTextBounds(const Art& a, BoundsAccumulator& acc) {
  bool vertical = a.text.orientation == kVerticalText;
  BoundsAccumulator glyphs;
  RealMatrix inv = a.text.matrix;
  bool invertible = invert(inv);
  if (invertible) {
    forEachPointGlyph(a, [&](RealPoint origin, Real adv, Real size) {
      // The box is built in text space and carried out by the frame matrix.
      RealPoint o = apply(inv, origin);
      // A horizontal box runs from 0.8 size above the baseline to 0.2 size below it, so origin
      // (0,0), size 10 and advance 6 give (0,8)-(6,-2). A vertical box is size wide, centered, and
      // runs downward by the advance.
      RealRect box = vertical ? RealRect{o.h - size / 2, o.v, o.h + size / 2, o.v - adv}
                              : RealRect{o.h, o.v + 0.8 * size, o.h + adv, o.v - 0.2 * size};
      addTransformedRect(box, a.text.matrix, glyphs);
    });
  }
  // With no glyphs, or a matrix that cannot be inverted, only the anchor point (tx, ty) is added.
  if (glyphs.any) acc.add(glyphs.r);
  else acc.add(RealPoint{a.text.matrix.tx, a.text.matrix.ty});
}

void accumulate(const Art& a, BoundsAccumulator& acc) {
  switch (a.type) {
    case kGroupArt:
    case kCompoundPathArt:
      for (const Art* c : a.children) accumulate(*c, acc);
      break;
    case kPathArt:
      addPathBounds(a.segments, a.closed, acc);
      break;
    case kTextFrameArt:
      if (a.text.kind == 0) pointTextBounds(a, acc);
      else if (a.text.pathObject) accumulate(*a.text.pathObject, acc);
      break;
    case kPluginArt:
      if (const Art* shown = shownPluginArt(a)) accumulate(*shown, acc);
      else addTransformedRect(a.placed->natural, a.placed->matrix, acc);
      break;
    case kMeshArt:
      // A mesh with no nodes falls back to its placed rectangle; otherwise only the node points
      // count, not their controls.
      if (a.mesh->nodes.empty()) addTransformedRect(a.placed->natural, a.placed->matrix, acc);
      for (const MeshNode& n : a.mesh->nodes) acc.add(n.point);
      break;
    case kPlacedArt:
    case kRasterArt:
      addTransformedRect(a.placed->natural, a.placed->matrix, acc);
      break;
    default:
      break;
  }
}

}  // namespace

RealRect artBounds(const Art& art) {
  BoundsAccumulator acc;
  accumulate(art, acc);
  return acc.result();
}

}  // namespace host::doc
