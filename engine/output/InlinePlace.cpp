/*
 * Places one laid-out object element into a result group, taking one route by what the element
 * holds: art measured during layout, an object made by an outside maker, a chart, stored art
 * fetched by database and item, or a red placeholder frame. Each route centres its art on the
 * element's box in document coordinates; the measured-art and stored-art routes first rotate the
 * art and scale it to the box, exchanging width and height in vertical writing. Measured and
 * stored art also fill the reload table entry of the current frame with the art and its rotation,
 * and measured images add a slice of recolour pairs to the shared pair store. PlaceInlineObject
 * raises the placed count before it dispatches, which is what lets ReloadEntryOfPlacedObject find
 * this object's entry, and it clears the element's art at the end.
 */
#include "engine/output/InlinePlace.h"

#include <cmath>
#include <new>

#include "engine/artdb/ItemReference.h"
#include "engine/layout/BoxSizes.h"
#include "engine/output/Charts.h"
#include "engine/output/CodeMakers.h"
#include "engine/output/DocumentPoint.h"
#include "engine/output/InlineMeasure.h"
#include "engine/output/OutputPaths.h"
#include "engine/output/OutsideObject.h"
#include "engine/output/Recolor.h"
#include "engine/output/RecolorPair.h"
#include "engine/requests/ArtServices.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/Suites.h"
#include "sdk/suites/TransformArtSuite.h"

