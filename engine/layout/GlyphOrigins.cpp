/*
 * Reads glyph positions back from the host's laid-out text frame. ForEachRun walks the frame's
 * lines and their glyph runs in order through the text suites. For each run it builds a
 * GlyphRunView holding the run's first character index (a running sum of earlier runs' character
 * counts), at most 255 text units and the glyph origins, then releases each reference. The three
 * queries first set their result to the unset marker or -1. They then pick from that walk: the run
 * holding a character, the last printable run, or the end of the last printable run.
 */
#include "engine/layout/GlyphOrigins.h"

#include <cfloat>
#include <functional>
#include <vector>

#include "frame/Suites.h"
#include "frame/text/SurrogatePairs.h"

namespace {

// Text units copied per run; the read buffer has one more zeroed slot than this.
constexpr int32_t kRunTextMax = 255;

struct GlyphRunView {
  int32_t first;  // index of the run's first character
  int32_t characters;
  std::vector<TextUnit> text;
  std::vector<RealPoint> origins;
  // A run whose first unit is below 32 is skipped whole, so a run opening with a control character
  // yields no origin even for later characters in it.
  bool Printable() const { return !text.empty() && text[0] >= 32; }
};

// ForEachRun does nothing unless every suite it calls is present.
bool SuitesReady() {
  return sAITextFrame != nullptr && sATETextFrame != nullptr && sATETextLinesIterator != nullptr &&
         sATETextLine != nullptr && sATEGlyphRunsIterator != nullptr && sATEGlyphRun != nullptr;
}

GlyphRunView ReadRun(GlyphRunRef run, int32_t first) {
  GlyphRunView view;
  view.first = first;
  // The character count drives indexing even when the contents cannot be read.
  sATEGlyphRun->GetCharacterCount(run, &view.characters);
  TextUnit text[kRunTextMax + 1] = {};
  int32_t length = 0;
  if (sATEGlyphRun->GetContents(run, text, kRunTextMax, &length) == 0 && length > 0) {
    view.text.assign(text, text + (length < kRunTextMax ? length : kRunTextMax));
  }
  int32_t count = 0;
  // The first call, with no buffer, only asks for the count. The second fills the vector, which is
  // shrunk if fewer origins arrive; a negative count becomes zero.
  sATEGlyphRun->GetOrigins(run, nullptr, 0, &count);
  if (count > 0) {
    view.origins.resize(static_cast<size_t>(count));
    int32_t got = 0;
    sATEGlyphRun->GetOrigins(run, view.origins.data(), count, &got);
    if (got < count) view.origins.resize(static_cast<size_t>(got < 0 ? 0 : got));
  }
  return view;
}

// Calls visit for every glyph run of the frame in line order; runs without origins are counted
// but not visited.
void ForEachRun(ArtHandle textFrame, const std::function<void(const GlyphRunView&)>& visit) {
  if (!SuitesReady()) return;
  TextFrameRef frame = nullptr;
  if (sAITextFrame->GetATETextFrame(textFrame, &frame) != 0 || frame == nullptr) return;
  TextLinesIteratorRef lines = nullptr;
  int32_t counted = 0;
  if (sATETextFrame->GetTextLinesIterator(frame, &lines) == 0 && lines != nullptr) {
    // done starts at 1, so a failing IsDone ends the loop instead of reading an undefined flag.
    for (uint8_t done = 1; sATETextLinesIterator->IsDone(lines, &done) == 0 && !done;
         sATETextLinesIterator->Next(lines)) {
      TextLineRef line = nullptr;
      if (sATETextLinesIterator->Item(lines, &line) != 0 || line == nullptr) continue;
      GlyphRunsIteratorRef runs = nullptr;
      if (sATETextLine->GetGlyphRunsIterator(line, &runs) == 0 && runs != nullptr) {
        for (uint8_t end = 1; sATEGlyphRunsIterator->IsDone(runs, &end) == 0 && !end;
             sATEGlyphRunsIterator->Next(runs)) {
          GlyphRunRef run = nullptr;
          if (sATEGlyphRunsIterator->Item(runs, &run) != 0 || run == nullptr) continue;
          GlyphRunView view = ReadRun(run, counted);
          // The count advances for every run, including those without origins, so later runs keep
          // frame-wide character indexes.
          counted += view.characters;
          if (!view.origins.empty()) visit(view);
          sATEGlyphRun->Release(run);
        }
        sATEGlyphRunsIterator->Release(runs);
      }
      sATETextLine->Release(line);
    }
    sATETextLinesIterator->Release(lines);
  }
  sATETextFrame->Release(frame);
}

void SetUnset(RealPoint* point) {
  point->h = DBL_MAX;
  point->v = DBL_MAX;
}

void Harden(const RealPoint& in, RealPoint* out) {
  // The soft point is kept when the hard/soft suite is absent or the conversion fails.
  if (sAIHardSoft == nullptr || sAIHardSoft->HardenPoint(&in, out) != 0) *out = in;
}

// The glyph of a character unit: a low surrogate belongs to the glyph of its pair.
int32_t GlyphIndexOf(const GlyphRunView& run, int32_t unit) {
  int32_t glyph = -1;
  // Units after a two-unit character do not start a glyph. Example: text A, high, low, B with
  // CharacterUnits reporting 2 at unit 1; unit 3 maps to glyph 2.
  for (int32_t i = 0; i <= unit; ++i) {
    const bool low = i > 0 && CharacterUnits(run.text.data(), static_cast<size_t>(i - 1), run.text.size()) == 2;
    if (!low) ++glyph;
  }
  return glyph;
}

}  // namespace

void GetGlyphOriginAt(ArtHandle textFrame, int32_t charIndex, RealPoint* point) {
  SetUnset(point);
  bool found = false;
  ForEachRun(textFrame, [&](const GlyphRunView& run) {
    // Only the first run containing charIndex is considered, and found is set before the printable
    // test, so a non-printable run ends the search with the point unset.
    if (found || charIndex < run.first || charIndex >= run.first + run.characters) return;
    found = true;
    if (!run.Printable()) return;
    const int32_t glyph = GlyphIndexOf(run, charIndex - run.first);
    if (glyph < 0 || glyph >= static_cast<int32_t>(run.origins.size())) return;
    Harden(run.origins[static_cast<size_t>(glyph)], point);
  });
}

void GetLastGlyphOrigin(ArtHandle textFrame, RealPoint* point) {
  SetUnset(point);
  ForEachRun(textFrame, [&](const GlyphRunView& run) {
    // Every printable run overwrites the point, so the last one visited wins.
    if (run.Printable()) Harden(run.origins.back(), point);
  });
}

int32_t GetPrintableCharCount(ArtHandle textFrame) {
  int32_t past = -1;
  ForEachRun(textFrame, [&](const GlyphRunView& run) {
    // As above, the last printable run sets the result.
    if (run.Printable()) past = run.first + run.characters;
  });
  return past;
}
