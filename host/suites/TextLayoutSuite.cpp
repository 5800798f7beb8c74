// The text engine's frames, lines and glyph runs over the deterministic layout.
#include "sdk/text/TextLayoutSuite.h"

#include <algorithm>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextRefs.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// Resolves a frame reference to live text frame art. Since the reference holds a handle, a frame
// deleted or changed to another art type after the reference was made yields null, which every
// caller turns into kBadParameterErr.
Art* FrameOf(TextFrameRef ref) {
  FrameObject* f = textRefs().frames.find(ref);
  Art* a = f ? documents().art(f->frame) : nullptr;
  return a && a->type == kTextFrameArt ? a : nullptr;
}

HostErr FrameAddRef(TextFrameRef ref) {
  // One file serves five suites, so each entry point calls EnterCall directly with the name of the
  // suite it belongs to.
  if (HostErr e = host::EnterCall(kATETextFrameSuite, "AddRef")) return e;
  return textRefs().frames.addRef(ref) ? kNoErr : kBadParameterErr;
}

HostErr FrameRelease(TextFrameRef ref) {
  if (HostErr e = host::EnterCall(kATETextFrameSuite, "Release")) return e;
  return textRefs().frames.release(ref) ? kNoErr : kBadParameterErr;
}

// The text engine's y axis points down: it sees the frame matrix with b and c negated.
HostErr GetMatrix(TextFrameRef ref, RealMatrix* m) {
  if (HostErr e = host::EnterCall(kATETextFrameSuite, "GetMatrix")) return e;
  Art* a = FrameOf(ref);
  if (!a || !m) return kBadParameterErr;
  *m = a->text->matrix;
  // For example, {1, 0.5, -0.5, 1, tx, ty} reaches the caller as {1, -0.5, 0.5, 1, tx, ty}. a, d
  // and the translation pass through unchanged.
  m->b = -m->b;
  m->c = -m->c;
  return kNoErr;
}

HostErr FrameTextRange(TextFrameRef ref, TextRangeRef* range) {
  if (HostErr e = host::EnterCall(kATETextFrameSuite, "GetTextRange")) return e;
  Art* a = FrameOf(ref);
  if (!a || !range) return kBadParameterErr;
  FrameLayout fl = layoutFrame(*a);
  int32_t start = fl.start, end = fl.end;
  // Layout runs in both cases, but a thread with one frame overrides the result with the whole
  // story, which matches TextFrameSuite's GetTextRange.
  if (a->text->thread->frames.size() <= 1) start = 0, end = a->text->thread->story->size();
  *range = textRefs().ranges.add<TextRangeRef>(RangeObject{a->text->thread, a->doc, start, end});
  return kNoErr;
}

HostErr GetTextLinesIterator(TextFrameRef ref, TextLinesIteratorRef* it) {
  if (HostErr e = host::EnterCall(kATETextFrameSuite, "GetTextLinesIterator")) return e;
  Art* a = FrameOf(ref);
  if (!a || !it) return kBadParameterErr;
  *it = textRefs().lines.add<TextLinesIteratorRef>(LinesObject{a->text->thread, a->doc, layoutFrame(*a), 0});
  return kNoErr;
}

HostErr LinesRelease(TextLinesIteratorRef it) {
  if (HostErr e = host::EnterCall(kATETextLinesIteratorSuite, "Release")) return e;
  return textRefs().lines.release(it) ? kNoErr : kBadParameterErr;
}

HostErr LinesIsDone(TextLinesIteratorRef it, uint8_t* done) {
  if (HostErr e = host::EnterCall(kATETextLinesIteratorSuite, "IsDone")) return e;
  LinesObject* l = textRefs().lines.find(it);
  if (!l || !done) return kBadParameterErr;
  *done = l->index >= l->layout.lines.size() ? 1 : 0;
  return kNoErr;
}

