// Kinsoku and moji-kumi sets: the application's from the host configuration,
// the document's moji-kumi sets from the current document.
#include "sdk/text/TextResourcesSuite.h"

#include <algorithm>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextRefs.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// Picks the list a call reads from. The application scope maps to the configuration's kinsoku or
// moji-kumi list. Any scope other than application or document yields null, which callers turn
// into a bad parameter. The document scope yields the current document's moji-kumi list.
const std::vector<std::u16string>* Sets(bool kinsoku, int32_t scope) {
  static const std::vector<std::u16string> none;
  if (scope == kApplicationResources) return kinsoku ? &documents().config.kinsokuSets : &documents().config.mojiKumiSets;
  if (scope != kDocumentResources) return nullptr;
  // Document-scope kinsoku sets, and any document scope with no current document, get this empty
  // static list instead of an error, so the size is 0 and every index is out of range.
  if (kinsoku || !documents().current()) return &none;
  return &documents().current()->mojiKumiSets;
}

// Reports the element count of the chosen list. An unknown scope or a null out pointer both give
// kBadParameterErr and leave *count unwritten.
HostErr Size(bool kinsoku, int32_t scope, int32_t* count) {
  const auto* sets = Sets(kinsoku, scope);
  if (!sets || !count) return kBadParameterErr;
  *count = static_cast<int32_t>(sets->size());
  return kNoErr;
}

// The index is checked against the list's current size, so a list of 3 accepts 0 to 2. The handle
// comes from internSetName for that name, and a null from it is reported as a bad parameter rather
// than success.
HostErr Item(bool kinsoku, int32_t scope, int32_t index, const void** set) {
  const auto* sets = Sets(kinsoku, scope);
  if (!sets || !set || index < 0 || index >= static_cast<int32_t>(sets->size())) return kBadParameterErr;
  *set = internSetName((*sets)[static_cast<size_t>(index)]);
  return *set ? kNoErr : kBadParameterErr;
}

// Treats the handle as a std::u16string once isSetName accepts it. At most max units are copied,
// with no terminator, and *length gets the full size. A 10-unit name with max 4 copies 4 and
// reports 10, and max 0 with a null buffer only asks for the length.
HostErr Name(const void* set, TextUnit* name, int32_t max, int32_t* length) {
  if (!set || !isSetName(set) || max < 0 || (max > 0 && !name)) return kBadParameterErr;
  const auto& n = *static_cast<const std::u16string*>(set);
  std::copy_n(n.begin(), std::min<size_t>(n.size(), static_cast<size_t>(max)), name);
  if (length) *length = static_cast<int32_t>(n.size());
  return kNoErr;
}

HostErr KinsokuSize(int32_t scope, int32_t* count) {
  // Each entry point first passes its suite and operation name to EnterCall, and any error from it
  // is returned before the arguments are looked at.
  if (HostErr e = host::EnterCall(kATEKinsokuSetSuite, "GetSize")) return e;
  return Size(true, scope, count);
}
HostErr KinsokuItem(int32_t scope, int32_t index, KinsokuRef* set) {
  if (HostErr e = host::EnterCall(kATEKinsokuSetSuite, "Item")) return e;
  const void* p = nullptr;
  HostErr e = Item(true, scope, index, &p);
  // The out handle is written only on success, so on failure it keeps what the caller put there.
  if (e == kNoErr) *set = static_cast<KinsokuRef>(const_cast<void*>(p));
  return e;
}
HostErr KinsokuName(KinsokuRef set, TextUnit* name, int32_t max, int32_t* length) {
  if (HostErr e = host::EnterCall(kATEKinsokuSetSuite, "GetName")) return e;
  return Name(set, name, max, length);
}
HostErr MojiKumiSize(int32_t scope, int32_t* count) {
  if (HostErr e = host::EnterCall(kATEMojiKumiSetSuite, "GetSize")) return e;
  return Size(false, scope, count);
}
HostErr MojiKumiItem(int32_t scope, int32_t index, MojiKumiRef* set) {
  if (HostErr e = host::EnterCall(kATEMojiKumiSetSuite, "Item")) return e;
  const void* p = nullptr;
  HostErr e = Item(false, scope, index, &p);
  if (e == kNoErr) *set = static_cast<MojiKumiRef>(const_cast<void*>(p));
  return e;
}
HostErr MojiKumiName(MojiKumiRef set, TextUnit* name, int32_t max, int32_t* length) {
  if (HostErr e = host::EnterCall(kATEMojiKumiSetSuite, "GetName")) return e;
  return Name(set, name, max, length);
}

// Function tables follow the field order of the suite structs. Registration runs at static
// initialization, and because of the && the moji-kumi suite is registered only if the kinsoku one
// was.
const KinsokuSetSuite kKinsoku = {KinsokuSize, KinsokuItem, KinsokuName};
const MojiKumiSetSuite kMojiKumi = {MojiKumiSize, MojiKumiItem, MojiKumiName};
const bool registered = host::RegisterSuite(kATEKinsokuSetSuite, &kKinsoku) &&
                        host::RegisterSuite(kATEMojiKumiSetSuite, &kMojiKumi);

}  // namespace