namespace {

constexpr int32_t kAllTransforms = 127;
// Used only to turn degrees into radians for the host's rotation matrices.
constexpr double kPi = 3.141593;
constexpr int16_t kCentred = 4;
constexpr int32_t kObjectTagSize = 80;  // 79 bytes and a NUL
// Each named string tag that the group carries is copied onto a stored piece by
// CopyObjectTypeTags.
const char* const kObjectTypeTags[] = {"qudl_object_type", "vrn_object_type"};

// True in vertical writing, where the layout stores an object's W and H exchanged.
bool Vertical() { return Engine()->writing_direction == 1; }

void Transform(ArtHandle art, const RealMatrix& m) { sAITransformArt->TransformArt(art, &m, 1.0, kAllTransforms); }

void Translate(ArtHandle art, double dx, double dy) {
  RealMatrix m;
  sAIRealMath->RealMatrixSetTranslate(&m, dx, dy);
  Transform(art, m);
}

// A zero angle makes no host call. Otherwise degrees become radians, e.g. 90 gives 90 / 180 * kPi
// ≈ 1.5708.
void Rotate(ArtHandle art, int16_t degrees) {
  if (degrees == 0) return;
  RealMatrix m;
  sAIRealMath->RealMatrixSetRotate(&m, degrees / 180.0 * kPi);
  Transform(art, m);
}

// The box hangs down from e.y, so its centre is half the height below it: x 10, w 20, y 50, h 10
// gives (20, 45) before the conversion to document coordinates.
RealPoint BoxCentre(const LayoutElement& e) { return DocumentPointOf(e.x + e.w / 2.0, e.y - e.h / 2.0); }

// A box of bw x bh scaled to the element's W x H (exchanged back in vertical writing); a flat
// side keeps its size.
void ScaleToBox(ArtHandle art, const LayoutElement& e, double bw, double bh) {
  // Horizontal example: e.w 40 and bw 20 give sx 2. In vertical writing the same art takes e.h
  // across and e.w down.
  const double across = Vertical() ? e.h : e.w, down = Vertical() ? e.w : e.h;
  const double sx = bw != 0 ? across / bw : 1, sy = bh != 0 ? down / bh : 1;
  // A non-finite factor on either axis skips scaling altogether, not just that axis.
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  ScaleArtTree(art, sx, sy);
}

// The placed object's rotation and recolour slice for the pass that composes its frames.
void RecordReload(ArtHandle art, const LayoutElement& e, bool withPairs) {
  // Without a free entry for this object in the current frame nothing is recorded, not even the
  // pairs.
  ComposeSlot* slot = ReloadEntryOfPlacedObject();
  if (slot == nullptr) return;
  EngineGlobals& g = *Engine();
  // These are the same conditions ApplyRecolorPairs checks: only non-barcode image objects that
  // have pairs add to the store.
  if (withPairs && e.object.barcode_type == 0 && e.object.block == ObjectBlock::kImage &&
      e.object.image.pair_count > 0 && e.object.image.pairs != nullptr) {
    const int32_t k = e.object.image.pair_count;
    RecolorPairStoreData& store = g.RecolorPairStore;
    // The slot stores first_pair and pair_count as int16, so the store may not grow past
    // INT16_MAX. For example, count 32760 with k 10 skips the pairs and leaves the slot's pair
    // fields as they were.
    if (store.count >= 0 && store.count + k <= INT16_MAX) {
      // If the reallocation fails, the old store and its count stay valid and the slot gets no
      // pairs.
      void* grown = ReallocMemory(store.pairs, sizeof(RecolorPair) * static_cast<std::size_t>(store.count + k));
      if (grown != nullptr) {
        store.pairs = static_cast<RecolorPair*>(grown);
        for (int32_t i = 0; i < k; ++i) store.pairs[store.count + i] = e.object.image.pairs[i];
        // The old count is the index of the first appended pair, so the slot refers to its own
        // range in the shared store.
        slot->first_pair = static_cast<int16_t>(store.count);
        slot->pair_count = static_cast<int16_t>(k);
        store.count += k;
      }
    }
  }
  slot->art = art;
  // The frame's compose rotation and the object's own rotation are added, and one turn is taken
  // off above 360: 270 + 180 = 450 becomes 90.
  int32_t rotation = g.compose_rotation + e.object.rotate;
  if (rotation > 360) rotation -= 360;
  slot->rotation = static_cast<int16_t>(rotation);
}

// e.art is art the layout already made and measured; it is moved into the group and then fitted
// into the box.
void PlaceMeasuredArt(ArtHandle group, LayoutElement& e) {
  ArtHandle art = static_cast<ArtHandle>(e.art);
  if (sAIArt->ReorderArt(art, kPlaceInsideOnTop, group) != kNoErr) {
    sAIArt->DisposeArt(art);  // not left behind in the layer
    return;
  }
  // The art is rotated before its bounds are read, so the scaling fits the rotated shape into the
  // box.
  Rotate(art, e.object.rotate);
  RealRect b = kEmptyBounds;
  GetArtTreeBounds(art, &b);
  // Only bounds with left ≤ right and bottom ≤ top are centred and scaled. Otherwise the art is
  // only moved to the box centre.
  if (b.left <= b.right && b.bottom <= b.top) {
    // Moving the bounds' centre to the origin makes the scaling happen about the centre, and the
    // later translation lands that centre on the box centre.
    Translate(art, -(b.left + b.right) / 2, -(b.top + b.bottom) / 2);
    ScaleToBox(art, e, b.right - b.left, b.top - b.bottom);
  }
  const RealPoint c = BoxCentre(e);
  Translate(art, c.h, c.v);
  // With pairs: measured art is recoloured by the pass that composes the frames, using the slice
  // recorded here.
  RecordReload(art, e, true);
}

// The maker is notified in create mode. Its new art is recognised as the topmost layer art that
// appears between the two reads around the notification.
void PlaceOutsideObject(ArtHandle group, LayoutElement& e) {
  // The maker is asked for, and centred by, the object's own box: the layout exchanged W and H
  // in vertical writing.
  const double w = Vertical() ? e.h : e.w, h = Vertical() ? e.w : e.h;
  ActionParamBlock block = NewOutsideObjectRequest(e, w, h, kOutsideCreate);
  if (block == nullptr) return;
  const ArtHandle before = TopmostLayerArt();
  sAINotifier->Notify(OutsideObjectChannel(e.object.object_kind), block);
  sAIActionManager->DeleteParamBlock(block);
  const ArtHandle made = TopmostLayerArt();
  // No new topmost art means no maker answered, and nothing is placed.
  if (made == nullptr || made == before) return;
  if (sAIArt->ReorderArt(made, kPlaceInsideOnTop, group) != kNoErr) {
    sAIArt->DisposeArt(made);
    return;
  }
  const RealPoint c = BoxCentre(e);
  RealMatrix m;
  // The matrix is composed in this order: shift by half the requested size, rotate about the
  // origin, then move to the box centre. For w 40, h 20 and centre (100, 200), the shift is (-20,
  // -10) and the final move is (100, 200).
  sAIRealMath->RealMatrixSetTranslate(&m, -w / 2, -h / 2);
  if (e.object.rotate != 0) sAIRealMath->RealMatrixConcatRotate(&m, e.object.rotate / 180.0 * kPi);
  sAIRealMath->RealMatrixConcatTranslate(&m, c.h, c.v);
  Transform(made, m);
}

// A tag the group does not have, or a value that cannot be read into 80 bytes, is skipped without
// error.
void CopyObjectTypeTags(ArtHandle from, ArtHandle to) {
  for (const char* name : kObjectTypeTags) {
    char value[kObjectTagSize] = {};
    if (sAITag->GetTag(from, name, kTagTypeString, value, kObjectTagSize) == kNoErr)
      sAITag->SetTag(to, name, kTagTypeString, value);
  }
}

// True when the piece was found and placed.
bool PlaceStoredArt(ArtHandle group, LayoutElement& e) {
  char database[kDatabaseRefSize], item[kItemSize];
  // A source that does not split into a database and an item counts as not found, so the caller
  // draws a placeholder.
  if (!SplitStoredArtSource(e.object.source, database, item)) return false;
  double stored[4];
  // The stored bounds come back as left, top, right, bottom, matching the RealRect built from them
  // below.
  OrbaGetBounds(database, item, stored);
  // A zero stored width is taken as "item not found".
  if (stored[2] - stored[0] == 0) return false;
  ArtHandle piece = nullptr;
  // Returning true here means no placeholder is drawn even though no piece was made.
  if (sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, group, &piece) != kNoErr || piece == nullptr) return true;
  CopyObjectTypeTags(group, piece);
  // The piece is built centred on the origin, so the later scale and translation work about its
  // centre.
  OrbaPlaceArt(piece, database, item, kCentred, 0, 0);
  Rotate(piece, e.object.rotate);
  const RealRect b = {stored[0], stored[1], stored[2], stored[3]};
  double bw = 0, bh = 0;
  // ScaledSize derives bw and bh from the stored bounds and the rotation. Those values, not the
  // piece's live bounds, are what ScaleToBox fits into the box.
  ScaledSize(b, e.object.rotate, 1, &bw, &bh);
  ScaleToBox(piece, e, bw, bh);
  const RealPoint c = BoxCentre(e);
  Translate(piece, c.h, c.v);
  // ApplyRecolorPairs needs the element's art set. PlaceInlineObject clears it again after
  // placement.
  e.art = piece;
  ApplyRecolorPairs(e);
  // Without pairs: the pairs were already applied to the piece just above.
  RecordReload(piece, e, false);
  return true;
}

