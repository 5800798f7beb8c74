// New text frames made after the pattern of existing ones, for the merged frame and the frames
// of a rebuilt thread; and a frame given up with the frames its story flows into.
#pragma once

#include "sdk/suites/DocTypes.h"

struct EngineGlobals;

// A new, empty frame of the source's kind and orientation with its geometry (the anchor of
// point text; a copy of the path, with its style and closed flag, for area and path text, and
// the on-path start and end of path text), placed directly below relative. Null when the host
// refuses it; nothing made on the way is left in the document then.
ArtHandle NewFrameLike(ArtHandle source, ArtHandle relative);

// Disposes of art and, when it is threaded, of the followers that ThreadFrameTable lists, so
// that none of the story flows on into them; their entries are cleared.
void DisposeFrameAndFollowers(EngineGlobals& g, ArtHandle art, bool threaded);
