/*
 * Implements the text range suite over RangeObject entries in textRefs().ranges. Each entry holds
 * a thread, a document and start..end offsets into the thread's story. The bound accessors read
 * and set offsets directly. Calls that touch story text or features go through Valid first, so a
 * range left outside its story by edits made through other ranges is refused there. Remove and
 * Insert edit the story and then adjust only the range they were called on. Feature getters add
 * FeaturesObject entries that the feature setters later look up.
 */
#include "sdk/text/TextRangeSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextRefs.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kATETextRangeSuite, op)) return e_

// A live range that still lies inside its story.
RangeObject* Valid(TextRangeRef ref) {
  RangeObject* r = textRefs().ranges.find(ref);
  // Bounds are checked on every call against the story's current size. For example, with size 4, a
  // range 2..6 made before a deletion fails here.
  if (!r || r->start < 0 || r->start > r->end || r->end > r->story().size()) return nullptr;
  return r;
}

HostErr AddRef(TextRangeRef ref) {
  ENTER("AddRef");
  return textRefs().ranges.addRef(ref) ? kNoErr : kBadParameterErr;
}

HostErr Release(TextRangeRef ref) {
  ENTER("Release");
  return textRefs().ranges.release(ref) ? kNoErr : kBadParameterErr;
}

HostErr Clone(TextRangeRef ref, TextRangeRef* copy) {
  ENTER("Clone");
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r || !copy) return kBadParameterErr;
  *copy = textRefs().ranges.add<TextRangeRef>(*r);
  return kNoErr;
}

HostErr GetStory(TextRangeRef ref, StoryRef* story) {
  ENTER("GetStory");
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r || !story) return kBadParameterErr;
  *story = textRefs().stories.add<StoryRef>(StoryObject{r->thread, r->doc});
  return kNoErr;
}

HostErr GetStart(TextRangeRef ref, int32_t* v) {
  ENTER("GetStart");
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r || !v) return kBadParameterErr;
  *v = r->start;
  return kNoErr;
}

HostErr GetEnd(TextRangeRef ref, int32_t* v) {
  ENTER("GetEnd");
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r || !v) return kBadParameterErr;
  *v = r->end;
  return kNoErr;
}

// Moving one end past the other moves both, as ranges never turn inside out.
HostErr SetStart(TextRangeRef ref, int32_t v) {
  ENTER("SetStart");
  RangeObject* r = textRefs().ranges.find(ref);
  // v must lie in 0..story size. For example, SetStart(7) on 2..5 gives 7..7.
  if (!r || v < 0 || v > r->story().size()) return kBadParameterErr;
  r->start = v;
  if (r->end < v) r->end = v;
  return kNoErr;
}

HostErr SetEnd(TextRangeRef ref, int32_t v) {
  ENTER("SetEnd");
  RangeObject* r = textRefs().ranges.find(ref);
  // For example, SetEnd(1) on 2..5 gives 1..1.
  if (!r || v < 0 || v > r->story().size()) return kBadParameterErr;
  r->end = v;
  if (r->start > v) r->start = v;
  return kNoErr;
}

HostErr GetSize(TextRangeRef ref, int32_t* v) {
  ENTER("GetSize");
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r || !v) return kBadParameterErr;
  *v = r->end - r->start;
  return kNoErr;
}

HostErr Collapse(TextRangeRef ref, int32_t direction) {
  ENTER("Collapse");
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r) return kBadParameterErr;
  // Any direction other than kCollapseStart collapses the range to its end.
  if (direction == kCollapseStart) r->end = r->start;
  else r->start = r->end;
  return kNoErr;
}

HostErr GetContents(TextRangeRef ref, TextUnit* text, int32_t max, int32_t* length) {
  ENTER("GetContents");
  RangeObject* r = Valid(ref);
  if (!r || max < 0 || (max > 0 && !text)) return kBadParameterErr;
  // Unlike RunContents there is no cap here. *length reports n even when max cut the copy short,
  // so max 0 with null text queries the size.
  int32_t n = r->end - r->start;
  for (int32_t i = 0; i < n && i < max; ++i) text[i] = r->story().text()[static_cast<size_t>(r->start + i)];
  if (length) *length = n;
  return kNoErr;
}

