/*
 * Pattern suite: patterns are created in the current document and found through
 * documents().pattern by handle. SetPatternArt stores a duplicate of the given art and disposes of
 * any earlier copy, so the pattern owns its art apart from the source. Lookup by name scans the
 * current document's patterns.
 */
#include "sdk/suites/PatternSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIPatternSuite, op)) return e_

HostErr NewPattern(PatternHandle* pattern) {
  ENTER("NewPattern");
  Document* doc = documents().current();
  if (!doc || !pattern) return kBadParameterErr;
  *pattern = toHandle<PatternHandle>(doc->newPattern()->handle);
  return kNoErr;
}

HostErr SetPatternArt(PatternHandle h, ArtHandle art) {
  ENTER("SetPatternArt");
  PatternEntry* p = documents().pattern(handleValue(h));
  Art* a = findArt(art);
  // The source must not be on a layer and must belong to the current document.
  if (!p || !a || a->layer || a->doc != documents().current()) return kBadParameterErr;
  Document& doc = *a->doc;
  // The copy is made before the old art is disposed of, so the old art is never in use once freed.
  Art* copy = doc.duplicate(a);
  if (p->art) doc.dispose(p->art);
  p->art = copy;
  return kNoErr;
}

HostErr GetPatternArt(PatternHandle h, ArtHandle* art) {
  ENTER("GetPatternArt");
  PatternEntry* p = documents().pattern(handleValue(h));
  if (!p || !art) return kBadParameterErr;
  *art = artHandle(p->art);
  return kNoErr;
}

HostErr SetPatternName(PatternHandle h, const char* name) {
  ENTER("SetPatternName");
  PatternEntry* p = documents().pattern(handleValue(h));
  if (!p || !name) return kBadParameterErr;
  p->name = name;
  return kNoErr;
}

HostErr GetPatternByName(const char* name, PatternHandle* pattern) {
  ENTER("GetPatternByName");
  if (!name || !pattern) return kBadParameterErr;
  // An empty name never matches. Names are not kept unique, so the first pattern in list order
  // with that name wins.
  if (Document* doc = documents().current(); doc && *name)
    for (const PatternEntry& p : doc->patterns)
      if (p.name == name) {
        *pattern = toHandle<PatternHandle>(p.handle);
        return kNoErr;
      }
  return kMissingErr;
}

const PatternSuite kTable = {NewPattern, SetPatternArt, GetPatternArt, SetPatternName, GetPatternByName};
const bool registered = host::RegisterSuite(kAIPatternSuite, &kTable);

}  // namespace
