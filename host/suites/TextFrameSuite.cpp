/*
 * Implements the text frame suite over art of kTextFrameArt. Getters read the frame's text record
 * and setters write through text.edit(). The New* calls share MakeFrame, which creates, places and
 * initializes a frame and can adopt a free path art as the frame's path object. Story and frame
 * indices come from the frame's text thread, whose frames list orders the linked frames.
 * GetTextRange and GetATETextFrame add references into textRefs() tables that the text engine
 * suites resolve later.
 */
#include "sdk/suites/TextFrameSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextRefs.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAITextFrameSuite, op)) return e_

Art* FindFrame(ArtHandle h) { return findArtOfType(h, kTextFrameArt); }

HostErr GetType(ArtHandle h, int16_t* type) {
  ENTER("GetType");
  Art* a = FindFrame(h);
  if (!a || !type) return kBadParameterErr;
  *type = a->text->kind;
  return kNoErr;
}

HostErr GetOrientation(ArtHandle h, int16_t* o) {
  ENTER("GetOrientation");
  Art* a = FindFrame(h);
  if (!a || !o) return kBadParameterErr;
  *o = a->text->orientation;
  return kNoErr;
}

HostErr SetOrientation(ArtHandle h, int16_t o) {
  ENTER("SetOrientation");
  Art* a = FindFrame(h);
  // Only kHorizontalText and kVerticalText are accepted; MakeFrame applies the same rule at
  // creation.
  if (!a || (o != kHorizontalText && o != kVerticalText)) return kBadParameterErr;
  a->text.edit().orientation = o;
  return kNoErr;
}

HostErr GetPointTextAnchor(ArtHandle h, RealPoint* anchor) {
  ENTER("GetPointTextAnchor");
  Art* a = FindFrame(h);
  // Only point text has an anchor, and it is the matrix translation. NewPointText sets that
  // translation from its anchor, so the anchor reads back unchanged until the matrix changes.
  if (!a || !anchor || a->text->kind != kPointTextType) return kBadParameterErr;
  *anchor = {a->text->matrix.tx, a->text->matrix.ty};
  return kNoErr;
}

HostErr GetPathObject(ArtHandle h, ArtHandle* path) {
  ENTER("GetPathObject");
  Art* a = FindFrame(h);
  // Fails when the frame has no path object, which point text made by NewPointText never gets.
  if (!a || !path || !a->text->pathObject) return kBadParameterErr;
  *path = artHandle(a->text->pathObject);
  return kNoErr;
}

HostErr GetOnPathTextRange(ArtHandle h, Real* start, Real* end) {
  ENTER("GetOnPathTextRange");
  Art* a = FindFrame(h);
  if (!a || !start || !end || a->text->kind != kOnPathTextType) return kBadParameterErr;
  *start = a->text->onPathStart;
  *end = a->text->onPathEnd;
  return kNoErr;
}

HostErr SetOnPathTextRange(ArtHandle h, Real start, Real end) {
  ENTER("SetOnPathTextRange");
  Art* a = FindFrame(h);
  // Start and end are stored as given, without any ordering or range check.
  if (!a || a->text->kind != kOnPathTextType) return kBadParameterErr;
  a->text.edit().onPathStart = start;
  a->text.edit().onPathEnd = end;
  return kNoErr;
}

// Creates a frame of a kind at a paint order; path (area and path text) becomes its path object.
HostErr MakeFrame(int16_t kind, int16_t order, ArtHandle relative, int16_t orientation, Art* path,
                  ArtHandle* out) {
  // MakeFrame has no ENTER of its own, so each caller must enter first.
  if (!out || (orientation != kHorizontalText && orientation != kVerticalText)) return kBadParameterErr;
  Art* rel = relative ? findArt(relative) : nullptr;
  if (relative && !rel) return kBadParameterErr;
  // Above-all and below-all orders, or a missing relative art, place the frame into the current
  // document. Any other order places it into the relative art's document.
  Document* doc = (order == kPlaceAboveAll || order == kPlaceBelowAll || !rel) ? documents().current() : rel->doc;
  if (!doc) return kBadParameterErr;
  // The path must already be in that document, sit on no layer, be owned by no frame and be plain
  // path art, so one path cannot back two frames.
  if (path && (path->doc != doc || path->layer || path->ownerFrame || path->type != kPathArt))
    return kBadParameterErr;
  Art* frame = doc->create(kTextFrameArt);
  if (!frame) return kBadParameterErr;
  // When placement fails, the new frame is disposed so that no unplaced frame is left in the
  // document.
  if (!doc->place(frame, order, rel)) {
    doc->dispose(frame);
    return kBadParameterErr;
  }
  doc->makeTextFrame(frame, kind, orientation);
  // The path is detached and then tied in both directions: ownerFrame points to the frame and
  // pathObject points to the path.
  if (path) {
    doc->detach(path);
    path->ownerFrame = frame;
    frame->text.edit().pathObject = path;
  }
  *out = artHandle(frame);
  return kNoErr;
}

