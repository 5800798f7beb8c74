// The text frames of a compose run: collecting them into the FrameTable and turning a frame
// about its centre.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/Errors.h"
#include "sdk/Types.h"

// The low 32 bits of an art handle, as a request's fxtg names a target.
int32_t LowHandleBits(ArtHandle art);

// Appends the unlocked, visible text frames under an art (the art itself, or the children of a
// group or compound path at any depth) to the FrameTable: every such frame while fxtg is 0 or
// inside the target group, else only the frame that fxtg names. At most kFrameTableSize slots.
// 0, or the code of the host query that failed (which stops the walk).
HostErr CollectTextFrames(ArtHandle art, int16_t firstRule, int16_t ruleCount, int16_t firstPair,
                          int16_t pairCount, int16_t rotation);

// How a request's target is found: the one art that its low bits name, no art at all, or more
// than one (the layers are then walked as before).
enum class TargetLookup { kFound, kNone, kWalk };

// Looks the target up in an index of the current document's art by low 32 bits, built by one
// walk and kept while its entries stay valid; only art of the given layers counts. A target
// that the index does not know (made since) has the index built afresh.
TargetLookup FindTarget(int32_t target, const std::vector<LayerHandle>& layers, ArtHandle* art);
// Forgets the index (at shutdown).
void ForgetTargetIndex();

// Translates the centre to the origin, rotates by angle degrees and translates back (line
// scale 1, all transform options).
void RotateArtAboutCenter(ArtHandle art, int16_t angle);
// The same about a given point.
void RotateArtAbout(ArtHandle art, RealPoint centre, int16_t angle);