void DrawPlaceholder(ArtHandle group, const LayoutElement& e) {
  // The corners run top-left, top-right, bottom-right, bottom-left. Each segment keeps its handles
  // on its anchor, which gives straight sides.
  RealPoint corners[4] = {DocumentPointOf(e.x, e.y), DocumentPointOf(e.x + e.w, e.y),
                          DocumentPointOf(e.x + e.w, e.y - e.h), DocumentPointOf(e.x, e.y - e.h)};
  ArtHandle path = nullptr;
  if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path) != kNoErr || path == nullptr) return;
  PathSegment s[4];
  for (int i = 0; i < 4; ++i) s[i] = {corners[i], corners[i], corners[i], 1};
  sAIPath->SetPathSegments(path, 0, 4, s);
  sAIPath->SetPathClosed(path, 1);
  PathStyle style{};
  // The placeholder has no fill and a red stroke of 0.5.
  style.fillPaint = 0;
  style.strokePaint = 1;
  style.stroke.color = RgbColour(1, 0, 0);
  style.stroke.width = 0.5;
  style.stroke.miterLimit = 4;
  sAIPathStyle->SetPathStyle(path, &style);
}

}  // namespace

// The entry sits at placed_count - 1 past frame_first. For example, frame_first 10 and
// placed_count 3 give index 12. The end is the smaller of frame_end and count: frame_end 15 and
// count 13 give 13, so 12 is accepted.
ComposeSlot* ReloadEntryOfPlacedObject() {
  EngineGlobals* g = Engine();
  if (g == nullptr) return nullptr;
  ReloadTableData& t = g->ReloadTable;
  if (t.entries == nullptr) return nullptr;
  const int32_t index = t.frame_first + t.placed_count - 1;
  const int32_t end = t.frame_end < t.count ? t.frame_end : t.count;
  if (t.placed_count < 1 || index < t.frame_first || index >= end) return nullptr;
  ComposeSlot* slot = &t.entries[index];
  // An entry that already holds art gives null, so an earlier placement is never overwritten.
  return slot->art == nullptr ? slot : nullptr;
}

void PlaceInlineObject(ArtHandle group, int16_t element) {
  // An out-of-range index or a non-object element places nothing and leaves the placed count
  // alone.
  if (element < 0 || element >= LayoutElements.count) return;
  LayoutElement& e = Element(element);
  if (e.kind != kElementObject || Engine() == nullptr) return;
  EngineGlobals& g = *Engine();
  // The count is raised before any placement, even when nothing ends up placed. This keeps later
  // objects paired with their own entries. The count stops at INT16_MAX.
  if (g.ReloadTable.placed_count < INT16_MAX) ++g.ReloadTable.placed_count;
  const ObjectTagBody& o = e.object;
  const char* source = o.source != nullptr ? o.source : "";
  // The checks run in order and the first match wins: measured art, then an outside maker for
  // kinds 1 and 2 with a source, then chart kinds 1 to 3, then a non-empty source. A file source,
  // or stored art that cannot be found, is drawn as a placeholder.
  if (e.art != nullptr) {
    PlaceMeasuredArt(group, e);
  } else if (source[0] != '\0' && (o.object_kind == 1 || o.object_kind == 2)) {
    PlaceOutsideObject(group, e);
  } else if (o.chart_kind == 1) {
    DrawRadarChart(group, e);
  } else if (o.chart_kind == 2) {
    DrawHistogram(group, e);
  } else if (o.chart_kind == 3) {
    DrawChecklist(group, e);
  } else if (source[0] != '\0') {
    if (IsFileSource(source) || !PlaceStoredArt(group, e)) DrawPlaceholder(group, e);
  }
  // Stored art sets e.art as well, so clearing it keeps a later call on the same element from
  // taking the measured-art route.
  e.art = nullptr;
}