HostErr GetContentsPlatform(TextRangeRef ref, char* text, int32_t max, int32_t* length) {
  ENTER("GetContentsPlatform");
  RangeObject* r = Valid(ref);
  if (!r) return kBadParameterErr;
  // Converts the range's UTF-16 slice, and *length is set to the full converted byte count before
  // anything is cut.
  std::string bytes = host::Utf16ToPlatform(
      std::u16string_view(r->story().text()).substr(static_cast<size_t>(r->start), static_cast<size_t>(r->end - r->start)));
  if (length) *length = static_cast<int32_t>(bytes.size());
  // A null buffer with max 0 is a pure size query.
  if (!text && max == 0) return kNoErr;
  // Only the prefix whose length FitPlatform returns for max is handed to copyOut. A negative max
  // is treated as 0 for that fit.
  return copyOut(bytes.substr(0, host::FitPlatform(bytes, static_cast<size_t>(std::max(max, 0)))), text, max);
}

HostErr Remove(TextRangeRef ref) {
  ENTER("Remove");
  RangeObject* r = Valid(ref);
  if (!r) return kBadParameterErr;
  r->story().remove(r->start, r->end);
  // The story is already shorter, so the range collapses to its start.
  r->end = r->start;
  return kNoErr;
}

// Insert has no ENTER of its own; every caller enters first.
HostErr Insert(TextRangeRef ref, const std::u16string& text, bool after) {
  RangeObject* r = Valid(ref);
  if (!r) return kBadParameterErr;
  // In both directions the end grows by the inserted length. For example, inserting three units
  // before 2..5 gives 2..8, with the old text now at 5..8. Inserting them after gives 2..8 as
  // well, with the new units at 5..8.
  int32_t at = after ? r->end : r->start;
  r->story().insert(at, text);
  // The range grows over what was inserted at its end, or moves over it at its start.
  r->end += static_cast<int32_t>(text.size());
  return kNoErr;
}

std::u16string Units(const TextUnit* text, int32_t length) {
  // A negative length means the text is zero-terminated and is measured by scanning to the first
  // zero unit.
  if (length < 0) {
    length = 0;
    while (text[length]) ++length;
  }
  return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
}

std::string Bytes(const char* text, int32_t length) {
  // As with Units, a negative length means the bytes are taken up to the terminating zero.
  return length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
}

HostErr InsertAfter(TextRangeRef ref, const TextUnit* text, int32_t length) {
  ENTER("InsertAfter");
  if (!text) return kBadParameterErr;
  return Insert(ref, Units(text, length), true);
}

HostErr InsertBefore(TextRangeRef ref, const TextUnit* text, int32_t length) {
  ENTER("InsertBefore");
  if (!text) return kBadParameterErr;
  return Insert(ref, Units(text, length), false);
}

HostErr InsertAfterPlatform(TextRangeRef ref, const char* text, int32_t length) {
  ENTER("InsertAfterPlatform");
  if (!text) return kBadParameterErr;
  return Insert(ref, host::PlatformToUtf16(Bytes(text, length)), true);
}

HostErr InsertBeforePlatform(TextRangeRef ref, const char* text, int32_t length) {
  ENTER("InsertBeforePlatform");
  if (!text) return kBadParameterErr;
  return Insert(ref, host::PlatformToUtf16(Bytes(text, length)), false);
}

template <bool Char>
HostErr GetFeatures(TextRangeRef ref, void** out, bool localOnly) {
  RangeObject* r = Valid(ref);
  if (!r || !out) return kBadParameterErr;
  // Char selects the character view with the document's character defaults, and otherwise the
  // paragraph view with paragraph defaults. localOnly is passed through unchanged.
  Story::View v = Char ? r->story().charView(r->start, r->end, charDefaultsOf(r->doc), localOnly)
                       : r->story().paraView(r->start, r->end, paraDefaultsOf(r->doc), localOnly);
  auto& table = Char ? textRefs().charFeatures : textRefs().paraFeatures;
  *out = table.add<void*>(FeaturesObject{std::move(v.values), std::move(v.assigned)});
  return kNoErr;
}

