// Placed files: a place request reads an image file and makes art for it.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

inline constexpr char kPlacedSuiteName[] = "AI Placed Suite";
inline constexpr int32_t kPlacedSuiteVersions[] = {9};

// Place modes of a request.
enum PlaceRequestMode : int32_t {
  kPlaceQueryOnly = 0,
  kPlaceReplace = 1,     // replace oldArt by the file
  kPlaceNewArt = 5,      // new art on top of the current layer
};

// The host's placed-file request record.
typedef struct PlaceRequest {
  int32_t placeMode;  // PlaceRequestMode
  ArtHandle oldArt;   // the art to replace, or null
  ArtHandle newArt;   // out: the art made
  FilePathRef path;   // the file
  int32_t parameter;  // file-format parameter (3: the file's own format)
  uint8_t link;       // 1 linked, 0 embedded
  int32_t reserved1, reserved2, reserved3;
} PlaceRequest;

enum PlaceMethod : int32_t { kPlaceAsIs = 0, kPlaceFill = 1, kPlaceFit = 2, kPlaceConform = 3, kPlaceReconform = 4 };

typedef struct PlaceOptions {
  int32_t method;     // PlaceMethod
  int32_t alignment;  // 0 .. 8, 4 centred
  uint8_t clip;
} PlaceOptions;

typedef struct PlacedSuite {
  // Mode kPlaceNewArt: reads the file through the sandbox ('MISS' when it cannot be read,
  // 'PARM' when it is neither PNG nor SVG) and puts new art on top of the current layer with
  // its bottom-left at (0, 0): placed art when linked; when embedded, raster art for a PNG and
  // a group of filled paths for an SVG. Sizes in points: a PNG's pixels at its pHYs density
  // (72 dpi without one), an SVG's width and height.
  int32_t (*ExecutePlaceRequest)(PlaceRequest* request);
  int32_t (*GetPlacedMatrix)(ArtHandle placed, RealMatrix* matrix);
  int32_t (*SetPlacedMatrix)(ArtHandle placed, const RealMatrix* matrix);
  int32_t (*GetPlaceOptions)(ArtHandle placed, PlaceOptions* options);
  int32_t (*SetPlaceOptions)(ArtHandle placed, const PlaceOptions* options);
} PlacedSuite;