HostErr LinesNext(TextLinesIteratorRef it) {
  if (HostErr e = host::EnterCall(kATETextLinesIteratorSuite, "Next")) return e;
  LinesObject* l = textRefs().lines.find(it);
  if (!l) return kBadParameterErr;
  // Stops at the end, so extra calls do nothing and still return kNoErr.
  if (l->index < l->layout.lines.size()) ++l->index;
  return kNoErr;
}

HostErr LinesItem(TextLinesIteratorRef it, TextLineRef* line) {
  if (HostErr e = host::EnterCall(kATETextLinesIteratorSuite, "Item")) return e;
  LinesObject* l = textRefs().lines.find(it);
  // Calling Item on a finished iterator is an error. Each successful call adds a separate line
  // reference, which LineRelease gives back.
  if (!l || !line || l->index >= l->layout.lines.size()) return kBadParameterErr;
  *line = textRefs().line.add<TextLineRef>(LineObject{l->thread, l->doc, l->layout.lines[l->index]});
  return kNoErr;
}

HostErr LineRelease(TextLineRef line) {
  if (HostErr e = host::EnterCall(kATETextLineSuite, "Release")) return e;
  return textRefs().line.release(line) ? kNoErr : kBadParameterErr;
}

HostErr LineRuns(TextLineRef line, GlyphRunsIteratorRef* it) {
  if (HostErr e = host::EnterCall(kATETextLineSuite, "GetGlyphRunsIterator")) return e;
  LineObject* l = textRefs().line.find(line);
  if (!l || !it) return kBadParameterErr;
  *it = textRefs().runs.add<GlyphRunsIteratorRef>(RunsObject{l->thread, l->doc, l->line, 0});
  return kNoErr;
}

HostErr LineRange(TextLineRef line, TextRangeRef* range) {
  if (HostErr e = host::EnterCall(kATETextLineSuite, "GetTextRange")) return e;
  LineObject* l = textRefs().line.find(line);
  if (!l || !range) return kBadParameterErr;
  *range = textRefs().ranges.add<TextRangeRef>(RangeObject{l->thread, l->doc, l->line.start, l->line.end});
  return kNoErr;
}

HostErr RunsRelease(GlyphRunsIteratorRef it) {
  if (HostErr e = host::EnterCall(kATEGlyphRunsIteratorSuite, "Release")) return e;
  return textRefs().runs.release(it) ? kNoErr : kBadParameterErr;
}

HostErr RunsIsDone(GlyphRunsIteratorRef it, uint8_t* done) {
  if (HostErr e = host::EnterCall(kATEGlyphRunsIteratorSuite, "IsDone")) return e;
  RunsObject* r = textRefs().runs.find(it);
  if (!r || !done) return kBadParameterErr;
  *done = r->index >= r->line.runs.size() ? 1 : 0;
  return kNoErr;
}

HostErr RunsNext(GlyphRunsIteratorRef it) {
  if (HostErr e = host::EnterCall(kATEGlyphRunsIteratorSuite, "Next")) return e;
  RunsObject* r = textRefs().runs.find(it);
  if (!r) return kBadParameterErr;
  // Stops at the end, like LinesNext.
  if (r->index < r->line.runs.size()) ++r->index;
  return kNoErr;
}

HostErr RunsItem(GlyphRunsIteratorRef it, GlyphRunRef* run) {
  if (HostErr e = host::EnterCall(kATEGlyphRunsIteratorSuite, "Item")) return e;
  RunsObject* r = textRefs().runs.find(it);
  // Each successful call adds a separate run reference, which RunRelease gives back.
  if (!r || !run || r->index >= r->line.runs.size()) return kBadParameterErr;
  *run = textRefs().run.add<GlyphRunRef>(RunObject{r->thread, r->doc, r->line.runs[r->index]});
  return kNoErr;
}

RunObject* Run(GlyphRunRef ref) { return textRefs().run.find(ref); }

HostErr RunRelease(GlyphRunRef run) {
  if (HostErr e = host::EnterCall(kATEGlyphRunSuite, "Release")) return e;
  return textRefs().run.release(run) ? kNoErr : kBadParameterErr;
}