HostErr GetCharFeatures(TextRangeRef ref, CharFeaturesRef* f) {
  ENTER("GetCharFeatures");
  return GetFeatures<true>(ref, reinterpret_cast<void**>(f), false);
}
HostErr GetParaFeatures(TextRangeRef ref, ParaFeaturesRef* f) {
  ENTER("GetParaFeatures");
  return GetFeatures<false>(ref, reinterpret_cast<void**>(f), false);
}
HostErr GetLocalCharFeatures(TextRangeRef ref, CharFeaturesRef* f) {
  ENTER("GetLocalCharFeatures");
  return GetFeatures<true>(ref, reinterpret_cast<void**>(f), true);
}
HostErr GetLocalParaFeatures(TextRangeRef ref, ParaFeaturesRef* f) {
  ENTER("GetLocalParaFeatures");
  return GetFeatures<false>(ref, reinterpret_cast<void**>(f), true);
}

template <bool Char>
HostErr SetFeatures(TextRangeRef ref, const void* features, bool replace) {
  RangeObject* r = Valid(ref);
  // The features reference is looked up only in the table that matches Char.
  FeaturesObject* f = (Char ? textRefs().charFeatures : textRefs().paraFeatures).find(features);
  if (!r || !f) return kBadParameterErr;
  // Only the assigned part of the features is applied. replace is true for the SetLocal* calls and
  // false for the ReplaceOrAddLocal* calls.
  if (Char) r->story().setLocalChar(r->start, r->end, f->assigned, replace);
  else r->story().setLocalPara(r->start, r->end, f->assigned, replace);
  return kNoErr;
}

HostErr SetLocalCharFeatures(TextRangeRef ref, CharFeaturesRef f) {
  ENTER("SetLocalCharFeatures");
  return SetFeatures<true>(ref, f, true);
}
HostErr SetLocalParaFeatures(TextRangeRef ref, ParaFeaturesRef f) {
  ENTER("SetLocalParaFeatures");
  return SetFeatures<false>(ref, f, true);
}
HostErr ReplaceOrAddLocalCharFeatures(TextRangeRef ref, CharFeaturesRef f) {
  ENTER("ReplaceOrAddLocalCharFeatures");
  return SetFeatures<true>(ref, f, false);
}
HostErr ReplaceOrAddLocalParaFeatures(TextRangeRef ref, ParaFeaturesRef f) {
  ENTER("ReplaceOrAddLocalParaFeatures");
  return SetFeatures<false>(ref, f, false);
}

HostErr ClearLocalCharFeatures(TextRangeRef ref) {
  ENTER("ClearLocalCharFeatures");
  RangeObject* r = Valid(ref);
  if (!r) return kBadParameterErr;
  r->story().clearLocalChar(r->start, r->end);
  return kNoErr;
}

HostErr ClearLocalParaFeatures(TextRangeRef ref) {
  ENTER("ClearLocalParaFeatures");
  RangeObject* r = Valid(ref);
  if (!r) return kBadParameterErr;
  r->story().clearLocalPara(r->start, r->end);
  return kNoErr;
}

HostErr GetEndInsertionPoint(TextRangeRef ref, TextRangeRef* point) {
  ENTER("GetEndInsertionPoint");
  // Uses find rather than Valid, so the bounds are not checked against the story.
  RangeObject* r = textRefs().ranges.find(ref);
  if (!r || !point) return kBadParameterErr;
  RangeObject p = *r;
  // The result is a new empty range at the old end, so 2..5 gives 5..5. The original range is left
  // as it was, since p is a local copy.
  p.start = p.end;
  *point = textRefs().ranges.add<TextRangeRef>(std::move(p));
  return kNoErr;
}

// Entries are positional and must follow TextRangeSuite's field order.
const TextRangeSuite kTable = {AddRef,
                               Release,
                               Clone,
                               GetStory,
                               GetStart,
                               SetStart,
                               GetEnd,
                               SetEnd,
                               GetSize,
                               Collapse,
                               GetContents,
                               GetContentsPlatform,
                               Remove,
                               InsertAfter,
                               InsertBefore,
                               InsertAfterPlatform,
                               InsertBeforePlatform,
                               GetCharFeatures,
                               GetParaFeatures,
                               GetLocalCharFeatures,
                               GetLocalParaFeatures,
                               SetLocalCharFeatures,
                               SetLocalParaFeatures,
                               ReplaceOrAddLocalCharFeatures,
                               ReplaceOrAddLocalParaFeatures,
                               ClearLocalCharFeatures,
                               ClearLocalParaFeatures,
                               GetEndInsertionPoint};
const bool registered = host::RegisterSuite(kATETextRangeSuite, &kTable);

}  // namespace
