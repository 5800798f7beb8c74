// Values, colours, features, stories and path styles read from the document file's tree.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/core/Text.h"
#include "host/io/Base64.h"
#include "host/io/JsonNames.h"
#include "host/io/JsonRead.h"

namespace host::io::reader {

namespace {

// Reads two hex digits per byte, high nibble first, in either case, so "4a" gives 0x4A. Text of
// odd length fails before any digit is read.
std::string fromHex(const std::string& hex) {
  if (hex.size() % 2) fail("hex text of odd length");
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    fail("bad hex digit");
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
  return out;
}

}  // namespace

// A plain string is taken as its bytes unchanged, and other bytes come as {"hex": ...}. Any other
// shape fails, so the function never falls off its end.
std::string bytesFrom(const json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("hex") && j["hex"].is_string()) return fromHex(j["hex"].get<std::string>());
  fail("expected a text or {\"hex\": ...}");
}

// A JSON string must be valid UTF-8 and is converted. Otherwise the bytes from bytesFrom are read
// as UTF-16 units with no further check, so any unit sequence can be carried, lone surrogates
// included.
std::u16string unitsFrom(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!ValidUtf8(s)) fail("text is not UTF-8");
    return host::Utf8ToUtf16(s);
  }
  std::string le = bytesFrom(j);
  if (le.size() % 2) fail("UTF-16 text of odd length");
  std::u16string u;
  // Each unit is stored low byte first: bytes 41 00 give u'A' (0x0041).
  for (size_t i = 0; i < le.size(); i += 2)
    u += static_cast<char16_t>(static_cast<unsigned char>(le[i]) | (static_cast<unsigned char>(le[i + 1]) << 8));
  return u;
}

// Fails with a BadDocument when j is not an object or lacks key. The returned reference points
// into j.
const json& need(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) fail(std::string("missing \"") + key + "\"");
  return j.at(key);
}
// Integers in the tree are accepted and converted. NaN and infinities fail.
Real num(const json& j) {
  if (!j.is_number()) fail("expected a number");
  Real v = j.get<Real>();
  if (!std::isfinite(v)) fail("number out of range");
  return v;
}
// The range is checked in 64 bits before narrowing, so 2147483648 fails instead of wrapping to a
// negative number.
int32_t integer(const json& j) {
  if (!j.is_number_integer()) fail("expected an integer");
  auto v = j.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) fail("integer out of range");
  return static_cast<int32_t>(v);
}
// A missing key, or a j that is not an object, reads as false. A value that is present but not a
// boolean fails instead of being coerced.
bool flag(const json& j, const char* key) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean()) fail(std::string("\"") + key + "\" is not true or false");
  return j[key].get<bool>();
}
std::string text(const json& j) {
  if (!j.is_string()) fail("expected a text");
  return j.get<std::string>();
}

