/*
 * Sizes inline object elements during layout. Each measuring starts from the asked size, then
 * chooses by the object's source: it places an image file, makes a code, asks an outside object or
 * the art database for bounds, or uses a default. The bounds it gets go through the size rules.
 * Art that is placed or made stays in the element for the later placement, and
 * DisposeUnplacedInlineArt removes what remains. Source text is converted to Shift-JIS under a
 * UTF-8 charset and held in 512-byte buffers.
 */
#include "engine/output/InlineMeasure.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/artdb/ItemReference.h"
#include "engine/artdb/RecordFile.h"
#include "engine/layout/BoxSizes.h"
#include "engine/output/CodeMakers.h"
#include "engine/output/OutsideObject.h"
#include "engine/output/Recolor.h"
#include "engine/requests/ArtServices.h"
#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"
#include "frame/DataFolder.h"
#include "frame/Suites.h"
#include "frame/text/CodePageText.h"
#include "sdk/suites/PlacedSuite.h"

namespace {

constexpr std::size_t kPathBufferSize = 512;  // 511 bytes and a NUL
constexpr int kFilePrefixLength = 7;
constexpr char kImageFolder[] = "\\QWG\\IMAGE\\";
// Only this many leading bytes of a file are read for the check.
constexpr int kSniffSize = 255;
constexpr int32_t kPlaceOwnFormat = 3;

int Charset() {
  const EngineGlobals* g = Engine();
  return g != nullptr ? g->charset : 0;
}

bool Vertical() {
  const EngineGlobals* g = Engine();
  return g != nullptr && g->writing_direction == 1;
}

// An asked size: a percentage of the limit when there is one, otherwise not asked.
double AskedSize(float asked, double limit) {
  // A negative asked size is resolved against the limit. Without a limit it becomes 0, which means
  // not asked.
  if (asked >= 0) return asked;
  return limit > 0 ? ResolvePercentSize(asked, limit) : 0;
}

// Bounds must be finite with left ≤ right and bottom ≤ top, or they are ignored.
bool Usable(const RealRect& b) {
  return std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.top) && std::isfinite(b.bottom) &&
         b.left <= b.right && b.bottom <= b.top;
}

const char* SourceOf(const LayoutElement& e) { return e.object.source != nullptr ? e.object.source : ""; }

// The source in Shift-JIS in a 512-byte buffer; false when it does not fit whole.
bool SourceText(const char* source, char* text) {
  text[0] = '\0';
  if (IsUtf8Charset(Charset())) {
    Utf8ToShiftJis(source, text, static_cast<int>(kPathBufferSize));
    // A conversion that yields nothing from a non-empty source counts as not fitting.
    return text[0] != '\0' || source[0] == '\0';
  }
  const std::size_t length = std::strlen(source);
  // A source of 512 bytes or more is refused rather than cut.
  if (length >= kPathBufferSize) return false;
  std::memcpy(text, source, length + 1);
  return true;
}

// False for a file that can't be read or whose first bytes hold "<HTML>" (an error page saved in
// place of an image).
bool LooksLikeImage(const char* path) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  char head[kSniffSize + 1] = {};
  const UINT got = _lread(file, head, kSniffSize);
  _lclose(file);
  // A failed read returns a count above 255, which empties the head, and an empty head passes the
  // check.
  head[got <= static_cast<UINT>(kSniffSize) ? got : 0] = '\0';
  return std::strstr(head, "<HTML>") == nullptr;
}

// The file path object is disposed on every path. The link flag follows the engine's flinkimage
// setting.
ArtHandle PlaceImageFile(const char* path) {
  FilePathRef file = nullptr;
  if (sAIFilePath->New(&file) != kNoErr || file == nullptr) return nullptr;
  ArtHandle art = nullptr;
  if (sAIFilePath->SetFromPlatform(file, path) == kNoErr) {
    PlaceRequest request;
    InitPlaceRequest(&request);
    request.placeMode = kPlaceNewArt;
    request.path = file;
    request.parameter = kPlaceOwnFormat;
    request.link = Engine()->flinkimage != 0 ? 1 : 0;
    if (sAIPlaced->ExecutePlaceRequest(&request) == kNoErr) art = request.newArt;
  }
  sAIFilePath->Dispose(file);
  return art;
}

