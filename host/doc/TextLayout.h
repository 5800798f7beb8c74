// Deterministic layout of text frames: lines and glyph runs, computed on demand
// from the story, the features and the frame's geometry, so never stale.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/doc/Document.h"

namespace host::doc {

struct GlyphRunLayout {
  int32_t start = 0, end = 0;     // story units
  std::vector<RealPoint> origins; // one per code point, document coordinates
  std::vector<Real> advances;     // along the line, points
  FeatureSet features;            // effective features of the run's characters
};

struct LineLayout {
  int32_t start = 0, end = 0;
  std::vector<GlyphRunLayout> runs;
};

struct FrameLayout {
  int32_t start = 0, end = 0;  // story units shown by the frame
  std::vector<LineLayout> lines;
};

FrameLayout layoutFrame(const Art& frame);

// The glyphs of point text where layoutFrame sets them, without making its lines and runs: each
// glyph's origin (document coordinates), advance and size, in story order.
void forEachPointGlyph(const Art& frame, const std::function<void(RealPoint origin, Real advance, Real size)>& visit);

// The advance of one code point with its features, in points.
Real glyphAdvancePoints(const HostConfig& config, const FeatureSet& f, uint32_t codePoint);

}  // namespace host::doc