HostErr RunRange(GlyphRunRef ref, TextRangeRef* range) {
  if (HostErr e = host::EnterCall(kATEGlyphRunSuite, "GetTextRange")) return e;
  RunObject* r = Run(ref);
  if (!r || !range) return kBadParameterErr;
  *range = textRefs().ranges.add<TextRangeRef>(RangeObject{r->thread, r->doc, r->run.start, r->run.end});
  return kNoErr;
}

// The run's characters as laid out (at most 255 units).
HostErr RunContents(GlyphRunRef ref, TextUnit* text, int32_t max, int32_t* length) {
  if (HostErr e = host::EnterCall(kATEGlyphRunSuite, "GetContents")) return e;
  RunObject* r = Run(ref);
  if (!r || max < 0 || (max > 0 && !text)) return kBadParameterErr;
  const std::u16string& s = r->thread->story->text();
  // The end is clamped to the story text. For example, a run 10..300 over 200 units gives end 200
  // and n = 190.
  int32_t end = std::min<int32_t>(r->run.end, static_cast<int32_t>(s.size()));
  // A start past the clamped end gives 0 rather than a negative count. Output is capped at 255
  // units.
  int32_t n = std::min(std::max(end - r->run.start, 0), 255);
  for (int32_t i = 0; i < n && i < max; ++i) text[i] = s[static_cast<size_t>(r->run.start + i)];
  // *length is n rather than the number of units copied, so a call with max 0 and null text learns
  // the length first.
  if (length) *length = n;
  return kNoErr;
}

HostErr RunCharacterCount(GlyphRunRef ref, int32_t* count) {
  if (HostErr e = host::EnterCall(kATEGlyphRunSuite, "GetCharacterCount")) return e;
  RunObject* r = Run(ref);
  if (!r || !count) return kBadParameterErr;
  *count = r->run.end - r->run.start;
  return kNoErr;
}

HostErr RunOrigins(GlyphRunRef ref, RealPoint* origins, int32_t max, int32_t* count) {
  if (HostErr e = host::EnterCall(kATEGlyphRunSuite, "GetOrigins")) return e;
  RunObject* r = Run(ref);
  if (!r || !count || max < 0 || (max > 0 && !origins)) return kBadParameterErr;
  const auto& o = r->run.origins;
  *count = static_cast<int32_t>(o.size());
  std::copy_n(o.begin(), std::min<size_t>(o.size(), static_cast<size_t>(max)), origins);
  return kNoErr;
}

HostErr RunFeatures(GlyphRunRef ref, CharFeaturesRef* features) {
  if (HostErr e = host::EnterCall(kATEGlyphRunSuite, "GetCharFeatures")) return e;
  RunObject* r = Run(ref);
  if (!r || !features) return kBadParameterErr;
  *features = textRefs().charFeatures.add<CharFeaturesRef>(FeaturesObject{r->run.features, r->run.features});
  return kNoErr;
}

const ATETextFrameSuite kFrame = {FrameAddRef, FrameRelease, GetMatrix, FrameTextRange, GetTextLinesIterator};
const TextLinesIteratorSuite kLines = {LinesRelease, LinesIsDone, LinesNext, LinesItem};
const TextLineSuite kLine = {LineRelease, LineRuns, LineRange};
const GlyphRunsIteratorSuite kRuns = {RunsRelease, RunsIsDone, RunsNext, RunsItem};
const GlyphRunSuite kRun = {RunRelease, RunRange, RunContents, RunCharacterCount, RunOrigins, RunFeatures};
// && short-circuits, so if one registration returns false, the suites after it are not registered
// and registered is false.
const bool registered = host::RegisterSuite(kATETextFrameSuite, &kFrame) &&
                        host::RegisterSuite(kATETextLinesIteratorSuite, &kLines) &&
                        host::RegisterSuite(kATETextLineSuite, &kLine) &&
                        host::RegisterSuite(kATEGlyphRunsIteratorSuite, &kRuns) &&
                        host::RegisterSuite(kATEGlyphRunSuite, &kRun);

}  // namespace
