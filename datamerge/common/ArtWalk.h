// What the data-merge plug-ins read of the document's art: the kind and lock of an art, its
// children, the groups of the layers, and growing lists of art bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "datamerge/common/RecordDrag.h"
#include "sdk/suites/DocTypes.h"

struct ArtState {
  int16_t type = kUnknownArt;
  bool locked = true;  // also when the art cannot be read
};
ArtState ReadArtState(ArtHandle art);
ArtHandle FirstChild(ArtHandle art);
ArtHandle NextSibling(ArtHandle art);

// The layers' groups in the host's layer order: every layer's, or those of the visible,
// editable layers.
std::vector<ArtHandle> LayerGroups(bool editableOnly);
inline std::vector<ArtHandle> EditableLayerGroups() { return LayerGroups(true); }

// Appends the art's bounds, one entry more; the list stays as it was when that fails. The list
// is one that only FreeArtBounds and this have made.
void AppendArtBounds(ArtHandle art, DropTarget*& list, int32_t& count);
void FreeArtBounds(DropTarget*& list, int32_t& count);
