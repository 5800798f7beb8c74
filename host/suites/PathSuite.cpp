/*
 * Path suite over path art: the segment count, reading and writing ranges of segments, and the
 * closed and guide flags. Segments live in one vector on the art, while the interface counts and
 * indexes them with int16_t.
 */
#include "sdk/suites/PathSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIPathSuite, op)) return e_

Art* FindPath(ArtHandle h) { return findArtOfType(h, kPathArt); }

HostErr GetPathSegmentCount(ArtHandle h, int16_t* count) {
  ENTER("GetPathSegmentCount");
  Art* a = FindPath(h);
  if (!a || !count) return kBadParameterErr;
  *count = static_cast<int16_t>(a->segments.size());
  return kNoErr;
}

// Growing fills the new slots with copies of the last segment, or with default segments if there
// are none; shrinking drops the tail. With 3 segments, a count of 5 copies segment 2 into slots 3
// and 4.
HostErr SetPathSegmentCount(ArtHandle h, int16_t count) {
  ENTER("SetPathSegmentCount");
  Art* a = FindPath(h);
  if (!a || count < 0) return kBadParameterErr;
  PathSegment fill = a->segments.empty() ? PathSegment{} : a->segments.back();
  a->segments.resize(static_cast<size_t>(count), fill);
  return kNoErr;
}

HostErr GetPathSegments(ArtHandle h, int16_t first, int16_t count, PathSegment* out) {
  ENTER("GetPathSegments");
  Art* a = FindPath(h);
  // first+count is computed in int and must not pass the current size; a count of 0 needs no
  // output buffer.
  if (!a || first < 0 || count < 0 || first + count > static_cast<int32_t>(a->segments.size()) ||
      (count > 0 && !out))
    return kBadParameterErr;
  std::copy(a->segments.begin() + first, a->segments.begin() + first + count, out);
  return kNoErr;
}

HostErr SetPathSegments(ArtHandle h, int16_t first, int16_t count, const PathSegment* in) {
  ENTER("SetPathSegments");
  Art* a = FindPath(h);
  // first may equal the size, which appends. With 4 segments, first 4 and count 2 grow the path to
  // 6 before copying.
  if (!a || first < 0 || count < 0 || first > static_cast<int32_t>(a->segments.size()) || (count > 0 && !in))
    return kBadParameterErr;
  if (first + count > static_cast<int32_t>(a->segments.size())) a->segments.resize(static_cast<size_t>(first + count));
  std::copy(in, in + count, a->segments.begin() + first);
  return kNoErr;
}

HostErr GetPathClosed(ArtHandle h, uint8_t* v) {
  ENTER("GetPathClosed");
  // Both flags go through the shared helpers with a pointer to the Art member.
  return getFlag(FindPath(h), v, &Art::closed);
}
HostErr SetPathClosed(ArtHandle h, uint8_t v) {
  ENTER("SetPathClosed");
  return setFlag(FindPath(h), v, &Art::closed);
}
HostErr GetPathGuide(ArtHandle h, uint8_t* v) {
  ENTER("GetPathGuide");
  return getFlag(FindPath(h), v, &Art::guide);
}
HostErr SetPathGuide(ArtHandle h, uint8_t v) {
  ENTER("SetPathGuide");
  return setFlag(FindPath(h), v, &Art::guide);
}

const PathSuite kTable = {GetPathSegmentCount, SetPathSegmentCount, GetPathSegments, SetPathSegments,
                          GetPathClosed,       SetPathClosed,       GetPathGuide,    SetPathGuide};
const bool registered = host::RegisterSuite(kAIPathSuite, &kTable);

}  // namespace
