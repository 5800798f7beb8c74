// Placing the image that a marker's placed-file lines describe: "PlacedFile" (the image's name in
// the record's link folder), "PlacedMatrix" (a, b, c, d, tx, ty) and "PlaceOptions" (method,
// alignment, clip flag).
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

// Places the image linked, with its matrix and options, centred on (tx + x, ty + y), then moves
// it by paintOrder and prep. 0 without a "PlacedFile" line or when the image cannot be opened;
// -1 for a missing database folder or an image that cannot be resolved (an unsafe name among
// them, before anything is moved); else the last host status.
int32_t PlacePlacedFile(const char* database, int32_t n, const char* text, int16_t paintOrder, ArtHandle prep,
                        float x, float y);
