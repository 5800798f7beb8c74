// FOLIX2's side of a composition: the targets of the open document, the undoing of earlier
// compositions and one compose request per target, each with the next record.
#pragma once

#include <cstdint>

#include "datamerge/common/ArtWalk.h"
#include "sdk/Messages.h"
#include "sdk/suites/DocTypes.h"

inline constexpr char kComposedGroupTag[] = "folix2_group";
inline constexpr char kSourceFrameTag[] = "folix2_frame";
inline constexpr double kDropTolerance = 2.0;

HostErr OnDoAction(MessageData* message);

// Composes records first, first + 1, ... into the targets; last 0 means no limit. With a
// rectangle the one matching top-level object is the target. filled, when given, grows by
// one per target that used up a record.
void ComposeTargets(int32_t first, int32_t last, const RealRect* rectangle, int32_t* filled);

// Puts the source frame back in place of each composed group inside art; returns what now
// stands where art stood (a copy of its source frame when art itself was a composed group).
ArtHandle ResetComposedGroup(ArtHandle art);
bool FindTargetByBounds(ArtHandle layerGroup, const RealRect& rectangle, ArtHandle* found);
void CountComposeTargets(ArtHandle art, int32_t& count, int depth);

// What the compose command and the drop targets read of art.
bool HasStringTag(ArtHandle art, const char* name);  // there and not empty
bool HasScript(ArtHandle art);

// Refreshes place_linkimage from FOLIX2Script.ini in the Prefs folder.
void ReadLinkImageSetting();
