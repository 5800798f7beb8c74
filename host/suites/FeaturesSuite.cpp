// The character and paragraph feature suites: one implementation over both kinds.
#include "sdk/text/FeaturesSuite.h"

#include <algorithm>
#include <type_traits>

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextRefs.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

// Chooses at compile time, for characters (true) or paragraphs (false), the handle type, suite
// name, reference table, per-id value type and default set. Every template below is instantiated
// once per kind.
template <bool Char>
struct Kind {
  using Ref = std::conditional_t<Char, CharFeaturesRef, ParaFeaturesRef>;
  static constexpr const char* suite = Char ? kATECharFeaturesSuite : kATEParaFeaturesSuite;
  static RefTable<FeaturesObject>& table() { return Char ? textRefs().charFeatures : textRefs().paraFeatures; }
  // An out-of-range id, such as -1 or exactly kCharFeatureCount, yields a value-initialized type.
  // Clear treats that as an unknown feature.
  static FeatureValueType type(int32_t id) {
    if (Char) return id >= 0 && id < kCharFeatureCount ? kCharFeatureTypes[id] : FeatureValueType{};
    return id >= 0 && id < kParaFeatureCount ? kParaFeatureTypes[id] : FeatureValueType{};
  }
  static const FeatureSet& defaults() { return Char ? charDefaultsOf(nullptr) : paraDefaultsOf(nullptr); }
};

// Uses Kind<Char>::suite, so a `Char` must be in scope: either the template parameter or the local
// constexpr bool in the non-template functions below.
#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(Kind<Char>::suite, op)) return e_

template <bool Char>
HostErr New(typename Kind<Char>::Ref* out) {
  ENTER("New");
  if (!out) return kBadParameterErr;
  *out = Kind<Char>::table().template add<typename Kind<Char>::Ref>(FeaturesObject{Kind<Char>::defaults(), {}});
  return kNoErr;
}

template <bool Char>
HostErr Clone(typename Kind<Char>::Ref ref, typename Kind<Char>::Ref* out) {
  ENTER("Clone");
  FeaturesObject* f = Kind<Char>::table().find(ref);
  if (!f || !out) return kBadParameterErr;
  *out = Kind<Char>::table().template add<typename Kind<Char>::Ref>(*f);
  return kNoErr;
}

template <bool Char>
HostErr AddRef(typename Kind<Char>::Ref ref) {
  ENTER("AddRef");
  // An unknown ref fails with kBadParameterErr, and so does a release the table refuses.
  return Kind<Char>::table().addRef(ref) ? kNoErr : kBadParameterErr;
}

template <bool Char>
HostErr Release(typename Kind<Char>::Ref ref) {
  ENTER("Release");
  return Kind<Char>::table().release(ref) ? kNoErr : kBadParameterErr;
}

// Reads a feature of the expected type: its value and whether it is assigned.
template <bool Char>
const FeatureValue* Read(typename Kind<Char>::Ref ref, int32_t id, FeatureValueType want, uint8_t* assigned) {
  // Fails on an unknown ref or when the id's declared type is not the requested one. That check is
  // what makes the std::get calls in the getters match the stored alternative.
  FeaturesObject* f = Kind<Char>::table().find(ref);
  if (!f || Kind<Char>::type(id) != want) return nullptr;
  // A written feature lives in the assigned set only; the full set keeps what it was read as.
  const FeatureValue* v = f->assigned.find(id);
  // The flag is written as soon as the type matches, even if neither set then holds a value and
  // the caller later gets an error.
  if (assigned) *assigned = v ? 1 : 0;
  // An assigned value takes precedence; otherwise the full set supplies the value.
  return v ? v : f->values.find(id);
}

template <bool Char>
HostErr Write(typename Kind<Char>::Ref ref, int32_t id, FeatureValueType want, FeatureValue v) {
  FeaturesObject* f = Kind<Char>::table().find(ref);
  if (!f || Kind<Char>::type(id) != want) return kBadParameterErr;
  // Writes go only to the assigned set, replacing any earlier assignment; the full set keeps its
  // old value.
  f->assigned.values[id] = std::move(v);
  return kNoErr;
}

