/*
 * Places the image that a marker's placed-file lines name, and fits it to them.
 * ReadPlacedFileLines collects the name, matrix and options. PlacePlacedFile resolves the name to
 * a path and places it through the host as linked new art, retrying once. FitPlacedArt then sets
 * the matrix and options and centres the art on the target, after which the art is reordered.
 * FirstArtOfCurrentLayer lets leftover art from a failed place be found and disposed.
 */
#include "engine/artdb/PlacedFile.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/artdb/ImageLink.h"
#include "engine/artdb/ItemReference.h"
#include "engine/artdb/MarkerLines.h"
#include "engine/requests/EngineFiles.h"
#include "frame/Suites.h"

namespace {

// The identity matrix and zero options stand for any line that is absent.
struct PlacedFileLines {
  std::string file;
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  int32_t options[3] = {0, 0, 0};
};

// Value field 1 keeps 255 bytes, fields 2 to 6 keep 31.
std::string Value(const std::vector<std::string>& fields, std::size_t i) {
  if (i >= fields.size()) return "";
  return fields[i].substr(0, i == 1 ? 255 : 31);
}

PlacedFileLines ReadPlacedFileLines(const char* text) {
  PlacedFileLines lines;
  for (const auto& fields : ReadMarkerLines(text, kPlacedFileLines)) {
    // A line with an empty key or an empty first value is skipped, so "PlacedMatrix=" leaves the
    // identity; a later line with the same key overrides an earlier one.
    if (fields[0].empty() || Value(fields, 1).empty()) continue;
    if (fields[0] == "PlacedFile") {
      lines.file = Value(fields, 1);
    } else if (fields[0] == "PlacedMatrix") {
      // Missing or non-numeric fields read as 0, so "PlacedMatrix=2" gives 2, 0, 0, 0, 0, 0.
      for (std::size_t i = 0; i < 6; ++i) lines.matrix[i] = std::atof(Value(fields, i + 1).c_str());
    } else if (fields[0] == "PlaceOptions") {
      for (std::size_t i = 0; i < 3; ++i) lines.options[i] = static_cast<int32_t>(std::atol(Value(fields, i + 1).c_str()));
    }
  }
  return lines;
}

// first stays null when the current layer or its first art cannot be had.
ArtHandle FirstArtOfCurrentLayer() {
  LayerHandle layer = nullptr;
  ArtHandle group = nullptr, first = nullptr;
  if (sAILayer->GetCurrentLayer(&layer) == kNoErr && sAILayer->GetFirstArtOfLayer(layer, &group) == kNoErr) {
    sAIArt->GetArtFirstChild(group, &first);
  }
  return first;
}

bool Readable(const char* path) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

void Move(ArtHandle art, double x, double y) {
  const RealMatrix m = {1, 0, 0, 1, x, y};
  sAITransformArt->TransformArt(art, &m, 1.0, 0x6F);
}

// Gives the new art its matrix and options and puts its centre on the target.
int32_t FitPlacedArt(ArtHandle art, const PlacedFileLines& lines, float x, float y) {
  // Only a to d go into the art's matrix; the stored translation is added to the target point
  // instead.
  const double targetX = lines.matrix[4] + x, targetY = lines.matrix[5] + y;
  const RealMatrix matrix = {lines.matrix[0], lines.matrix[1], lines.matrix[2], lines.matrix[3], 0, 0};
  int16_t type = kUnknownArt;
  sAIArt->GetArtType(art, &type);
  int32_t status = type == kRasterArt ? sAIRaster->SetRasterMatrix(art, &matrix) : sAIPlaced->SetPlacedMatrix(art, &matrix);
  const PlaceOptions options = {lines.options[0], lines.options[1], static_cast<uint8_t>(lines.options[2] != 0)};
  status = sAIPlaced->SetPlaceOptions(art, &options);
  RealRect bounds{};
  sAIArt->GetArtBounds(art, &bounds);
  // The bounds' centre goes to the origin, then to the target: bounds 10..30 by 20..50 have centre
  // (20, 35) and are moved by (-20, -35).
  Move(art, -(bounds.left + bounds.right) / 2, -(bounds.top + bounds.bottom) / 2);
  Move(art, targetX, targetY);
  return status;
}

}  // namespace

int32_t PlacePlacedFile(const char* database, int32_t n, const char* text, int16_t paintOrder, ArtHandle prep,
                        float x, float y) {
  char folder[256];
  if (GetArtDatabaseFolder(folder) != kNoErr) return -1;
  const PlacedFileLines lines = ReadPlacedFileLines(text);
  if (lines.file.empty()) return 0;

  PlaceRequest request;
  InitPlaceRequest(&request);
  unsigned char name[256];
  // Value keeps at most 255 bytes, so the length fits the single length byte and name.
  name[0] = static_cast<unsigned char>(lines.file.size());
  std::memcpy(name + 1, lines.file.data(), lines.file.size());
  char path[kImagePathSize];
  if (ResolveImageLink(database, n, name, path) != 0) return -1;
  if (!Readable(path)) return 0;

  FilePathRef file = nullptr;
  if (sAIFilePath->New(&file) != kNoErr) return -1;
  int32_t status = sAIFilePath->SetFromPlatform(file, path);
  if (status == kNoErr) {
    request.placeMode = kPlaceNewArt;
    request.parameter = 3;
    request.link = 1;
    request.path = file;
    // A failed place may leave its art behind: that goes, before the one retry and after it.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Art that appears at the top of the current layer across a failed place is taken to be that
      // place's leftover.
      const ArtHandle before = FirstArtOfCurrentLayer();
      request.newArt = nullptr;
      status = sAIPlaced->ExecutePlaceRequest(&request);
      if (status == kNoErr) break;
      const ArtHandle after = FirstArtOfCurrentLayer();
      if (after != before && after != nullptr) sAIArt->DisposeArt(after);
    }
  }
  if (status == kNoErr && request.newArt != nullptr) {
    status = FitPlacedArt(request.newArt, lines, x, y);
    // The status of a failed reorder replaces the status of the fit.
    const int32_t moved = sAIArt->ReorderArt(request.newArt, paintOrder, prep);
    if (moved != kNoErr) status = moved;
  }
  // Every path reaches this once New has succeeded, so the path object is disposed exactly once.
  sAIFilePath->Dispose(file);
  return status;
}
