/*
 * Implements the custom color suite over the current document's custom color entries and registers
 * its seven functions under kAICustomColorSuite during static initialization. Every entry point
 * first runs host::EnterCall and returns its error unchanged. Handles are resolved through
 * documents() by their stored handle value, not by position. Creating, counting, indexing and
 * looking up by name all need a current document, and a color is accepted only when its kind is
 * four-color or three-color.
 */
#include "sdk/suites/CustomColorSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// Expands to an early return of the EnterCall error, so it must be the first statement and works
// only in functions returning HostErr.
#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAICustomColorSuite, op)) return e_

CustomColorEntry* Find(CustomColorHandle h) { return documents().customColor(handleValue(h)); }
CustomColorHandle HandleOf(const CustomColorEntry& e) { return toHandle<CustomColorHandle>(e.handle); }

// A null color fails here, so the creator and the setter reject it with kBadParameterErr.
bool Valid(const CustomColor* c) { return c && (c->kind == kCustomFourColor || c->kind == kCustomThreeColor); }

HostErr NewCustomColor(const CustomColor* color, const char* name, CustomColorHandle* custom) {
  ENTER("NewCustomColor");
  Document* d = documents().current();
  // The missing document is checked before the arguments, so a null name with no document yields
  // kMissingErr, not kBadParameterErr.
  if (!d) return kMissingErr;
  if (!Valid(color) || !name || !custom) return kBadParameterErr;
  CustomColorEntry* e = d->newCustomColor(name, *color);
  // The document may refuse to create the entry; that is reported as a bad parameter, and *custom
  // is left untouched.
  if (!e) return kBadParameterErr;
  *custom = HandleOf(*e);
  return kNoErr;
}

HostErr GetCustomColor(CustomColorHandle h, CustomColor* color) {
  ENTER("GetCustomColor");
  CustomColorEntry* e = Find(h);
  if (!e || !color) return kBadParameterErr;
  *color = e->color;
  return kNoErr;
}

HostErr SetCustomColor(CustomColorHandle h, const CustomColor* color) {
  ENTER("SetCustomColor");
  CustomColorEntry* e = Find(h);
  if (!e || !Valid(color)) return kBadParameterErr;
  e->color = *color;
  return kNoErr;
}

HostErr GetCustomColorName(CustomColorHandle h, char* name, int32_t max) {
  ENTER("GetCustomColorName");
  CustomColorEntry* e = Find(h);
  if (!e) return kBadParameterErr;
  return copyOut(e->name, name, max);
}

HostErr CountCustomColors(int32_t* count) {
  ENTER("CountCustomColors");
  if (!count) return kBadParameterErr;
  Document* d = documents().current();
  *count = d ? static_cast<int32_t>(d->customColors.size()) : 0;
  return kNoErr;
}

HostErr GetNthCustomColor(int32_t index, CustomColorHandle* custom) {
  ENTER("GetNthCustomColor");
  Document* d = documents().current();
  // The index is range-checked as signed before the size_t cast: with 3 entries, index 2 succeeds
  // while 3 and -1 fail.
  if (!custom || !d || index < 0 || static_cast<size_t>(index) >= d->customColors.size()) return kBadParameterErr;
  *custom = HandleOf(d->customColors[static_cast<size_t>(index)]);
  return kNoErr;
}

HostErr GetCustomColorByName(const char* name, CustomColorHandle* custom) {
  ENTER("GetCustomColorByName");
  if (!name || !custom) return kBadParameterErr;
  // A linear search where the earliest entry with an exact name match wins; with no document, or
  // no match, the result is kMissingErr.
  if (Document* d = documents().current())
    for (const auto& e : d->customColors)
      if (e.name == name) {
        *custom = HandleOf(e);
        return kNoErr;
      }
  return kMissingErr;
}

// The functions must appear in the same order as the suite struct's fields.
const CustomColorSuite kTable = {NewCustomColor,     GetCustomColor,    SetCustomColor,      GetCustomColorName,
                                 CountCustomColors, GetNthCustomColor, GetCustomColorByName};
const bool registered = host::RegisterSuite(kAICustomColorSuite, &kTable);

}  // namespace