struct Limits {
  double maxWidth, maxHeight, width, height;
};

void FitTree(LayoutElement& e, ArtHandle art, const Limits& l) {
  RealRect b = kEmptyBounds;
  GetArtTreeBounds(art, &b);
  // Unusable bounds leave W and H at the asked size.
  if (Usable(b)) ApplySizeRules(e, b, l.maxWidth, l.maxHeight, l.width, l.height);
}

void MeasureImage(LayoutElement& e, const Limits& l) {
  char path[kPathBufferSize] = {};
  if (!ImageFilePath(SourceOf(e), path) || !LooksLikeImage(path)) return;
  ArtHandle art = PlaceImageFile(path);
  if (art == nullptr) return;
  FitTree(e, art, l);
  // The art is kept even when its bounds were unusable.
  e.art = art;
  ApplyRecolorPairs(e);
}

void MeasureCode(LayoutElement& e, const Limits& l) {
  ArtHandle code = MakeCodeArt(e);
  if (code == nullptr) return;
  RealRect b{};
  // The code's own bounds are used here, not its tree bounds.
  if (sAIArt->GetArtBounds(code, &b) == kNoErr && Usable(b)) ApplySizeRules(e, b, l.maxWidth, l.maxHeight, l.width, l.height);
  e.art = code;
}

void MeasureOutside(LayoutElement& e, const Limits& l) {
  double w = l.width, h = l.height;
  // w and h start as the asked size and may be replaced by the maker; a width of 0 counts as
  // nothing measured.
  if (!MeasureOutsideObject(e, &w, &h) || w == 0) return;
  const RealRect b = {0, h, w, 0};
  if (Usable(b)) ApplySizeRules(e, b, l.maxWidth, l.maxHeight, l.width, l.height);
}

void MeasureStoredArt(LayoutElement& e, const Limits& l) {
  char database[kDatabaseRefSize], item[kItemSize];
  if (!SplitStoredArtSource(SourceOf(e), database, item)) return;
  double stored[4];
  OrbaGetBounds(database, item, stored);
  // The stored values are left, top, right and bottom; a zero width keeps the asked size.
  if (stored[2] - stored[0] == 0) return;
  const RealRect b = {stored[0], stored[1], stored[2], stored[3]};
  ApplySizeRules(e, b, l.maxWidth, l.maxHeight, l.width, l.height);
}

void DefaultSize(LayoutElement& e) {
  // Only a side that the asked size left at 0 gets the default 32.
  if (e.w == 0) e.w = static_cast<float>(kDefaultObjectSize);
  if (e.h == 0) e.h = static_cast<float>(kDefaultObjectSize);
}

}  // namespace

bool IsFileSource(const char* source) {
  return source != nullptr && CompareCharsN(source, "FILE://", kFilePrefixLength, 1, Charset()) == 0;
}

ObjectSource ObjectSourceOf(const ObjectTagBody& o) {
  const char* source = o.source != nullptr ? o.source : "";
  if (IsFileSource(source)) return ObjectSource::kPicture;
  if (o.barcode_type == kBarcodeQr) return ObjectSource::kCode;
  if (o.barcode_type >= 1 && o.barcode_type <= 29 && o.block == ObjectBlock::kBarcode && o.barcode.data != nullptr &&
      o.barcode.data[0] != '\0')
    return ObjectSource::kCode;
  if (source[0] != '\0' && (o.object_kind == 1 || o.object_kind == 2)) return ObjectSource::kOutsideObject;
  if (o.chart_kind != 0) return ObjectSource::kChart;
  return source[0] != '\0' ? ObjectSource::kStoredItem : ObjectSource::kNone;
}

