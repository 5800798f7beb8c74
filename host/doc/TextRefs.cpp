/*
 * Keeps the process-wide reference tables, which are emptied on host reset, the interned kinsoku
 * and moji-kumi set names, and the lookup of character and paragraph defaults.
 */
#include "host/doc/TextRefs.h"

#include <set>

#include "host/core/Reset.h"

namespace host::doc {

TextRefs& textRefs() {
  static TextRefs refs;
  return refs;
}

namespace {
const bool registered = host::OnReset([] { textRefs() = TextRefs{}; });

std::set<std::u16string>& setNames() {
  static std::set<std::u16string> names;
  return names;
}
}  // namespace

const std::u16string* internSetName(const std::u16string& name) {
  if (name.empty()) return nullptr;
  // std::set nodes never move, so the returned pointer stays valid; interning the same name twice
  // returns the same pointer.
  return &*setNames().insert(name).first;
}

// Compares addresses only, by a linear scan of all interned names.
bool isSetName(const void* ref) {
  for (const auto& n : setNames())
    if (&n == ref) return true;
  return false;
}

// Falls back from the given document to the current one, then to built-in defaults.
const FeatureSet& charDefaultsOf(const Document* doc) {
  static const FeatureSet fallback = defaultCharFeatures(0);
  if (doc) return doc->charDefaults;
  if (Document* d = documents().current()) return d->charDefaults;
  return fallback;
}

const FeatureSet& paraDefaultsOf(const Document* doc) {
  static const FeatureSet fallback = defaultParaFeatures();
  if (doc) return doc->paraDefaults;
  if (Document* d = documents().current()) return d->paraDefaults;
  return fallback;
}

}  // namespace host::doc
