/*
 * Placed suite: ExecutePlaceRequest reads a file from the sandbox, recognises PNG from its header
 * or SVG by parsing, and places the result above all art in the current document. A link request
 * makes linked placed art; an embedded SVG becomes a group of paths; an embedded PNG becomes
 * raster art holding the file's bytes. The remaining calls read and edit the matrix and options of
 * placed or raster art.
 */
#include "sdk/suites/PlacedSuite.h"

#include "host/core/Failures.h"
#include "host/core/FilePaths.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/doc/Lookup.h"
#include "host/io/PngHeader.h"
#include "host/io/SandboxFile.h"
#include "host/io/SvgImport.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIPlacedSuite, op)) return e_

// Any "<svg" substring counts, as long as the bytes do not carry a PNG header.
bool LooksLikeSvg(const std::string& bytes) {
  return bytes.find("<svg") != std::string::npos && !host::io::LooksLikePng(bytes);
}

Art* NewPath(Document& doc, const host::io::SvgSubpath& sub, const PathStyle& style) {
  Art* p = doc.create(kPathArt);
  p->segments = sub.segments;
  p->closed = sub.closed;
  p->style = style;
  return p;
}

// The embedded picture as a group of filled paths, in the order the file paints them.
Art* PictureGroup(Document& doc, const host::io::SvgPicture& pic) {
  Art* group = doc.create(kGroupArt);
  for (const auto& shape : pic.shapes) {
    Art* art;
    // One subpath gives a plain path; several give a compound path whose child paths each carry
    // the shape's style.
    if (shape.subpaths.size() == 1) {
      art = NewPath(doc, shape.subpaths[0], shape.style);
    } else {
      art = doc.create(kCompoundPathArt);
      art->style = shape.style;
      for (const auto& sub : shape.subpaths) doc.place(NewPath(doc, sub, shape.style), kPlaceInsideOnBottom, art);
    }
    // Each shape goes on top inside the group, so later shapes end above earlier ones, keeping the
    // paint order.
    doc.place(art, kPlaceInsideOnTop, group);
  }
  return group;
}

HostErr ExecutePlaceRequest(PlaceRequest* request) {
  ENTER("ExecutePlaceRequest");
  // Only kPlaceNewArt is served; newArt is cleared first so every later failure leaves it null.
  if (!request || request->placeMode != kPlaceNewArt) return kBadParameterErr;
  request->newArt = nullptr;
  const std::u16string* path = host::FindFilePath(request->path);
  Document* doc = documents().current();
  // The current document must have a current layer.
  if (!path || !doc || !doc->currentLayer) return kBadParameterErr;
  std::string file = host::Utf16ToPlatform(*path);
  std::optional<std::string> bytes = host::io::ReadSandboxFile(file);
  if (!bytes) return kMissingErr;

  Art* art = nullptr;
  RealRect natural{0, 0, 0, 0};
  std::optional<host::io::SvgPicture> picture;
  // PNG is tried first; SVG is parsed only when the sniff passes, and an SVG that fails to parse
  // is refused like an unknown format. The natural size comes from the PNG header or the SVG's
  // width and height.
  if (auto png = host::io::ReadPngHeader(*bytes)) {
    natural = {0, png->heightPoints(), png->widthPoints(), 0};
  } else if (LooksLikeSvg(*bytes) && (picture = host::io::ReadSvg(*bytes))) {
    natural = {0, picture->height, picture->width, 0};
  } else {
    return kBadParameterErr;
  }
  // A link request wins even for SVG, giving placed art with no picture content.
  if (request->link) {
    art = doc->create(kPlacedArt);
    art->placed.edit().linked = true;
  } else if (picture) {
    art = PictureGroup(*doc, *picture);
  } else {
    art = doc->create(kRasterArt);
    art->placed.edit().linked = false;
    art->placed.edit().image = std::move(*bytes);
  }
  // Groups hold no placed data, so only placed and raster art record the natural size and file
  // name.
  if (art->type != kGroupArt) {
    art->placed.edit().natural = natural;
    art->placed.edit().file = file;
  }
  doc->place(art, kPlaceAboveAll, nullptr);
  // A second entry check runs after placement; if it fails its error is returned and newArt stays
  // null.
  ENTER(host::kPlaceLeavesArtOperation);
  request->newArt = artHandle(art);
  return kNoErr;
}

Art* FindPlaced(ArtHandle h) {
  Art* a = findArt(h);
  return a && (a->type == kPlacedArt || a->type == kRasterArt) ? a : nullptr;
}

HostErr GetPlacedMatrix(ArtHandle h, RealMatrix* matrix) {
  ENTER("GetPlacedMatrix");
  Art* a = FindPlaced(h);
  if (!a || !matrix) return kBadParameterErr;
  *matrix = a->placed->matrix;
  return kNoErr;
}

HostErr SetPlacedMatrix(ArtHandle h, const RealMatrix* matrix) {
  ENTER("SetPlacedMatrix");
  Art* a = FindPlaced(h);
  if (!a || !matrix) return kBadParameterErr;
  a->placed.edit().matrix = *matrix;
  return kNoErr;
}

HostErr GetPlaceOptions(ArtHandle h, PlaceOptions* options) {
  ENTER("GetPlaceOptions");
  Art* a = FindPlaced(h);
  if (!a || !options) return kBadParameterErr;
  *options = {a->placed->method, a->placed->alignment, static_cast<uint8_t>(a->placed->clip ? 1 : 0)};
  return kNoErr;
}

HostErr SetPlaceOptions(ArtHandle h, const PlaceOptions* options) {
  ENTER("SetPlaceOptions");
  Art* a = FindPlaced(h);
  // method must lie in kPlaceAsIs..kPlaceReconform and alignment in 0..8; clip is stored as a
  // bool.
  if (!a || !options || options->method < kPlaceAsIs || options->method > kPlaceReconform || options->alignment < 0 ||
      options->alignment > 8)
    return kBadParameterErr;
  a->placed.edit().method = options->method;
  a->placed.edit().alignment = options->alignment;
  a->placed.edit().clip = options->clip != 0;
  return kNoErr;
}

const PlacedSuite kTable = {ExecutePlaceRequest, GetPlacedMatrix, SetPlacedMatrix,
                            GetPlaceOptions, SetPlaceOptions};
const bool registered = host::RegisterSuite(kAIPlacedSuite, &kTable);

}  // namespace
