/*
 * Implements the story suite over reference-counted StoryObject entries in textRefs().stories.
 * Each entry pairs a text thread with its document. Calls read the thread's story for its size and
 * kerning, or add new range references into textRefs().ranges. AddRef and Release report
 * kBadParameterErr when the table does not accept the reference.
 */
#include "sdk/text/StorySuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextRefs.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kATEStorySuite, op)) return e_

StoryObject* Find(StoryRef ref) { return textRefs().stories.find(ref); }

HostErr AddRef(StoryRef ref) {
  ENTER("AddRef");
  return textRefs().stories.addRef(ref) ? kNoErr : kBadParameterErr;
}

HostErr Release(StoryRef ref) {
  ENTER("Release");
  return textRefs().stories.release(ref) ? kNoErr : kBadParameterErr;
}

HostErr GetSize(StoryRef ref, int32_t* size) {
  ENTER("GetSize");
  StoryObject* s = Find(ref);
  if (!s || !size) return kBadParameterErr;
  *size = s->thread->story->size();
  return kNoErr;
}

HostErr GetIndex(StoryRef ref, int32_t* index) {
  ENTER("GetIndex");
  StoryObject* s = Find(ref);
  // The story index is taken from the thread's first frame, so a thread with no frames is refused.
  if (!s || !index || s->thread->frames.empty()) return kBadParameterErr;
  *index = s->doc->storyIndex(s->thread->frames.front());
  return kNoErr;
}

HostErr GetTextRangeAt(StoryRef ref, int32_t start, int32_t end, TextRangeRef* range) {
  ENTER("GetTextRangeAt");
  StoryObject* s = Find(ref);
  // The bounds must satisfy 0 <= start <= end <= size. With size 10, (3, 10) yields a range and
  // (3, 11) is refused.
  if (!s || !range || start < 0 || start > end || end > s->thread->story->size()) return kBadParameterErr;
  *range = textRefs().ranges.add<TextRangeRef>(RangeObject{s->thread, s->doc, start, end});
  return kNoErr;
}

HostErr GetTextRange(StoryRef ref, TextRangeRef* range) {
  ENTER("GetTextRange");
  StoryObject* s = Find(ref);
  if (!s || !range) return kBadParameterErr;
  *range = textRefs().ranges.add<TextRangeRef>(RangeObject{s->thread, s->doc, 0, s->thread->story->size()});
  return kNoErr;
}

HostErr GetKerning(StoryRef ref, int32_t index, int32_t* type, int32_t* value) {
  ENTER("GetKerning");
  StoryObject* s = Find(ref);
  // Here index may equal the story size, one past the last character, whereas SetKern requires
  // index < size.
  if (!s || !type || !value || index < 0 || index > s->thread->story->size()) return kBadParameterErr;
  auto [t, v] = s->thread->story->kerning(index);
  *type = t;
  *value = v;
  return kNoErr;
}

HostErr SetKerningType(StoryRef ref, TextRangeRef range, int32_t type) {
  ENTER("SetKerningType");
  StoryObject* s = Find(ref);
  RangeObject* r = textRefs().ranges.find(range);
  // The range must point at the same story as ref, and type must lie in kManualKern..kNoAutoKern
  // inclusive.
  if (!s || !r || r->thread->story != s->thread->story || r->start < 0 || r->end > r->story().size() ||
      type < kManualKern || type > kNoAutoKern)
    return kBadParameterErr;
  s->thread->story->setKerningType(r->start, r->end, type);
  return kNoErr;
}

HostErr SetKern(StoryRef ref, int32_t index, int32_t value) {
  ENTER("SetKern");
  StoryObject* s = Find(ref);
  if (!s || index < 0 || index >= s->thread->story->size()) return kBadParameterErr;
  s->thread->story->setKern(index, value);
  return kNoErr;
}

// Entries are positional. GetTextRange comes before GetTextRangeAt here, following StorySuite's
// field order rather than the order of the definitions above.
const StorySuite kTable = {AddRef,     Release,    GetSize,        GetIndex,        GetTextRange,
                           GetTextRangeAt, GetKerning, SetKerningType, SetKern};
const bool registered = host::RegisterSuite(kATEStorySuite, &kTable);

}  // namespace