HostErr NewPointText(int16_t order, ArtHandle relative, int16_t orientation, RealPoint anchor, ArtHandle* out) {
  ENTER("NewPointText");
  HostErr e = MakeFrame(kPointTextType, order, relative, orientation, nullptr, out);
  // The new frame is looked up by its handle and given the identity matrix moved to the anchor.
  // For example, anchor (10, 20) gives {1, 0, 0, 1, 10, 20}.
  if (e == kNoErr) {
    Art* a = findArt(*out);
    a->text.edit().matrix = {1, 0, 0, 1, anchor.h, anchor.v};
  }
  return e;
}

HostErr NewInPathText(int16_t order, ArtHandle relative, int16_t orientation, ArtHandle path, ArtHandle* out) {
  ENTER("NewInPathText");
  Art* p = findArt(path);
  if (!p) return kBadParameterErr;
  return MakeFrame(kInPathTextType, order, relative, orientation, p, out);
}

HostErr NewOnPathText(int16_t order, ArtHandle relative, int16_t orientation, ArtHandle path, Real start,
                      Real end, ArtHandle* out) {
  ENTER("NewOnPathText");
  Art* p = findArt(path);
  if (!p) return kBadParameterErr;
  HostErr e = MakeFrame(kOnPathTextType, order, relative, orientation, p, out);
  if (e == kNoErr) {
    Art* a = findArt(*out);
    a->text.edit().onPathStart = start;
    a->text.edit().onPathEnd = end;
  }
  return e;
}

HostErr Link(ArtHandle prev, ArtHandle next) {
  ENTER("Link");
  Art* a = FindFrame(prev);
  Art* b = FindFrame(next);
  // Both handles must be text frames in one document. Whether they can actually be linked is
  // decided by Document::link.
  if (!a || !b || a->doc != b->doc) return kBadParameterErr;
  return a->doc->link(a, b) ? kNoErr : kBadParameterErr;
}

HostErr GetStoryIndex(ArtHandle h, int32_t* index) {
  ENTER("GetStoryIndex");
  Art* a = FindFrame(h);
  if (!a || !index) return kBadParameterErr;
  *index = a->doc->storyIndex(a);
  // *index is written even when it is negative, and a negative value is then reported as
  // kBadParameterErr.
  return *index < 0 ? kBadParameterErr : kNoErr;
}

HostErr GetFrameIndex(ArtHandle h, int32_t* index) {
  ENTER("GetFrameIndex");
  Art* a = FindFrame(h);
  if (!a || !index) return kBadParameterErr;
  const auto& fr = a->text->thread->frames;
  *index = static_cast<int32_t>(std::find(fr.begin(), fr.end(), a) - fr.begin());
  return kNoErr;
}

HostErr PartOfLinkedText(ArtHandle h, uint8_t* linked) {
  ENTER("PartOfLinkedText");
  Art* a = FindFrame(h);
  if (!a || !linked) return kBadParameterErr;
  *linked = a->text->thread->frames.size() > 1 ? 1 : 0;
  return kNoErr;
}

HostErr GetTextRange(ArtHandle h, TextRangeRef* range) {
  ENTER("GetTextRange");
  Art* a = FindFrame(h);
  if (!a || !range) return kBadParameterErr;
  // A frame alone in its thread covers the whole story, while a linked frame covers only the span
  // layoutFrame assigns to it.
  RangeObject r{a->text->thread, a->doc, 0, a->text->thread->story->size()};
  if (a->text->thread->frames.size() > 1) {
    FrameLayout fl = layoutFrame(*a);
    r.start = fl.start;
    r.end = fl.end;
  }
  *range = textRefs().ranges.add<TextRangeRef>(std::move(r));
  return kNoErr;
}

HostErr GetATETextFrame(ArtHandle h, TextFrameRef* frame) {
  ENTER("GetATETextFrame");
  Art* a = FindFrame(h);
  if (!a || !frame) return kBadParameterErr;
  *frame = textRefs().frames.add<TextFrameRef>(FrameObject{a->handle});
  return kNoErr;
}

HostErr GetTextFrameMatrix(ArtHandle h, RealMatrix* m) {
  ENTER("GetTextFrameMatrix");
  Art* a = FindFrame(h);
  if (!a || !m) return kBadParameterErr;
  *m = a->text->matrix;
  return kNoErr;
}

// Entries are positional and must follow TextFrameSuite's field order.
const TextFrameSuite kTable = {GetType,          GetOrientation,  SetOrientation, GetPointTextAnchor,
                               GetPathObject,    GetOnPathTextRange, SetOnPathTextRange, NewPointText,
                               NewInPathText,    NewOnPathText,   Link,           GetStoryIndex,
                               GetFrameIndex,    PartOfLinkedText, GetTextRange,  GetATETextFrame,
                               GetTextFrameMatrix};
const bool registered = host::RegisterSuite(kAITextFrameSuite, &kTable);

}  // namespace