// Needs exactly four finite numbers, read in the order written. No order between the edges is
// checked.
RealRect rectFrom(const json& j) {
  if (!j.is_array() || j.size() != 4) fail("a rectangle has four numbers");
  return {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
}
RealMatrix matrixFrom(const json& j) {
  if (!j.is_array() || j.size() != 6) fail("a matrix has six numbers");
  return {num(j[0]), num(j[1]), num(j[2]), num(j[3]), num(j[4]), num(j[5])};
}

// The document whose colour table spot paints refer to, while one is loaded.
thread_local Document* tColorDocument = nullptr;

// Scopes nest: each saves the document already in effect, and the destructor restores it. The
// pointer is thread_local, so loads on different threads do not see each other's tables.
ColorDocumentScope::ColorDocumentScope(Document* d) : previous(tColorDocument) { tColorDocument = d; }
ColorDocumentScope::~ColorDocumentScope() { tColorDocument = previous; }

// Fails when Base64Decode gives no value. Otherwise the decoded bytes are returned as they are.
std::string imageFrom(const json& j) {
  std::optional<std::string> bytes = Base64Decode(text(j));
  if (!bytes) fail("\"image\" is not base64 text");
  return *bytes;
}

// The matrix starts as identity, so kinds that never read one still carry it. The kind is the
// index of its name in kColorKinds, which is searched up to kGradientColor. A name not in that
// list leaves k at -1.
FxColor colorFrom(const json& j) {
  FxColor c{};
  c.matrix = {1, 0, 0, 1, 0, 0};
  std::string kind = text(need(j, "kind"));
  int k = -1;
  for (int i = 0; i <= kGradientColor; ++i)
    if (kind == kColorKinds[i]) k = i;
  if (k < 0) fail("unknown colour kind \"" + kind + "\"");
  c.kind = k;
  // Checks the array's length and returns a copy of it. The caller then reads each element with
  // num.
  auto triple = [&](const char* key, size_t n) {
    const json& a = need(j, key);
    if (!a.is_array() || a.size() != n) fail(std::string("\"") + key + "\" has the wrong length");
    return a;
  };
  // Fields a kind does not use keep the zero values set above. A kind without a case of its own
  // reads nothing beyond its name.
  switch (k) {
    case kGrayColor: c.gray = num(need(j, "gray")); break;
    case kFourColor: {
      const json a = triple("cmyk", 4);
      c.cyan = num(a[0]), c.magenta = num(a[1]), c.yellow = num(a[2]), c.black = num(a[3]);
      break;
    }
    case kThreeColor: {
      const json a = triple("rgb", 3);
      c.red = num(a[0]), c.green = num(a[1]), c.blue = num(a[2]);
      break;
    }
    case kCustomColor:
      c.tint = num(need(j, "tint"));
      // The index points into the colour table of the active ColorDocumentScope. With no scope
      // active, any index fails. Without "spot", c.custom stays zero.
      if (j.contains("spot")) {
        int32_t i = integer(j["spot"]);
        if (!tColorDocument || i < 0 || static_cast<size_t>(i) >= tColorDocument->customColors.size())
          fail("spot colour outside the colour table");
        c.custom = toHandle<CustomColorHandle>(tColorDocument->customColors[static_cast<size_t>(i)].handle);
      }
      break;
    // Only "matrix" is required here. A shift, scale, rotation, reflect angle or shear that is
    // absent keeps its zero start.
    case kPatternColor: {
      c.matrix = matrixFrom(need(j, "matrix"));
      if (j.contains("shift")) {
        const json a = triple("shift", 2);
        c.shiftDistance = num(a[0]), c.shiftAngle = num(a[1]);
      }
      if (j.contains("scale")) {
        const json a = triple("scale", 2);
        c.scale = {num(a[0]), num(a[1])};
      }
      if (j.contains("rotation")) c.rotation = num(j["rotation"]);
      c.reflect = flag(j, "reflect");
      if (j.contains("reflectAngle")) c.reflectAngle = num(j["reflectAngle"]);
      if (j.contains("shear")) {
        const json a = triple("shear", 2);
        c.shearAngle = num(a[0]), c.shearAxis = num(a[1]);
      }
      if (j.contains("pattern")) {
        int32_t i = integer(j["pattern"]);
        if (!tColorDocument || i < 0 || static_cast<size_t>(i) >= tColorDocument->patterns.size())
          fail("pattern outside the patterns");
        c.pattern = toHandle<PatternHandle>(tColorDocument->patterns[static_cast<size_t>(i)].handle);
      }
      break;
    }
    // Origin, angle, length and matrix are all required. Only the gradient index and the highlight
    // may be absent.
    case kGradientColor: {
      if (j.contains("gradient")) {
        int32_t i = integer(j["gradient"]);
        if (!tColorDocument || i < 0 || static_cast<size_t>(i) >= tColorDocument->gradients.size())
          fail("gradient outside the gradients");
        c.gradient = toHandle<GradientHandle>(tColorDocument->gradients[static_cast<size_t>(i)].handle);
      }
      const json o = triple("origin", 2);
      c.gradientOrigin = {num(o[0]), num(o[1])};
      c.gradientAngle = num(need(j, "angle"));
      c.gradientLength = num(need(j, "length"));
      c.matrix = matrixFrom(need(j, "matrix"));
      if (j.contains("highlight")) {
        const json a = triple("highlight", 2);
        c.highlightAngle = num(a[0]), c.highlightLength = num(a[1]);
      }
      break;
    }
    default: break;
  }
  return c;
}

// ---- features -------------------------------------------------------------

namespace {

// Reads one value in the shape its feature type asks for. A font given by name is resolved through
// config, and the error lists the host's fonts. An unsigned "fontKey" is used directly without
// lookup. Any type with no case of its own is read as UTF-16 text into a SetName.
FeatureValue featureFrom(const json& j, FeatureValueType t, const HostConfig& config) {
  switch (t) {
    case kFeatureBool:
      if (!j.is_boolean()) fail("expected true or false");
      return j.get<bool>();
    case kFeatureInt: return integer(j);
    case kFeatureReal: return num(j);
    case kFeatureFont:
      if (j.is_object() && j.contains("font")) {
        const Font* f = config.fontByName(text(j["font"]));
        if (!f)
          fail("unknown font \"" + j["font"].get<std::string>() + "\" (the host's fonts: " + config.fontNames() + ")");
        return f->key;
      }
      if (j.is_object() && j.contains("fontKey") && j["fontKey"].is_number_unsigned())
        return j["fontKey"].get<uint64_t>();
      fail("expected {\"font\": name}");
    case kFeatureColor: return colorFrom(j);
    case kFeatureRealArray: {
      // An empty array is accepted. At most kMaxFeatureArray numbers may be given.
      if (!j.is_array() || j.size() > kMaxFeatureArray) fail("expected at most six numbers");
      std::vector<Real> a;
      for (const auto& x : j) a.push_back(num(x));
      return a;
    }
    default: return SetName{unitsFrom(j)};
  }
}

// Each key must name a character feature or a paragraph feature, as character chooses. Its value's
// type comes from the matching type table at the same id. An empty object gives an empty set.
FeatureSet featuresFrom(const json& j, bool character, const HostConfig& config) {
  if (!j.is_object()) fail("features must be an object");
  FeatureSet f;
  for (const auto& [name, v] : j.items()) {
    int32_t id = character ? charFeatureByName(name) : paraFeatureByName(name);
    if (id < 0) fail("unknown feature \"" + name + "\"");
    f.values[id] = featureFrom(v, character ? kCharFeatureTypes[id] : kParaFeatureTypes[id], config);
  }
  return f;
}

}  // namespace

// ---- stories --------------------------------------------------------------

std::shared_ptr<Story> storyFrom(const json& j, const HostConfig& config) {
  // The length of the text fixes how many characters the character runs must cover and how many
  // paragraphs the paragraph runs must cover.
  std::u16string t = unitsFrom(need(j, "text"));
  std::vector<CharAttrs> chars;
  if (j.contains("charRuns")) {
    if (!j["charRuns"].is_array()) fail("\"charRuns\" must be a list");
    const json& runs = j["charRuns"];
    // Each run is read inside at(), so a failure is named by its place, for example charRuns[2].
    // The lambda returns 0 only because at returns what load returns.
    for (size_t k = 0; k < runs.size(); ++k) at("charRuns[" + std::to_string(k) + "]", [&] {
      const json& r = runs[k];
      int32_t n = integer(need(r, "length"));
      if (n < 0) fail("negative run length");
      // Counted against the text before anything is made of them.
      if (static_cast<size_t>(n) > t.size() - chars.size()) fail("character runs do not cover the text");
      CharAttrs a;
      a.local = featuresFrom(r.contains("features") ? r["features"] : json::object(), true, config);
      // Appends n copies of one set of attributes, and a zero-length run adds nothing. chars never
      // outgrows t, so the subtraction above cannot wrap.
      chars.insert(chars.end(), static_cast<size_t>(n), a);
      return 0;
    });
  } else {
    // Without runs, every character gets default attributes.
    chars.resize(t.size());
  }
  // Runs that stop short fail here. Runs that overshoot have already failed inside the loop.
  if (chars.size() != t.size()) fail("character runs do not cover the text");
  // Carriage returns separate paragraphs, so a text with none, even an empty one, has one
  // paragraph. The text "a\rb\r" counts 2 + 1 = 3.
  size_t paragraphs = static_cast<size_t>(std::count(t.begin(), t.end(), u'\r')) + 1;
  std::vector<FeatureSet> paras;
  if (j.contains("paraRuns")) {
    if (!j["paraRuns"].is_array()) fail("\"paraRuns\" must be a list");
    const json& runs = j["paraRuns"];
    for (size_t k = 0; k < runs.size(); ++k) at("paraRuns[" + std::to_string(k) + "]", [&] {
      const json& r = runs[k];
      int32_t n = integer(need(r, "count"));
      if (n < 0) fail("negative paragraph count");
      // paras never holds more than paragraphs, so this subtraction cannot wrap either.
      if (static_cast<size_t>(n) > paragraphs - paras.size()) fail("paragraph runs do not cover the paragraphs");
      FeatureSet f = featuresFrom(r.contains("features") ? r["features"] : json::object(), false, config);
      paras.insert(paras.end(), static_cast<size_t>(n), f);
      return 0;
    });
  } else {
    paras.resize(paragraphs);
  }
  if (paras.size() != paragraphs) fail("paragraph runs do not cover the paragraphs");
  if (j.contains("kerns")) {
    if (!j["kerns"].is_array()) fail("\"kerns\" must be a list");
    // Kerns are applied after the runs, so they land on each character's own copy. A later entry
    // for the same index overwrites an earlier one.
    for (const auto& k : j["kerns"]) {
      int32_t i = integer(need(k, "index"));
      int32_t type = integer(need(k, "type"));
      if (i < 0 || static_cast<size_t>(i) >= chars.size()) fail("kern index outside the text");
      // The type must lie between kManualKern and kNoAutoKern inclusive. The value only has to fit
      // in 32 bits.
      if (type < kManualKern || type > kNoAutoKern) fail("unknown kerning type");
      chars[static_cast<size_t>(i)].kernType = type;
      chars[static_cast<size_t>(i)].kernValue = integer(need(k, "value"));
    }
  }
  // The story is made only after every part has been read, so a failure leaves no story behind.
  auto s = std::make_shared<Story>();
  s->load(std::move(t), std::move(chars), std::move(paras));
  return s;
}

// ---- art ------------------------------------------------------------------

PathStyle styleFrom(const json& j) {
  // Both paints start from an identity matrix, as in colorFrom, so a side without a "color" still
  // has one. Absent flags read false, and absent numbers keep zero.
  PathStyle s{};
  s.fill.color.matrix = s.stroke.color.matrix = {1, 0, 0, 1, 0, 0};
  s.fillPaint = flag(j, "fillPaint");
  s.strokePaint = flag(j, "strokePaint");
  s.evenodd = flag(j, "evenOdd");
  s.clip = flag(j, "clip");
  s.lockClip = flag(j, "lockClip");
  if (j.contains("resolution")) s.resolution = num(j["resolution"]);
  if (j.contains("fill")) {
    const json& f = j["fill"];
    // A "fill" without a "color" keeps the zeroed colour, but its overprint flag is still read.
    if (f.contains("color")) s.fill.color = colorFrom(f["color"]);
    s.fill.overprint = flag(f, "overprint");
  }
  if (j.contains("stroke")) {
    const json& k = j["stroke"];
    if (k.contains("color")) s.stroke.color = colorFrom(k["color"]);
    s.stroke.overprint = flag(k, "overprint");
    if (k.contains("width")) s.stroke.width = num(k["width"]);
    if (k.contains("dash")) {
      const json& d = k["dash"];
      // At most kMaxDashComponents values are allowed. The dash's length records how many entries
      // of its array count, and an empty list gives length 0.
      if (!d.is_array() || d.size() > kMaxDashComponents) fail("a dash has at most six values");
      s.stroke.dash.length = static_cast<int16_t>(d.size());
      for (size_t i = 0; i < d.size(); ++i) s.stroke.dash.array[i] = num(d[i]);
    }
    if (k.contains("dashOffset")) s.stroke.dash.offset = num(k["dashOffset"]);
    // cap and join accept any 32-bit integer.
    if (k.contains("cap")) s.stroke.cap = integer(k["cap"]);
    if (k.contains("join")) s.stroke.join = integer(k["join"]);
    if (k.contains("miterLimit")) s.stroke.miterLimit = num(k["miterLimit"]);
  }
  return s;
}

}  // namespace host::io::reader
