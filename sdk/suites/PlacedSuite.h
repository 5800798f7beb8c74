// Placing files as art: one request record asks the host to place (or replace art with) a file.
#pragma once

#include <cstdint>

#include "sdk/Types.h"
#include "sdk/suites/DocTypes.h"

inline constexpr char kPlacedSuiteName[] = "AI Placed Suite";
inline constexpr int32_t kPlacedSuiteVersions[] = {9};

// Place modes of a request.
enum PlaceMode : int16_t {
  kPlaceNew = 5,  // place the file as new art on top of the current layer
};

// A place request. Every field starts 0 or null; the host fills newArt.
typedef struct PlaceRequest {
  int16_t mode;          // PlaceMode
  ArtHandle oldArt;      // art to replace, null for none
  ArtHandle newArt;      // out: the art made
  FilePathRef path;      // the file
  int32_t parameter;     // 3 for a plain place
  int16_t link;          // non-zero: linked; 0: embedded
  int32_t reserved[3];
} PlaceRequest;

typedef struct PlacedSuite {
  // Carries out the request; newArt receives the art made. An error may leave partial art.
  int32_t (*Execute)(PlaceRequest* request);
} PlacedSuite;
