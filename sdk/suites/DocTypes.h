// Handles and plain records shared by the document, art, geometry and text suites.
#pragma once

#include <cstdint>

// Art, layer and document handles are opaque 64-bit values. They are never
// dereferenced; the host looks them up and answers 'PARM' for a stale one.
typedef struct ArtOpaque* ArtHandle;
typedef struct LayerOpaque* LayerHandle;
typedef struct DocumentOpaque* DocumentHandle;
typedef struct DocumentViewOpaque* DocumentViewHandle;
typedef struct FontOpaque* FontKey;
typedef struct CustomColorOpaque* CustomColorHandle;
typedef struct PatternOpaque* PatternHandle;
typedef struct GradientOpaque* GradientHandle;

typedef double Real;

typedef struct RealPoint {
  Real h;  // x
  Real v;  // y, growing upward
} RealPoint;

// left, top, right, bottom with y growing upward (top >= bottom for real bounds).
typedef struct RealRect {
  Real left, top, right, bottom;
} RealRect;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
typedef struct RealMatrix {
  Real a, b, c, d, tx, ty;
} RealMatrix;

// Art kinds.
enum ArtType : int16_t {
  kUnknownArt = 0,
  kGroupArt = 1,
  kPathArt = 2,
  kCompoundPathArt = 3,
  kPlacedArt = 4,
  kRasterArt = 5,
  kPluginArt = 6,
  kMeshArt = 7,
  kTextFrameArt = 8,
};

// Where new, duplicated or reordered art goes, relative to a given art.
enum PaintOrder : int16_t {
  kPlaceAbove = 1,          // directly in front of the art
  kPlaceBelow = 2,          // directly behind the art
  kPlaceInsideOnTop = 3,    // first child of the group
  kPlaceInsideOnBottom = 4, // last child of the group
  kPlaceAboveAll = 5,       // frontmost of the current layer (relative art ignored)
  kPlaceBelowAll = 6,       // backmost of the current layer (relative art ignored)
};

// User attribute bits of an art.
enum ArtUserAttr : int32_t {
  kArtSelected = 0x1,
  kArtLocked = 0x2,
  kArtHidden = 0x4,
};

// A colour of a path style or a text feature.
enum ColorKind : int32_t {
  kNoColor = 0,
  kGrayColor = 1,     // gray: 0 white, 1 black
  kFourColor = 2,     // CMYK, each 0..1
  kThreeColor = 3,    // RGB, each 0..1
  kCustomColor = 4,   // spot colour with tint
  kPatternColor = 5,
  kGradientColor = 6,
};

typedef struct FxColor {
  int32_t kind;  // ColorKind
  Real gray;
  Real cyan, magenta, yellow, black;
  Real red, green, blue;
  CustomColorHandle custom;
  Real tint;
  PatternHandle pattern;
  GradientHandle gradient;
  RealPoint gradientOrigin;
  Real gradientAngle, gradientLength;
  RealMatrix matrix;  // pattern or gradient matrix: what is drawn
  // A radial gradient's highlight: its angle in degrees and its distance from the origin as a
  // fraction of the length.
  Real highlightAngle, highlightLength;
  // How a pattern's tile was shifted, scaled, rotated, reflected and sheared, as the user gave it.
  Real shiftDistance, shiftAngle;
  RealPoint scale;
  Real rotation;
  uint8_t reflect;
  Real reflectAngle, shearAngle, shearAxis;
} FxColor;