template <bool Char>
HostErr GetBool(typename Kind<Char>::Ref ref, int32_t id, uint8_t* value, uint8_t* assigned) {
  ENTER("GetBool");
  const FeatureValue* v = Read<Char>(ref, id, kFeatureBool, assigned);
  // The null value pointer is checked after Read, so *assigned may already have been written when
  // this returns an error.
  if (!v || !value) return kBadParameterErr;
  *value = std::get<bool>(*v) ? 1 : 0;
  return kNoErr;
}

template <bool Char>
HostErr GetInt(typename Kind<Char>::Ref ref, int32_t id, int32_t* value, uint8_t* assigned) {
  ENTER("GetInt");
  const FeatureValue* v = Read<Char>(ref, id, kFeatureInt, assigned);
  if (!v || !value) return kBadParameterErr;
  *value = std::get<int32_t>(*v);
  return kNoErr;
}

template <bool Char>
HostErr GetReal(typename Kind<Char>::Ref ref, int32_t id, Real* value, uint8_t* assigned) {
  ENTER("GetReal");
  const FeatureValue* v = Read<Char>(ref, id, kFeatureReal, assigned);
  if (!v || !value) return kBadParameterErr;
  *value = std::get<Real>(*v);
  return kNoErr;
}

template <bool Char>
HostErr SetBool(typename Kind<Char>::Ref ref, int32_t id, uint8_t value) {
  ENTER("SetBool");
  return Write<Char>(ref, id, kFeatureBool, value != 0);
}

template <bool Char>
HostErr SetInt(typename Kind<Char>::Ref ref, int32_t id, int32_t value) {
  ENTER("SetInt");
  return Write<Char>(ref, id, kFeatureInt, value);
}

template <bool Char>
HostErr SetReal(typename Kind<Char>::Ref ref, int32_t id, Real value) {
  ENTER("SetReal");
  return Write<Char>(ref, id, kFeatureReal, value);
}

template <bool Char>
HostErr Clear(typename Kind<Char>::Ref ref, int32_t id) {
  ENTER("Clear");
  FeaturesObject* f = Kind<Char>::table().find(ref);
  // Any known id is accepted, whatever its type.
  if (!f || Kind<Char>::type(id) == FeatureValueType{}) return kBadParameterErr;
  f->assigned.values.erase(id);
  // Clearing drops the assignment and resets the full value to the default when the defaults hold
  // this id; otherwise the full value is left as it was.
  if (const FeatureValue* d = Kind<Char>::defaults().find(id)) f->values.values[id] = *d;
  return kNoErr;
}

// Character-only value kinds.
HostErr GetFont(CharFeaturesRef ref, int32_t id, TextFontRef* value, uint8_t* assigned) {
  // Lets ENTER pick the character suite's name outside a template.
  constexpr bool Char = true;
  ENTER("GetFont");
  const FeatureValue* v = Read<true>(ref, id, kFeatureFont, assigned);
  if (!v || !value) return kBadParameterErr;
  *value = toHandle<TextFontRef>(std::get<uint64_t>(*v));
  return kNoErr;
}

HostErr SetFont(CharFeaturesRef ref, int32_t id, TextFontRef value) {
  constexpr bool Char = true;
  ENTER("SetFont");
  // Only a font key that config knows can be assigned.
  if (!documents().config.font(handleValue(value))) return kBadParameterErr;
  return Write<true>(ref, id, kFeatureFont, handleValue(value));
}

HostErr GetColor(CharFeaturesRef ref, int32_t id, FxColor* value, uint8_t* assigned) {
  constexpr bool Char = true;
  ENTER("GetColor");
  const FeatureValue* v = Read<true>(ref, id, kFeatureColor, assigned);
  if (!v || !value) return kBadParameterErr;
  *value = std::get<SharedColor>(*v).get();
  return kNoErr;
}

HostErr SetColor(CharFeaturesRef ref, int32_t id, const FxColor* value) {
  constexpr bool Char = true;
  ENTER("SetColor");
  if (!value) return kBadParameterErr;
  return Write<true>(ref, id, kFeatureColor, *value);
}

HostErr GetRealArray(CharFeaturesRef ref, int32_t id, Real* values, int32_t max, int32_t* count,
                     uint8_t* assigned) {
  constexpr bool Char = true;
  ENTER("GetRealArray");
  const FeatureValue* v = Read<true>(ref, id, kFeatureRealArray, assigned);
  // max 0 with null values is allowed, so a caller can ask for just the length.
  if (!v || !count || max < 0 || (max > 0 && !values)) return kBadParameterErr;
  const auto& a = std::get<std::vector<Real>>(*v);
  *count = static_cast<int32_t>(a.size());
  // count reports the full length while only min(size, max) elements are copied: with 5 stored and
  // max 3, count is 5 and 3 values are written.
  std::copy_n(a.begin(), std::min<size_t>(a.size(), static_cast<size_t>(max)), values);
  return kNoErr;
}

