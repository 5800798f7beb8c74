// Small services over the host's art tree: string tags, bounds, layer state.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

// Bounds that any real bounds replace (left larger than right, bottom larger than top).
inline constexpr RealRect kEmptyBounds = {1.7976931348623158e307, -1.7976931348623158e307,
                                          -1.7976931348623158e307, 1.7976931348623158e307};

// Replaces the destination's string tags by exactly the source's; tags of other types stay.
// Returns the source's tag count.
int32_t CopyStringTags(ArtHandle destination, ArtHandle source);

// The union of the bounds of the art's tree (guides left out); empty bounds when nothing
// counts. 0, or the code of a failed host query (the walk goes on past it).
HostErr GetArtTreeBounds(ArtHandle art, RealRect* bounds);

// Non-zero unless the layer is both visible and editable.
int32_t IsLayerHiddenOrLocked(LayerHandle layer);
