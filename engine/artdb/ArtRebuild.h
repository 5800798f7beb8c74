// Rebuilding a stored record as host art: the element list is walked from its last element to
// its first; markers open and close groups, compound paths, pattern sources and plug-in art, and
// carry tag, placed-file and custom-colour lines; paths, texts, rasters and meshes become art.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

// Rebuilds record n of the database under parent (null: the current layer, which must be
// visible and unlocked) at the placement set by OrbaPlaceArt. The status of the last element
// handled, 0 when it succeeded.
int32_t OrbaLoadArt(ArtHandle parent, const char* database, int32_t n);

// Copies element n of the unpacked record held at record into the global block held at
// *element (grown to the element's size); 0, or -1 when there is no such element or it does not
// lie within the record (the block is then left as it was).
int32_t GetORBAObj(const void* record, int32_t n, void** element);

// The x and y offsets of an alignment code 0 .. 8 for stored bounds left, top, right, bottom;
// 0, 0 for any other code.
void ArtAlignmentOffsets(int16_t alignment, const double bounds[4], double* x, double* y);
