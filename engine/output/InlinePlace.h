// Placement of inline objects into the result group after the layout: measured art fitted into
// its box, outside objects made at the box's size, stored art rebuilt, charts drawn, a red frame
// where an image or stored piece could not be made; and the reload record of each placement.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"
#include "engine/requests/EngineGlobals.h"
#include "sdk/Types.h"

// Places one object element into group. The element keeps no art afterwards: what is placed
// belongs to the group.
void PlaceInlineObject(ArtHandle group, int16_t element);

// The ReloadTable entry that the frame's n-th placed object pairs with (n = the placed count):
// only entries recorded while this frame was merged count, so that an object the merge did not
// record (or one it recorded but nobody placed) can't shift another frame's entries. Null when
// there is none or it already holds art.
ComposeSlot* ReloadEntryOfPlacedObject();
