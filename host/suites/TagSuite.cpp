/*
 * Keeps named, typed string tags in each art object's tags list. SetTag updates an existing tag in
 * place or appends a new one, so names stay unique and GetNthTag indexes in creation order. GetTag
 * reports kMissingErr both for an absent name and for a type mismatch.
 */
#include "sdk/suites/TagSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAITagSuite, op)) return e_

Tag* FindTag(Art* a, const char* name) {
  // A linear search that returns the first tag whose name matches.
  for (auto& t : a->tags)
    if (t.name == name) return &t;
  return nullptr;
}

HostErr GetTag(ArtHandle h, const char* name, const char* type, char* value, int32_t max) {
  ENTER("GetTag");
  Art* a = findArt(h);
  if (!a || !name || !type) return kBadParameterErr;
  Tag* t = FindTag(a, name);
  // A tag that exists under another type is reported the same way as an absent tag.
  if (!t || t->type != type) return kMissingErr;
  return copyOut(t->value, value, max);
}

HostErr SetTag(ArtHandle h, const char* name, const char* type, const char* value) {
  ENTER("SetTag");
  Art* a = findArt(h);
  if (!a || !name || !type || !value) return kBadParameterErr;
  // An existing tag keeps its position in the list, and its type is replaced along with its value.
  if (Tag* t = FindTag(a, name)) {
    t->type = type;
    t->value = value;
  } else {
    a->tags.push_back({name, type, value});
  }
  return kNoErr;
}

HostErr RemoveTag(ArtHandle h, const char* name) {
  ENTER("RemoveTag");
  Art* a = findArt(h);
  if (!a || !name) return kBadParameterErr;
  for (auto it = a->tags.begin(); it != a->tags.end(); ++it)
    if (it->name == name) {
      // Erasing shifts the index of every later tag down by one.
      a->tags.erase(it);
      return kNoErr;
    }
  return kMissingErr;
}

HostErr CountTags(ArtHandle h, int32_t* count) {
  ENTER("CountTags");
  Art* a = findArt(h);
  if (!a || !count) return kBadParameterErr;
  *count = static_cast<int32_t>(a->tags.size());
  return kNoErr;
}

HostErr GetNthTag(ArtHandle h, int32_t index, char* name, int32_t nameMax, char* type, int32_t typeMax) {
  ENTER("GetNthTag");
  Art* a = findArt(h);
  if (!a || index < 0 || index >= static_cast<int32_t>(a->tags.size())) return kBadParameterErr;
  const Tag& t = a->tags[static_cast<size_t>(index)];
  // Either output buffer may be null to skip it. A copyOut error on the name returns before the
  // type is copied.
  if (name)
    if (HostErr e = copyOut(t.name, name, nameMax)) return e;
  if (type)
    if (HostErr e = copyOut(t.type, type, typeMax)) return e;
  return kNoErr;
}

const TagSuite kTable = {GetTag, SetTag, RemoveTag, CountTags, GetNthTag};
const bool registered = host::RegisterSuite(kAITagSuite, &kTable);

}  // namespace