bool ImageFilePath(const char* source, char* path) {
  char text[kPathBufferSize] = {};
  if (!SourceText(source, text) || std::strlen(text) <= static_cast<std::size_t>(kFilePrefixLength)) return false;
  const char* rest = text + kFilePrefixLength;
  if (text[8] == ':') {
    std::memcpy(path, rest, std::strlen(rest) + 1);
    return true;
  }
  // A relative name with a parent component is refused, so it cannot leave the image folder.
  if (HasParentComponent(rest)) return false;
  char folder[kDataFolderMax + 1] = {};
  GetIllustratorDataFolder(folder);
  const std::size_t a = std::strlen(folder), b = std::strlen(kImageFolder), c = std::strlen(rest);
  // A data folder of 100 bytes, the 11-byte image folder and a 401-byte name reach 512 and are
  // refused.
  if (a + b + c >= kPathBufferSize) return false;
  std::memcpy(path, folder, a);
  std::memcpy(path + a, kImageFolder, b);
  std::memcpy(path + a + b, rest, c + 1);
  return true;
}

bool SplitStoredArtSource(const char* source, char* databaseRef, char* item) {
  databaseRef[0] = item[0] = '\0';
  char text[kPathBufferSize];
  if (!SourceText(source, text)) return false;
  // The text is Shift-JIS now.
  return SplitOrbaItemRef(text, 0, databaseRef, item);
}

void ApplySizeRules(LayoutElement& e, const RealRect& bounds, double maxWidth, double maxHeight, double askedWidth,
                    double askedHeight) {
  double nw = 0, nh = 0;
  ScaledSize(bounds, e.object.rotate, e.object.scale, &nw, &nh);
  double w = nw, h = nh;
  // The limits clamp each side on its own and matter only when nothing is asked.
  if (maxWidth > 0 && maxWidth < w) w = maxWidth;
  if (maxHeight > 0 && maxHeight < h) h = maxHeight;
  if (askedWidth > 0 && askedHeight > 0) {
    w = askedWidth;
    h = askedHeight;
  } else if (askedWidth > 0) {
    if (nw == 0) return;
    w = askedWidth;
    h = askedWidth / nw * nh;
  } else if (askedHeight > 0) {
    if (nh == 0) return;
    w = askedHeight / nh * nw;
    h = askedHeight;
  } else {
    if (nw == 0 || nh == 0) return;
    const double r = std::fmin(w / nw, h / nh);
    w = nw * r;
    h = nh * r;
  }
  if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) {
    e.w = static_cast<float>(w);
    e.h = static_cast<float>(h);
  }
}

void MeasureInlineGraphic(int16_t element, double maxWidth, double maxHeight) {
  // Out-of-range indices and non-object elements are ignored.
  if (element < 0 || element >= LayoutElements.count) return;
  LayoutElement& e = Element(element);
  if (e.kind != kElementObject) return;
  const Limits l = {maxWidth, maxHeight, AskedSize(e.asked_width, maxWidth), AskedSize(e.asked_height, maxHeight)};
  // W and H are reset to the asked size before each measuring, so measuring again repeats the same
  // answer.
  e.w = static_cast<float>(l.width);
  e.h = static_cast<float>(l.height);
  // Art already made by an earlier measuring is only fitted again; nothing new is placed or made.
  if (e.art != nullptr) {
    FitTree(e, static_cast<ArtHandle>(e.art), l);
  } else {
    switch (ObjectSourceOf(e.object)) {
      case ObjectSource::kPicture: MeasureImage(e, l); break;
      case ObjectSource::kCode: MeasureCode(e, l); break;
      case ObjectSource::kOutsideObject: MeasureOutside(e, l); break;
      case ObjectSource::kStoredItem: MeasureStoredArt(e, l); break;
      case ObjectSource::kChart:
      case ObjectSource::kNone: DefaultSize(e); break;
    }
  }
  // The exchange comes last, after every path, so the size rules always work in layout
  // orientation.
  if (Vertical()) std::swap(e.w, e.h);
}

void DisposeUnplacedInlineArt() {
  for (int32_t i = 0; i < LayoutElements.count; ++i) {
    LayoutElement& e = Element(i);
    // The handle is cleared after disposal, so a second call does nothing for that element.
    if (e.kind != kElementObject || e.art == nullptr) continue;
    sAIArt->DisposeArt(static_cast<ArtHandle>(e.art));
    e.art = nullptr;
  }
}
