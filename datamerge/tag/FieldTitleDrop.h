// FOLIX2Tag's timer: the view geometry and the bounds of every unlocked text frame for the next
// drag, the dropped title written into the frame under the drop, and the title import.
#pragma once

#include <windows.h>

#include <string>

#include "sdk/Messages.h"
#include "sdk/suites/DocTypes.h"

HostErr FieldTitleAssign(MessageData* message);
void CollectFrameBounds(ArtHandle art);
// The frame's script for a title: "[title]", or "[@column]" for an empty one (the name FOLIX2
// gives such a column); empty when the title holds "]", which would end the reference early.
std::string TitleReference(const char* title, int32_t column);
void ApplyDropToLayer(RealPoint point, const std::string& script);
void ApplyDropToArt(ArtHandle art, RealPoint point, const std::string& script);

// The drawing window along the document window's fixed child path, else the smallest window
// under its one-third point.
HWND FindDocumentWindow();
int CountFollowingSiblings(HWND window);
