// How the markup names a stored item ("Parts:Logo", "D:\art\Parts:#0", "\sub\Parts:\"Logo\""),
// its bounds for measuring, and the start of its placement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/suites/DocTypes.h"
#include "sdk/suites/PlacedSuite.h"

inline constexpr std::size_t kDatabaseRefSize = 256;  // 255 bytes and a NUL
inline constexpr std::size_t kItemSize = 80;          // 79 bytes and a NUL

// Splits the source text of an inline object at its last colon into the database reference (cut
// to 255 bytes) and the item (cut to 79 bytes), both Shift-JIS: UTF-8 text (charset 1 or 2) is
// converted first. False when there is no colon or either part is empty.
bool SplitOrbaItemRef(const char* source, int charset, char* databaseRef, char* item);

// The item's bounds left, top, right, bottom from its record header; all 0.0 when the item is not
// found, its file cannot be read or the reference has a ".." component.
void OrbaGetBounds(const char* databaseRef, const char* item, double bounds[4]);

// Finds the item, stores the alignment and the target point for the rebuild and rebuilds the
// record under parent; its result, or -1 when the item is not found.
int32_t OrbaPlaceArt(ArtHandle parent, const char* databaseRef, const char* item, int16_t alignment, double x,
                     double y);

// Clears every field of a place request.
void InitPlaceRequest(PlaceRequest* request);

// The rebuild that OrbaPlaceArt calls, through one table so that placement can be driven and
// watched on its own; ResetArtDbSeam() puts the default back.
struct ArtDbSeam {
  int32_t (*LoadArt)(ArtHandle parent, const char* database, int32_t record);
};
ArtDbSeam& ArtDbCalls();
void ResetArtDbSeam();
