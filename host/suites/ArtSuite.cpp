/*
 * Serves the Art suite over the host's document model: handles resolve to Art objects with
 * findArt, and each call checks them before reading or editing the tree of parents and children.
 * Creation, duplication and reordering pick a document through TargetDocument and leave placement
 * to Document::place, undoing their own step when it refuses. Layer groups and art owned by a text
 * frame are refused by the calls that would dispose, duplicate or move them.
 */
#include "sdk/suites/ArtSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Bounds.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// Returns EnterCall's error from the enclosing function, so every entry point is gated before
// touching its arguments.
#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIArtSuite, op)) return e_

HostErr GetArtType(ArtHandle h, int16_t* type) {
  ENTER("GetArtType");
  Art* a = findArt(h);
  if (!a || !type) return kBadParameterErr;
  *type = a->type;
  return kNoErr;
}

HostErr GetArtFirstChild(ArtHandle h, ArtHandle* child) {
  ENTER("GetArtFirstChild");
  Art* a = findArt(h);
  if (!a || !child) return kBadParameterErr;
  *child = a->children.empty() ? nullptr : artHandle(a->children.front());
  return kNoErr;
}

// Neighbour in the parent's list: +1 toward the back, -1 toward the front.
HostErr Neighbour(ArtHandle h, ArtHandle* out, int step) {
  Art* a = findArt(h);
  if (!a || !out) return kBadParameterErr;
  *out = nullptr;
  // Top-level art has no neighbours: the result is null with kNoErr.
  if (!a->parent) return kNoErr;
  auto& ch = a->parent->children;
  const long i = static_cast<long>(a->doc->positionOf(a)) + step;
  // Stepping past either end gives null with kNoErr; for example the last of three children (index
  // 2) stepping +1 reaches 3, which is out of range.
  if (i >= 0 && i < static_cast<long>(ch.size())) {
    Art* next = ch[static_cast<size_t>(i)];
    // The found index is stored as the neighbour's position hint before it is returned.
    next->positionHint = static_cast<size_t>(i);
    *out = artHandle(next);
  }
  return kNoErr;
}

HostErr GetArtSibling(ArtHandle h, ArtHandle* s) {
  ENTER("GetArtSibling");
  return Neighbour(h, s, 1);
}

HostErr GetArtPriorSibling(ArtHandle h, ArtHandle* s) {
  ENTER("GetArtPriorSibling");
  return Neighbour(h, s, -1);
}

HostErr GetArtParent(ArtHandle h, ArtHandle* parent) {
  ENTER("GetArtParent");
  Art* a = findArt(h);
  if (!a || !parent) return kBadParameterErr;
  *parent = artHandle(a->parent);
  return kNoErr;
}

HostErr GetArtBounds(ArtHandle h, RealRect* bounds) {
  ENTER("GetArtBounds");
  Art* a = findArt(h);
  if (!a || !bounds) return kBadParameterErr;
  *bounds = artBounds(*a);
  return kNoErr;
}

HostErr GetLayerOfArt(ArtHandle h, LayerHandle* layer) {
  ENTER("GetLayerOfArt");
  Art* a = findArt(h);
  if (!a || !layer) return kBadParameterErr;
  // Art inside a text frame climbs from its frame, then up to the root; a root with no layer
  // writes a null layer handle and returns kBadParameterErr.
  if (a->ownerFrame) a = a->ownerFrame;
  while (a->parent) a = a->parent;
  *layer = layerHandle(a->layer);
  return a->layer ? kNoErr : kBadParameterErr;
}

Document* TargetDocument(int16_t order, ArtHandle relative) {
  // Placing above or below everything, or with no relative, targets the current document;
  // otherwise the relative's own document, or null for an unknown relative.
  if (order == kPlaceAboveAll || order == kPlaceBelowAll || !relative) return documents().current();
  Art* rel = findArt(relative);
  return rel ? rel->doc : nullptr;
}

HostErr NewArt(int16_t type, int16_t order, ArtHandle relative, ArtHandle* out) {
  ENTER("NewArt");
  // Valid types lie above kUnknownArt and up to kTextFrameArt inclusive.
  if (!out || type <= kUnknownArt || type > kTextFrameArt) return kBadParameterErr;
  Document* doc = TargetDocument(order, relative);
  if (!doc) return kBadParameterErr;
  Art* rel = relative ? findArt(relative) : nullptr;
  if (relative && !rel) return kBadParameterErr;
  Art* a = doc->create(type);
  if (!a) return kBadParameterErr;
  if (!doc->place(a, order, rel)) {
    // The created art is disposed when placement is refused, so no unplaced art stays in the
    // document.
    doc->dispose(a);
    return kBadParameterErr;
  }
  *out = artHandle(a);
  return kNoErr;
}

