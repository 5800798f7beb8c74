// The art tree of a document: kinds, parents and siblings, creation and order.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kArtSuiteName[] = "AI Art Suite";
inline constexpr int32_t kArtSuiteVersions[] = {16, 20};

typedef struct ArtSuite {
  // ArtType of the art.
  int32_t (*GetArtType)(ArtHandle art, int16_t* type);
  // Frontmost child of a group or compound path; null when there is none.
  int32_t (*GetArtFirstChild)(ArtHandle art, ArtHandle* child);
  // Next art toward the back; null after the backmost.
  int32_t (*GetArtSibling)(ArtHandle art, ArtHandle* sibling);
  // Next art toward the front; null before the frontmost.
  int32_t (*GetArtPriorSibling)(ArtHandle art, ArtHandle* sibling);
  // Enclosing group (a layer's group has none: null).
  int32_t (*GetArtParent)(ArtHandle art, ArtHandle* parent);
  // Geometric bounds (y up); zeros for an empty group.
  int32_t (*GetArtBounds)(ArtHandle art, RealRect* bounds);
  int32_t (*GetLayerOfArt)(ArtHandle art, LayerHandle* layer);
  // New art of a kind (ArtType) placed by a PaintOrder relative to an art.
  int32_t (*NewArt)(int16_t type, int16_t order, ArtHandle relative, ArtHandle* newArt);
  // Removes the art and everything inside it; its handles become stale.
  int32_t (*DisposeArt)(ArtHandle art);
  // Deep copy with tags, placed like NewArt.
  int32_t (*DuplicateArt)(ArtHandle art, int16_t order, ArtHandle relative, ArtHandle* newArt);
  int32_t (*ReorderArt)(ArtHandle art, int16_t order, ArtHandle relative);
  // attr receives the ArtUserAttr bits of the art selected by mask.
  int32_t (*GetArtUserAttr)(ArtHandle art, int32_t mask, int32_t* attr);
  int32_t (*SetArtUserAttr)(ArtHandle art, int32_t mask, int32_t attr);
  // 1 when the handle names live art of an open document.
  int32_t (*ValidArt)(ArtHandle art, uint8_t* valid);
} ArtSuite;
