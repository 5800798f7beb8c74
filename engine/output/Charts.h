// The chart objects of the markup, drawn into the result group from the element's box and
// values: a radar triangle (or a template path moved into place), a histogram of bars and a
// checklist of dots.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"
#include "sdk/suites/DocTypes.h"

// Histogram counts beyond this are cut: a bar count far past the twenty of the box is a typing
// error, and millions of paths would stall the host.
inline constexpr int32_t kHistogramBarLimit = 1000;

void DrawRadarChart(ArtHandle group, LayoutElement& element);
void DrawHistogram(ArtHandle group, LayoutElement& element);
void DrawChecklist(ArtHandle group, LayoutElement& element);