HostErr DisposeArt(ArtHandle h) {
  ENTER("DisposeArt");
  Art* a = findArt(h);
  // Layer groups and art owned by a text frame cannot be disposed here.
  if (!a || a->layer || a->ownerFrame) return kBadParameterErr;
  a->doc->dispose(a);
  return kNoErr;
}

HostErr DuplicateArt(ArtHandle h, int16_t order, ArtHandle relative, ArtHandle* out) {
  ENTER("DuplicateArt");
  Art* a = findArt(h);
  if (!a || !out || a->layer || a->ownerFrame) return kBadParameterErr;
  Document* doc = TargetDocument(order, relative);
  Art* rel = relative ? findArt(relative) : nullptr;
  if (!doc || (relative && !rel)) return kBadParameterErr;
  Art* copy = doc->duplicate(a);
  if (!doc->place(copy, order, rel)) {
    doc->dispose(copy);
    return kBadParameterErr;
  }
  *out = artHandle(copy);
  return kNoErr;
}

HostErr ReorderArt(ArtHandle h, int16_t order, ArtHandle relative) {
  ENTER("ReorderArt");
  Art* a = findArt(h);
  Art* rel = relative ? findArt(relative) : nullptr;
  // Placing art relative to itself is refused, as is a relative from another document.
  if (!a || a->layer || a->ownerFrame || (relative && !rel) || rel == a) return kBadParameterErr;
  Document* doc = a->doc;
  if (rel && rel->doc != doc) return kBadParameterErr;
  Art* oldParent = a->parent;
  size_t oldPos = 0;
  if (oldParent) {
    // The old position is taken before detach, which removes the art from its parent's children
    // and would lose the index.
    oldPos = doc->positionOf(a);
  }
  doc->detach(a);
  if (doc->place(a, order, rel)) return kNoErr;
  // Refused: put it back where it was.
  if (oldParent) {
    oldParent->children.insert(oldParent->children.begin() + static_cast<long>(oldPos), a);
    a->parent = oldParent;
    a->positionHint = oldPos;
    doc->changed();
  }
  return kBadParameterErr;
}

HostErr GetArtUserAttr(ArtHandle h, int32_t mask, int32_t* attr) {
  ENTER("GetArtUserAttr");
  Art* a = findArt(h);
  if (!a || !attr) return kBadParameterErr;
  // Only the bits asked for in mask come back; a selected, hidden art read with mask kArtSelected
  // gives kArtSelected alone.
  int32_t v = (a->selected ? kArtSelected : 0) | (a->locked ? kArtLocked : 0) | (a->hidden ? kArtHidden : 0);
  *attr = v & mask;
  return kNoErr;
}

HostErr SetArtUserAttr(ArtHandle h, int32_t mask, int32_t attr) {
  ENTER("SetArtUserAttr");
  Art* a = findArt(h);
  if (!a) return kBadParameterErr;
  if (mask & kArtSelected) a->selected = attr & kArtSelected;
  // The selection flag of the document is raised whenever the art ends up selected, even when mask
  // left selection untouched, and this call never lowers it.
  if (a->selected) a->doc->mayHaveSelection = true;
  if (mask & kArtLocked) a->locked = attr & kArtLocked;
  if (mask & kArtHidden) a->hidden = attr & kArtHidden;
  return kNoErr;
}

HostErr ValidArt(ArtHandle h, uint8_t* valid) {
  ENTER("ValidArt");
  if (!valid) return kBadParameterErr;
  *valid = findArt(h) ? 1 : 0;
  return kNoErr;
}

// Positional aggregate initialisation: this order must follow ArtSuite's member order.
const ArtSuite kTable = {GetArtType,   GetArtFirstChild, GetArtSibling,  GetArtPriorSibling,
                         GetArtParent, GetArtBounds,     GetLayerOfArt,  NewArt,
                         DisposeArt,   DuplicateArt,     ReorderArt,     GetArtUserAttr,
                         SetArtUserAttr, ValidArt};
const bool registered = host::RegisterSuite(kAIArtSuite, &kTable);

}  // namespace