HostErr SetRealArray(CharFeaturesRef ref, int32_t id, const Real* values, int32_t count) {
  constexpr bool Char = true;
  ENTER("SetRealArray");
  // count is bounded by kMaxFeatureArray; count 0 with null values stores an empty array.
  if (count < 0 || count > kMaxFeatureArray || (count > 0 && !values)) return kBadParameterErr;
  return Write<true>(ref, id, kFeatureRealArray, std::vector<Real>(values, values + count));
}

// Paragraph-only: kinsoku and moji-kumi sets, by interned name.
template <FeatureValueType T, class R>
HostErr GetSet(ParaFeaturesRef ref, R* value, uint8_t* assigned) {
  // The feature id follows from T alone, so one template serves both sets.
  int32_t id = T == kFeatureKinsoku ? kParaKinsoku : kParaMojiKumi;
  const FeatureValue* v = Read<false>(ref, id, T, assigned);
  if (!v || !value) return kBadParameterErr;
  *value = reinterpret_cast<R>(const_cast<std::u16string*>(internSetName(std::get<SetName>(*v).name)));
  return kNoErr;
}

template <FeatureValueType T>
HostErr SetSet(ParaFeaturesRef ref, const void* set) {
  int32_t id = T == kFeatureKinsoku ? kParaKinsoku : kParaMojiKumi;
  // A null set is allowed and stores a default-constructed SetName; a non-null one must pass
  // isSetName.
  if (set && !isSetName(set)) return kBadParameterErr;
  SetName name;
  if (set) name.name = *static_cast<const std::u16string*>(set);
  return Write<false>(ref, id, T, name);
}

HostErr GetKinsoku(ParaFeaturesRef ref, KinsokuRef* v, uint8_t* a) {
  constexpr bool Char = false;
  ENTER("GetKinsoku");
  return GetSet<kFeatureKinsoku>(ref, v, a);
}
HostErr GetMojiKumi(ParaFeaturesRef ref, MojiKumiRef* v, uint8_t* a) {
  constexpr bool Char = false;
  ENTER("GetMojiKumi");
  return GetSet<kFeatureMojiKumi>(ref, v, a);
}
HostErr SetKinsoku(ParaFeaturesRef ref, KinsokuRef v) {
  constexpr bool Char = false;
  ENTER("SetKinsoku");
  return SetSet<kFeatureKinsoku>(ref, v);
}
HostErr SetMojiKumi(ParaFeaturesRef ref, MojiKumiRef v) {
  constexpr bool Char = false;
  ENTER("SetMojiKumi");
  return SetSet<kFeatureMojiKumi>(ref, v);
}

// The entries must follow the field order of CharFeaturesSuite; only the character table has font,
// color and real-array entries.
const CharFeaturesSuite kChar = {
    &New<true>,
    &Clone<true>,
    &AddRef<true>,
    &Release<true>,
    &GetBool<true>,
    &GetInt<true>,
    &GetReal<true>,
    GetFont,
    GetColor,
    GetRealArray,
    &SetBool<true>,
    &SetInt<true>,
    &SetReal<true>,
    SetFont,
    SetColor,
    SetRealArray,
    &Clear<true>};

// The paragraph table has kinsoku and moji-kumi entries in place of the character-only ones.
const ParaFeaturesSuite kPara = {
    &New<false>,
    &Clone<false>,
    &AddRef<false>,
    &Release<false>,
    &GetBool<false>,
    &GetInt<false>,
    &GetReal<false>,
    GetKinsoku,
    GetMojiKumi,
    &SetBool<false>,
    &SetInt<false>,
    &SetReal<false>,
    SetKinsoku,
    SetMojiKumi,
    &Clear<false>};

// If the character suite fails to register, the paragraph suite is skipped, and registered is
// false.
const bool registered = host::RegisterSuite(kATECharFeaturesSuite, &kChar) &&
                        host::RegisterSuite(kATEParaFeaturesSuite, &kPara);

}  // namespace
