/*
 * Converts a Document to and from a JSON text. Loading checks bracket depth with shallow, parses
 * with nlohmann::json, then builds a new document in the store in a fixed order: colour tables,
 * gradients, plug-in groups, stories, patterns, layers with their art trees, current layer, text
 * threads and plug-in bases. Every load error is a BadDocument thrown through fail; `at` adds the
 * tree path, and on failure the half-built document is closed. Saving streams the document through
 * StreamWriter one top-level art and one story at a time, writing keys in sorted order. While
 * either runs, a thread-local document pointer set by ColorDocumentScope lets colours turn spot,
 * pattern and gradient handles into table indices and back.
 */
#include "host/io/JsonDocument.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "host/core/Text.h"
#include "host/io/Base64.h"
#include "sdk/suites/TextFrameSuite.h"

namespace host::io {

using nlohmann::json;
using namespace host::doc;

namespace {

// ---- values -------------------------------------------------------------

struct BadDocument : std::runtime_error {
  using std::runtime_error::runtime_error;
  std::string where;  // the art's place in the tree, e.g. layers[0].art[2].art[0]
};

// Runs load for the entry at `step` of the tree, naming it in what fails there.
template <class Load>
auto at(const std::string& step, Load load) {
  // Each enclosing call adds its own step in front, and the innermost catch runs first. So a
  // failure inside art[2] under layers[0] leaves with where = "layers[0].art[2]".
  try {
    return load();
  } catch (const BadDocument& e) {
    // Only the path grows; the message text of the inner exception is carried over unchanged into
    // the new one.
    BadDocument named(e.what());
    named.where = e.where.empty() ? step : step + "." + e.where;
    throw named;
  }
}

// Load errors all pass through here so LoadDocument can report them with their path. [[noreturn]]
// lets callers such as bytesFrom and nibble end on fail without a return.
[[noreturn]] void fail(const std::string& what) { throw BadDocument(what); }

// Strict UTF-8 check. It refuses stray continuation bytes and lead bytes 0xF8 and above, truncated
// sequences, overlong forms, code points above U+10FFFF and surrogates. For example, C0 80 decodes
// to 0 with two bytes, below the two-byte minimum 0x80, so it fails.
bool validUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    // Bytes below 0x80 are whole characters and need no further checks.
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // The lead byte fixes the sequence length and gives its payload bits. For E2 82 AC: len 3
      // and cp 2; then cp becomes 0x82, then 0x20AC, which is at least 0x800, so it is valid.
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string fails before any byte past the end is read.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // This is the smallest code point that needs this many bytes; anything below it is an overlong
    // encoding.
    uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Writes two lowercase digits per byte, high nibble first, so byte 0xAF becomes "af".
std::string toHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Reverses toHex and accepts either letter case. Odd lengths are refused before any digit is read,
// so hex[i + 1] below is always in range.
std::string fromHex(const std::string& hex) {
  if (hex.size() % 2) fail("hex text of odd length");
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    fail("bad hex digit");
  };
  std::string out;
  // Each byte is high nibble times 16 plus low nibble: "4a" gives 4 * 16 + 10 = 0x4A.
  for (size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
  return out;
}

// Bytes: a string when they are UTF-8, else {"hex": ...}.
json bytesJson(const std::string& b) { return validUtf8(b) ? json(b) : json{{"hex", toHex(b)}}; }
// Reads both forms that bytesJson writes. A plain string is returned as it is, without the UTF-8
// check that unitsFrom applies.
std::string bytesFrom(const json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("hex") && j["hex"].is_string()) return fromHex(j["hex"].get<std::string>());
  fail("expected a text or {\"hex\": ...}");
}

// UTF-16 text: a string when it has no unpaired surrogate, else {"hex": UTF-16LE bytes}.
json unitsJson(const std::u16string& u) {
  // The text is kept as a JSON string only when converting it to UTF-8 and back gives the same
  // units. Anything that does not survive the round trip goes out as hex, so loading gets back the
  // exact units.
  std::string utf8 = host::Utf16ToUtf8(u);
  if (host::Utf8ToUtf16(utf8) == u) return utf8;
  // Each unit is written low byte first, so the lone unit 0xD800 becomes bytes 00 D8 and hex
  // "00d8".
  std::string le;
  for (char16_t c : u) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
  }
  return json{{"hex", toHex(le)}};
}
// A string must be strict UTF-8 and is converted to UTF-16. Any other form goes through bytesFrom
// and is read as UTF-16LE byte pairs.
std::u16string unitsFrom(const json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!validUtf8(s)) fail("text is not UTF-8");
    return host::Utf8ToUtf16(s);
  }
  std::string le = bytesFrom(j);
  // Each unit takes two bytes, so an odd byte count cannot be split into units.
  if (le.size() % 2) fail("UTF-16 text of odd length");
  std::u16string u;
  // Rebuilds each unit low byte first: "00d8" gives 0x00 | (0xD8 << 8) = 0xD800.
  for (size_t i = 0; i < le.size(); i += 2)
    u += static_cast<char16_t>(static_cast<unsigned char>(le[i]) | (static_cast<unsigned char>(le[i + 1]) << 8));
  return u;
}

// Fails with the key's name when j is not an object or lacks the key. It returns a reference into
// j, which stays valid only as long as j does.
const json& need(const json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) fail(std::string("missing \"") + key + "\"");
  return j.at(key);
}
// Accepts any JSON number but refuses booleans and strings. A value that is not finite once
// converted to Real is refused too, so no NaN or infinity reaches the document.
Real num(const json& j) {
  if (!j.is_number()) fail("expected a number");
  Real v = j.get<Real>();
  if (!std::isfinite(v)) fail("number out of range");
  return v;
}
// Only JSON integers pass, so 1.0 is refused. The range is checked in 64 bits before narrowing, so
// 3000000000 fails instead of wrapping.
int32_t integer(const json& j) {
  if (!j.is_number_integer()) fail("expected an integer");
  auto v = j.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) fail("integer out of range");
  return static_cast<int32_t>(v);
}
// A missing key reads as false, but a key that is present with a value other than true or false
// fails.
bool flag(const json& j, const char* key) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean()) fail(std::string("\"") + key + "\" is not true or false");
  return j[key].get<bool>();
}
std::string text(const json& j) {
  if (!j.is_string()) fail("expected a text");
  return j.get<std::string>();
}

// Written as [left, top, right, bottom]; rectFrom reads the same order.
json rectJson(const RealRect& r) { return json::array({r.left, r.top, r.right, r.bottom}); }
RealRect rectFrom(const json& j) {
  if (!j.is_array() || j.size() != 4) fail("a rectangle has four numbers");
  return {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
}
// Written as [a, b, c, d, tx, ty]; the identity is [1, 0, 0, 1, 0, 0], which the loaders use as
// their default.
json matrixJson(const RealMatrix& m) { return json::array({m.a, m.b, m.c, m.d, m.tx, m.ty}); }
RealMatrix matrixFrom(const json& j) {
  if (!j.is_array() || j.size() != 6) fail("a matrix has six numbers");
  return {num(j[0]), num(j[1]), num(j[2]), num(j[3]), num(j[4]), num(j[5])};
}

// Each name's position is the numeric colour kind it stands for. colorJson and colorFrom both
// index this table up to kGradientColor, so it must follow the order of the kind constants.
const char* const kColorKinds[] = {"none", "gray", "cmyk", "rgb", "spot", "pattern", "gradient"};

// The document whose colour table spot paints refer to, while one is saved or loaded.
thread_local Document* tColorDocument = nullptr;

// Sets the colour document for its lifetime and puts back the previous one when destroyed,
// including during a throw. Nested saves and loads therefore stack correctly.
struct ColorDocumentScope {
  explicit ColorDocumentScope(Document* d) : previous(tColorDocument) { tColorDocument = d; }
  ~ColorDocumentScope() { tColorDocument = previous; }
  Document* previous;
};

// The text must decode as base64; a string that does not decode fails with a message naming
// "image", even when it holds raster pixels.
std::string imageFrom(const json& j) {
  std::optional<std::string> bytes = Base64Decode(text(j));
  if (!bytes) fail("\"image\" is not base64 text");
  return *bytes;
}

// Writes the kind's name and only the fields that kind uses. A kind outside the table is written
// as "none" with no other fields.
json colorJson(const FxColor& c) {
  json j;
  j["kind"] = c.kind >= 0 && c.kind <= kGradientColor ? kColorKinds[c.kind] : "none";
  switch (c.kind) {
    case kGrayColor: j["gray"] = c.gray; break;
    case kFourColor: j["cmyk"] = json::array({c.cyan, c.magenta, c.yellow, c.black}); break;
    case kThreeColor: j["rgb"] = json::array({c.red, c.green, c.blue}); break;
    case kCustomColor:
      j["tint"] = c.tint;
      // Spot, pattern and gradient links are saved as positions in the colour document's tables,
      // found by matching handles. The key is left out when no document is in scope or no entry
      // matches.
      if (tColorDocument)
        for (size_t i = 0; i < tColorDocument->customColors.size(); ++i)
          if (tColorDocument->customColors[i].handle == handleValue(c.custom)) j["spot"] = i;
      break;
    case kPatternColor:
      j["matrix"] = matrixJson(c.matrix);
      // Pattern transform fields are written only when not zero. colorFrom starts every field at
      // zero, so leaving them out loads the same values.
      if (c.shiftDistance != 0 || c.shiftAngle != 0) j["shift"] = json::array({c.shiftDistance, c.shiftAngle});
      if (c.scale.h != 0 || c.scale.v != 0) j["scale"] = json::array({c.scale.h, c.scale.v});
      if (c.rotation != 0) j["rotation"] = c.rotation;
      if (c.reflect) j["reflect"] = true;
      if (c.reflectAngle != 0) j["reflectAngle"] = c.reflectAngle;
      if (c.shearAngle != 0 || c.shearAxis != 0) j["shear"] = json::array({c.shearAngle, c.shearAxis});
      if (tColorDocument)
        for (size_t i = 0; i < tColorDocument->patterns.size(); ++i)
          if (tColorDocument->patterns[i].handle == handleValue(c.pattern)) j["pattern"] = i;
      break;
    case kGradientColor:
      if (tColorDocument)
        for (size_t i = 0; i < tColorDocument->gradients.size(); ++i)
          if (tColorDocument->gradients[i].handle == handleValue(c.gradient)) j["gradient"] = i;
      // Gradient geometry is always written, because colorFrom requires origin, angle, length and
      // matrix for this kind.
      j["origin"] = json::array({c.gradientOrigin.h, c.gradientOrigin.v});
      j["angle"] = c.gradientAngle;
      j["length"] = c.gradientLength;
      j["matrix"] = matrixJson(c.matrix);
      if (c.highlightAngle != 0 || c.highlightLength != 0)
        j["highlight"] = json::array({c.highlightAngle, c.highlightLength});
      break;
    default: break;
  }
  return j;
}

// Starts from a value-initialised colour with an identity matrix, so kinds that carry no matrix
// still load with a usable one. The kind name is looked up in kColorKinds and its index becomes
// the kind.
FxColor colorFrom(const json& j) {
  FxColor c{};
  c.matrix = {1, 0, 0, 1, 0, 0};
  std::string kind = text(need(j, "kind"));
  int k = -1;
  for (int i = 0; i <= kGradientColor; ++i)
    if (kind == kColorKinds[i]) k = i;
  if (k < 0) fail("unknown colour kind \"" + kind + "\"");
  c.kind = k;
  // Requires the key to be present and hold an array of exactly n items; it returns a copy of that
  // array.
  auto triple = [&](const char* key, size_t n) {
    const json& a = need(j, key);
    if (!a.is_array() || a.size() != n) fail(std::string("\"") + key + "\" has the wrong length");
    return a;
  };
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
      // The spot index is optional. When it is present, it must name an entry already in the
      // colour document's customColors table.
      if (j.contains("spot")) {
        int32_t i = integer(j["spot"]);
        // This also fails when no document is in scope, so a spot index cannot be resolved outside
        // a load.
        if (!tColorDocument || i < 0 || static_cast<size_t>(i) >= tColorDocument->customColors.size())
          fail("spot colour outside the colour table");
        c.custom = toHandle<CustomColorHandle>(tColorDocument->customColors[static_cast<size_t>(i)].handle);
      }
      break;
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
      // Pattern indices resolve against the colour document's patterns table. load creates every
      // pattern before reading any art, so any index up to the table's size can be used.
      if (j.contains("pattern")) {
        int32_t i = integer(j["pattern"]);
        if (!tColorDocument || i < 0 || static_cast<size_t>(i) >= tColorDocument->patterns.size())
          fail("pattern outside the patterns");
        c.pattern = toHandle<PatternHandle>(tColorDocument->patterns[static_cast<size_t>(i)].handle);
      }
      break;
    }
    case kGradientColor: {
      if (j.contains("gradient")) {
        int32_t i = integer(j["gradient"]);
        if (!tColorDocument || i < 0 || static_cast<size_t>(i) >= tColorDocument->gradients.size())
          fail("gradient outside the gradients");
        c.gradient = toHandle<GradientHandle>(tColorDocument->gradients[static_cast<size_t>(i)].handle);
      }
      // Unlike the optional pattern fields, the gradient origin is required, because triple calls
      // need.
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

json featureJson(const FeatureValue& v, const HostConfig& config) {
  // The case numbers follow the alternatives of the FeatureValue variant: bool, int32, Real, font
  // key, colour, Real array, then set name for anything after. A font key is written by name when
  // the config knows it, otherwise as a raw fontKey.
  switch (v.index()) {
    case 0: return std::get<bool>(v);
    case 1: return std::get<int32_t>(v);
    case 2: return std::get<Real>(v);
    case 3: {
      uint64_t key = std::get<uint64_t>(v);
      if (const Font* f = config.font(key)) return json{{"font", f->name}};
      return json{{"fontKey", key}};
    }
    case 4: return colorJson(std::get<SharedColor>(v).get());
    case 5: return std::get<std::vector<Real>>(v);
    default: return unitsJson(std::get<SetName>(v).name);
  }
}

// The expected type comes from the feature's table entry, not from the JSON, so 1 given for a bool
// feature fails.
FeatureValue featureFrom(const json& j, FeatureValueType t, const HostConfig& config) {
  switch (t) {
    case kFeatureBool:
      if (!j.is_boolean()) fail("expected true or false");
      return j.get<bool>();
    case kFeatureInt: return integer(j);
    case kFeatureReal: return num(j);
    // A font name must be known to the config; an unknown name fails. A raw fontKey is accepted
    // only as an unsigned integer.
    case kFeatureFont:
      if (j.is_object() && j.contains("font")) {
        const Font* f = config.fontByName(text(j["font"]));
        if (!f) fail("unknown font \"" + j["font"].get<std::string>() + "\"");
        return f->key;
      }
      if (j.is_object() && j.contains("fontKey") && j["fontKey"].is_number_unsigned())
        return j["fontKey"].get<uint64_t>();
      // fail never returns, so control cannot fall through into the colour case.
      fail("expected {\"font\": name}");
    case kFeatureColor: return colorFrom(j);
    case kFeatureRealArray: {
      // At most kMaxFeatureArray items are accepted, and each one must be a finite number.
      if (!j.is_array() || j.size() > kMaxFeatureArray) fail("expected at most six numbers");
      std::vector<Real> a;
      for (const auto& x : j) a.push_back(num(x));
      return a;
    }
    // Every remaining feature type is read as a UTF-16 set name.
    default: return SetName{unitsFrom(j)};
  }
}

json featuresJson(const FeatureSet& f, bool character, const HostConfig& config) {
  json j = json::object();
  for (const auto& [id, v] : f.values)
    j[character ? charFeatureName(id) : paraFeatureName(id)] = featureJson(v, config);
  return j;
}

// An unknown name fails before its id is used. Ids returned by the lookups are not negative, so
// indexing the type tables with them stays in range.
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

// ---- stories --------------------------------------------------------------

json storyJson(const Story& s, const HostConfig& config) {
  json j;
  j["text"] = unitsJson(s.text());
  json runs = json::array();
  const auto& chars = s.chars();
  // Neighbouring characters with equal local features share one run. For features A, A, B the runs
  // are {length 2, A} and {length 1, B}. Kerning takes no part in this comparison; it is written
  // separately.
  for (size_t i = 0; i < chars.size();) {
    size_t k = i;
    while (k < chars.size() && chars[k].local == chars[i].local) ++k;
    runs.push_back({{"length", k - i}, {"features", featuresJson(chars[i].local, true, config)}});
    i = k;
  }
  j["charRuns"] = runs;
  json paras = json::array();
  const auto& ps = s.paragraphs();
  // Paragraphs are grouped the same way as characters, with a count instead of a length.
  for (size_t i = 0; i < ps.size();) {
    size_t k = i;
    while (k < ps.size() && ps[k] == ps[i]) ++k;
    paras.push_back({{"count", k - i}, {"features", featuresJson(ps[i], false, config)}});
    i = k;
  }
  j["paraRuns"] = paras;
  json kerns = json::array();
  // Only characters whose kerning differs from metric kerning with value 0 are listed. The loader
  // leaves every unlisted character at CharAttrs' defaults.
  for (size_t i = 0; i < chars.size(); ++i)
    if (chars[i].kernType != kMetricKern || chars[i].kernValue != 0)
      kerns.push_back({{"index", i}, {"type", chars[i].kernType}, {"value", chars[i].kernValue}});
  j["kerns"] = kerns;
  return j;
}

// The text is read first, because the character runs must add up to its length and the paragraph
// runs to its number of paragraphs.
std::shared_ptr<Story> storyFrom(const json& j, const HostConfig& config) {
  std::u16string t = unitsFrom(need(j, "text"));
  std::vector<CharAttrs> chars;
  if (j.contains("charRuns")) {
    if (!j["charRuns"].is_array()) fail("\"charRuns\" must be a list");
    const json& runs = j["charRuns"];
    for (size_t k = 0; k < runs.size(); ++k) at("charRuns[" + std::to_string(k) + "]", [&] {
      const json& r = runs[k];
      // The room left, t.size() - chars.size(), never underflows because every run accepted so far
      // fit inside it. So a run of 5 on a 3-unit text fails before 5 copies are inserted.
      int32_t n = integer(need(r, "length"));
      if (n < 0) fail("negative run length");
      // Counted against the text before anything is made of them.
      if (static_cast<size_t>(n) > t.size() - chars.size()) fail("character runs do not cover the text");
      CharAttrs a;
      a.local = featuresFrom(r.contains("features") ? r["features"] : json::object(), true, config);
      chars.insert(chars.end(), static_cast<size_t>(n), a);
      return 0;
    });
  } else {
    // Without charRuns, each unit gets a default CharAttrs.
    chars.resize(t.size());
  }
  // Runs that add up to less than the text fail here; runs that add up to more already failed
  // inside the loop.
  if (chars.size() != t.size()) fail("character runs do not cover the text");
  // The paragraph count is the number of '\r' units plus one: "ab\rcd" has 2 paragraphs, and empty
  // text has 1.
  size_t paragraphs = static_cast<size_t>(std::count(t.begin(), t.end(), u'\r')) + 1;
  std::vector<FeatureSet> paras;
  if (j.contains("paraRuns")) {
    if (!j["paraRuns"].is_array()) fail("\"paraRuns\" must be a list");
    const json& runs = j["paraRuns"];
    for (size_t k = 0; k < runs.size(); ++k) at("paraRuns[" + std::to_string(k) + "]", [&] {
      const json& r = runs[k];
      int32_t n = integer(need(r, "count"));
      if (n < 0) fail("negative paragraph count");
      if (static_cast<size_t>(n) > paragraphs - paras.size()) fail("paragraph runs do not cover the paragraphs");
      FeatureSet f = featuresFrom(r.contains("features") ? r["features"] : json::object(), false, config);
      paras.insert(paras.end(), static_cast<size_t>(n), f);
      return 0;
    });
  } else {
    // Without paraRuns, each paragraph gets an empty FeatureSet.
    paras.resize(paragraphs);
  }
  if (paras.size() != paragraphs) fail("paragraph runs do not cover the paragraphs");
  if (j.contains("kerns")) {
    if (!j["kerns"].is_array()) fail("\"kerns\" must be a list");
    for (const auto& k : j["kerns"]) {
      // Kern entries are applied in list order, so a later entry for the same index overwrites an
      // earlier one. Each index must fall inside the text, and each type must lie between
      // kManualKern and kNoAutoKern.
      int32_t i = integer(need(k, "index"));
      int32_t type = integer(need(k, "type"));
      if (i < 0 || static_cast<size_t>(i) >= chars.size()) fail("kern index outside the text");
      if (type < kManualKern || type > kNoAutoKern) fail("unknown kerning type");
      chars[static_cast<size_t>(i)].kernType = type;
      chars[static_cast<size_t>(i)].kernValue = integer(need(k, "value"));
    }
  }
  // The story is built only after every check has passed, and the vectors are moved into it.
  auto s = std::make_shared<Story>();
  s->load(std::move(t), std::move(chars), std::move(paras));
  return s;
}

// ---- art ------------------------------------------------------------------

const char* const kArtTypes[] = {"unknown", "group", "path", "compoundPath", "placed",
                                 "raster",  "plugin", "mesh", "text"};
const char* const kFrameKinds[] = {"point", "area", "path"};

// Paint and style flags are written as booleans. The dash is written as values only, up to its
// length. clip, lockClip and resolution appear only when set.
json styleJson(const PathStyle& s) {
  json j;
  j["fillPaint"] = s.fillPaint != 0;
  j["strokePaint"] = s.strokePaint != 0;
  j["fill"] = {{"color", colorJson(s.fill.color)}, {"overprint", s.fill.overprint != 0}};
  json dash = json::array();
  // The loop also stops at kMaxDashComponents, so only entries held in the fixed array are read
  // even if length is larger.
  for (int i = 0; i < s.stroke.dash.length && i < kMaxDashComponents; ++i) dash.push_back(s.stroke.dash.array[i]);
  j["stroke"] = {{"color", colorJson(s.stroke.color)}, {"overprint", s.stroke.overprint != 0},
                 {"width", s.stroke.width},           {"dash", dash},
                 {"dashOffset", s.stroke.dash.offset}, {"cap", s.stroke.cap},
                 {"join", s.stroke.join},              {"miterLimit", s.stroke.miterLimit}};
  j["evenOdd"] = s.evenodd != 0;
  if (s.clip) j["clip"] = true;
  if (s.lockClip) j["lockClip"] = true;
  if (s.resolution != 0) j["resolution"] = s.resolution;
  return j;
}

// Starts zeroed, with identity matrices for both colours, so every key left out reads as zero or
// false and colours still have a usable matrix.
PathStyle styleFrom(const json& j) {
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
      // The dash size is checked against the fixed array before anything is written into it.
      if (!d.is_array() || d.size() > kMaxDashComponents) fail("a dash has at most six values");
      s.stroke.dash.length = static_cast<int16_t>(d.size());
      for (size_t i = 0; i < d.size(); ++i) s.stroke.dash.array[i] = num(d[i]);
    }
    if (k.contains("dashOffset")) s.stroke.dash.offset = num(k["dashOffset"]);
    if (k.contains("cap")) s.stroke.cap = integer(k["cap"]);
    if (k.contains("join")) s.stroke.join = integer(k["join"]);
    if (k.contains("miterLimit")) s.stroke.miterLimit = num(k["miterLimit"]);
  }
  return s;
}

// threads holds the document's threads in its own order. A frame's "story" is its thread's
// position in this list, and SaveDocument writes stories in the same order, so the indices line
// up.
struct SaveContext {
  const Document& doc;
  std::vector<Thread*> threads;
};

json artJson(const Art& a, const SaveContext& ctx);

// Each segment is a 7-item array [p.h, p.v, in.h, in.v, out.h, out.v, corner], which is the layout
// artFrom checks.
void pathInto(json& j, const Art& a) {
  json segs = json::array();
  for (const auto& s : a.segments)
    segs.push_back(json::array({s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v, s.corner != 0}));
  j["segments"] = segs;
  if (a.closed) j["closed"] = true;
  if (a.guide) j["guide"] = true;
  j["style"] = styleJson(a.style);
}

// The group is always written. data, the versions and the edit group appear only when they are
// non-empty or non-zero.
void pluginInto(json& j, const Art& a, const SaveContext& ctx) {
  j["group"] = bytesJson(a.plugin->group);
  if (!a.plugin->data.empty()) j["data"] = bytesJson(a.plugin->data);
  if (a.plugin->version) j["version"] = a.plugin->version;
  if (a.plugin->secondVersion) j["secondVersion"] = a.plugin->secondVersion;
  if (a.plugin->edit) j["edit"] = artJson(*a.plugin->edit, ctx);
  // A result that is out of date is saved as it will be drawn: as a copy of the edit group.
  if (const Art* shown = shownPluginArt(a)) j["result"] = artJson(*shown, ctx);
}

// Common fields come first, then the fields for the art's type. A type outside the table is
// written as "unknown". The handle is written only for handles listed in forcedHandles; every
// other handle is assigned anew when the document is loaded.
json artJson(const Art& a, const SaveContext& ctx) {
  json j;
  j["type"] = a.type >= 0 && a.type <= kTextFrameArt ? kArtTypes[a.type] : "unknown";
  if (a.locked) j["locked"] = true;
  if (a.hidden) j["hidden"] = true;
  if (a.selected) j["selected"] = true;
  if (!a.tags.empty()) {
    json tags = json::array();
    for (const auto& t : a.tags) tags.push_back({{"name", bytesJson(t.name)}, {"type", bytesJson(t.type)}, {"value", bytesJson(t.value)}});
    j["tags"] = tags;
  }
  switch (a.type) {
    case kGroupArt:
    case kCompoundPathArt: {
      if (a.clipped) j["clipped"] = true;
      json children = json::array();
      for (const Art* c : a.children) children.push_back(artJson(*c, ctx));
      j["art"] = children;
      if (a.type == kCompoundPathArt) j["style"] = styleJson(a.style);
      break;
    }
    case kPathArt: pathInto(j, a); break;
    case kTextFrameArt: {
      // A frame kind outside 0 to 2 is written as "point".
      j["kind"] = kFrameKinds[a.text.kind >= 0 && a.text.kind <= 2 ? a.text.kind : 0];
      j["orientation"] = a.text.orientation == kVerticalText ? "vertical" : "horizontal";
      j["matrix"] = matrixJson(a.text.matrix);
      // The story index is the position of the frame's thread in ctx.threads. frameIndex is the
      // frame's position within that thread, and the loader uses it to order frames.
      auto it = std::find(ctx.threads.begin(), ctx.threads.end(), a.text.thread.get());
      j["story"] = it - ctx.threads.begin();
      const auto& fr = a.text.thread->frames;
      j["frameIndex"] = std::find(fr.begin(), fr.end(), &a) - fr.begin();
      // The path of an area or on-path frame is saved nested inside the frame.
      if (a.text.pathObject) j["path"] = artJson(*a.text.pathObject, ctx);
      if (a.text.kind == kOnPathTextType) {
        j["start"] = a.text.onPathStart;
        j["end"] = a.text.onPathEnd;
      }
      break;
    }
    case kPlacedArt:
    case kRasterArt:
    case kPluginArt:
    case kMeshArt:
      j["matrix"] = matrixJson(a.placed->matrix);
      j["bounds"] = rectJson(a.placed->natural);
      if (a.type == kPlacedArt) {
        j["file"] = bytesJson(a.placed->file);
        j["linked"] = a.placed->linked;
      }
      if (!a.placed->image.empty()) j["image"] = Base64Encode(a.placed->image);
      // Place options are left out when they equal method 0, alignment 4 and no clip.
      if (a.placed->method != 0 || a.placed->alignment != 4 || a.placed->clip)
        j["placeOptions"] = {{"method", a.placed->method}, {"alignment", a.placed->alignment}, {"clip", a.placed->clip}};
      if (a.type == kPluginArt) pluginInto(j, a, ctx);
      // The nine record fields are written in the order rasterFrom reads them back.
      if (a.type == kRasterArt && !a.raster->pixels.empty()) {
        const RasterRecord& r = a.raster->record;
        j["raster"] = {{"record", json::array({r.flags, r.left, r.top, r.right, r.bottom, r.byteWidth, r.colorSpace,
                                               r.bitsPerPixel, r.originalColorSpace})},
                       {"pixels", Base64Encode(a.raster->pixels)}};
      }
      if (a.type == kMeshArt && !a.mesh->nodes.empty()) {
        json nodes = json::array();
        for (const MeshNode& n : a.mesh->nodes) {
          json node{{"point", json::array({n.point.h, n.point.v})}, {"color", colorJson(n.color)}};
          // A node's segments are written only when at least one of the four is not empty, and
          // then all four are written.
          if (!std::all_of(std::begin(n.segments), std::end(n.segments),
                           [](const MeshNodeSegment& g) { return g.empty(); })) {
            json segments = json::array();
            for (const MeshNodeSegment& g : n.segments) {
              json controls = json::array();
              for (const RealPoint& p : g.controls) controls.push_back(json::array({p.h, p.v}));
              segments.push_back({{"tangent", json::array({g.tangent.h, g.tangent.v})},
                                  {"smooth", g.smooth},
                                  {"controls", controls}});
            }
            node["segments"] = segments;
          }
          nodes.push_back(node);
        }
        j["mesh"] = {{"kind", a.mesh->kind}, {"i", a.mesh->i}, {"j", a.mesh->j}, {"nodes", nodes}};
      }
      break;
    default: break;
  }
  // Blend settings are written only when they differ from a default BlendData; blendFrom requires
  // mode, opacity and knockout whenever blend is present.
  if (!(a.blend == BlendData{}))
    j["blend"] = {{"mode", a.blend.mode},         {"opacity", a.blend.opacity},
                  {"isolated", a.blend.isolated}, {"knockout", a.blend.knockout},
                  {"alphaIsShape", a.blend.alphaIsShape}};
  if (ctx.doc.forcedHandles.count(a.handle)) j["handle"] = a.handle;
  return j;
}

// Stories are loaded before any art, so frame story indices can be checked as frames appear.
// chains orders frames by story index and then frame index, ready for threads to be built after
// all art exists. plugins holds the art whose basis must be copied last.
struct LoadContext {
  Document& doc;
  std::vector<std::shared_ptr<Story>> stories;
  // story index -> frames by frame index
  std::map<int64_t, std::map<int64_t, Art*>> chains;
  std::vector<Art*> plugins;  // plug-in art with both an edit and a result group
};

// Returns 0 when there is no "handle" key. Otherwise the handle must be an unsigned integer that
// is not zero and is not already used in the store, so a negative number fails too.
uint64_t forcedHandle(const json& j, Document& doc) {
  if (!j.contains("handle")) return 0;
  if (!j["handle"].is_number_unsigned()) fail("\"handle\" must be a positive integer");
  uint64_t h = j["handle"].get<uint64_t>();
  if (h == 0) fail("\"handle\" must not be 0");
  if (doc.store().used(h)) fail("handle " + std::to_string(h) + " is already in use");
  return h;
}

Art* artFrom(const json& j, LoadContext& ctx);
void pluginFrom(const json& j, Art* a, LoadContext& ctx);
void meshFrom(const json& m, Art* a);

// Each child is created, then placed inside parent. Its position is added to the error path, so a
// failure names entries such as art[3].
void childrenFrom(const json& list, Art* parent, LoadContext& ctx) {
  if (!list.is_array()) fail("\"art\" must be a list");
  for (std::size_t i = 0; i < list.size(); ++i) {
    at("art[" + std::to_string(i) + "]", [&] {
      Art* child = artFrom(list[i], ctx);
      if (!ctx.doc.place(child, kPlaceInsideOnBottom, parent)) fail("art cannot be placed");
      return 0;
    });
  }
}

// Edit and result groups of plug-in art: groups outside the tree.
Art* pluginPartFrom(const json& j, Art* owner, LoadContext& ctx) {
  Art* part = artFrom(j, ctx);
  if (part->type != kGroupArt) fail("the edit and result art of plug-in art are groups");
  part->ownerPlugin = owner;
  return part;
}

// The group name is registered with the store. Only art that has both an edit group and a result
// group is queued for the basis copy at the end of load.
void pluginFrom(const json& j, Art* a, LoadContext& ctx) {
  a->plugin.edit().group = bytesFrom(need(j, "group"));
  ctx.doc.store().pluginGroup(a->plugin->group);
  if (j.contains("data")) a->plugin.edit().data = bytesFrom(j["data"]);
  if (j.contains("version")) a->plugin.edit().version = integer(j["version"]);
  if (j.contains("secondVersion")) a->plugin.edit().secondVersion = integer(j["secondVersion"]);
  if (j.contains("edit")) a->plugin.edit().edit = pluginPartFrom(j["edit"], a, ctx);
  if (j.contains("result")) a->plugin.edit().result = pluginPartFrom(j["result"], a, ctx);
  if (a->plugin->edit && a->plugin->result) ctx.plugins.push_back(a);
}

// i and j must each lie between 1 and 1000, and the node count must be exactly (i + 1) * (j + 1).
// For example, i = 2 and j = 3 need 12 nodes, and the bound keeps the count at 1,002,001 or fewer.
void meshFrom(const json& m, Art* a) {
  MeshData& mesh = a->mesh.edit();
  mesh.kind = integer(need(m, "kind"));
  mesh.i = integer(need(m, "i"));
  mesh.j = integer(need(m, "j"));
  const json& nodes = need(m, "nodes");
  if (mesh.i < 1 || mesh.j < 1 || mesh.i > 1000 || mesh.j > 1000 || !nodes.is_array() ||
      nodes.size() != static_cast<size_t>(mesh.i + 1) * static_cast<size_t>(mesh.j + 1))
    fail("a mesh has (i + 1) x (j + 1) nodes");
  for (const auto& n : nodes) {
    const json& p = need(n, "point");
    if (!p.is_array() || p.size() != 2) fail("a mesh point has two numbers");
    mesh.nodes.push_back({{num(p[0]), num(p[1])}, colorFrom(need(n, "color")), {}});
    if (n.contains("segments")) {
      const json& segments = n["segments"];
      // When segments are given there must be exactly four, and each one needs a tangent and a
      // list of controls; smooth defaults to false.
      if (!segments.is_array() || segments.size() != 4) fail("a mesh node has four segments");
      for (size_t k = 0; k < 4; ++k) {
        MeshNodeSegment& g = mesh.nodes.back().segments[k];
        const json& t = need(segments[k], "tangent");
        if (!t.is_array() || t.size() != 2) fail("a tangent has two numbers");
        g.tangent = {num(t[0]), num(t[1])};
        g.smooth = flag(segments[k], "smooth");
        for (const json& c : need(segments[k], "controls")) {
          if (!c.is_array() || c.size() != 2) fail("a control point has two numbers");
          g.controls.push_back({num(c[0]), num(c[1])});
        }
      }
    }
  }
}

// The pixel data must match the record exactly: (right - left) * (bottom - top) *
// RasterPixelBytes(rec) bytes. For example, 10 by 4 pixels at 3 bytes each need 120 bytes. The
// first factor is widened to 64 bits before multiplying.
void rasterFrom(const json& r, Art* a) {
  const json& v = need(r, "record");
  if (!v.is_array() || v.size() != 9) fail("a raster record has nine numbers");
  RasterRecord& rec = a->raster.edit().record;
  rec = {static_cast<int16_t>(integer(v[0])), integer(v[1]), integer(v[2]), integer(v[3]), integer(v[4]),
         integer(v[5]), static_cast<int16_t>(integer(v[6])), static_cast<int16_t>(integer(v[7])),
         static_cast<int16_t>(integer(v[8]))};
  a->raster.edit().pixels = imageFrom(need(r, "pixels"));
  const int64_t bytes = static_cast<int64_t>(rec.right - rec.left) * (rec.bottom - rec.top) * RasterPixelBytes(rec);
  if (rec.right < rec.left || rec.bottom < rec.top || bytes != static_cast<int64_t>(a->raster->pixels.size()))
    fail("raster pixels do not fit the record");
}

// mode, opacity and knockout are required; isolated and alphaIsShape default to false.
void blendFrom(const json& b, Art* a) {
  a->blend.mode = integer(need(b, "mode"));
  a->blend.opacity = num(need(b, "opacity"));
  a->blend.isolated = flag(b, "isolated");
  a->blend.knockout = integer(need(b, "knockout"));
  a->blend.alphaIsShape = flag(b, "alphaIsShape");
}

// The art is created in the document first, with its forced handle if any, and then filled in. A
// failure anywhere below unwinds to load, which closes the whole document.
Art* artFrom(const json& j, LoadContext& ctx) {
  if (!j.is_object()) fail("an art entry must be an object");
  std::string type = text(need(j, "type"));
  int16_t t = -1;
  for (int16_t i = 0; i <= kTextFrameArt; ++i)
    if (type == kArtTypes[i]) t = i;
  if (t < 0) fail("unknown art type \"" + type + "\"");
  uint64_t forced = forcedHandle(j, ctx.doc);
  Art* a = ctx.doc.create(t, forced);
  if (!a) fail("handle cannot be used");
  a->locked = flag(j, "locked");
  a->hidden = flag(j, "hidden");
  a->selected = flag(j, "selected");
  if (j.contains("blend")) blendFrom(j["blend"], a);
  if (j.contains("tags")) {
    if (!j["tags"].is_array()) fail("\"tags\" must be a list");
    for (const auto& tag : j["tags"])
      a->tags.push_back({bytesFrom(need(tag, "name")), bytesFrom(need(tag, "type")), bytesFrom(need(tag, "value"))});
  }
  switch (t) {
    case kGroupArt:
    case kCompoundPathArt:
      a->clipped = flag(j, "clipped");
      if (j.contains("art")) childrenFrom(j["art"], a, ctx);
      if (t == kCompoundPathArt && j.contains("style")) a->style = styleFrom(j["style"]);
      break;
    case kPathArt: {
      const json& segs = need(j, "segments");
      if (!segs.is_array()) fail("\"segments\" must be a list");
      for (const auto& s : segs) {
        // A segment must have exactly six numbers followed by a boolean corner flag.
        if (!s.is_array() || s.size() != 7 || !s[6].is_boolean()) fail("a segment has six numbers and a corner flag");
        a->segments.push_back({{num(s[0]), num(s[1])}, {num(s[2]), num(s[3])}, {num(s[4]), num(s[5])},
                               static_cast<uint8_t>(s[6].get<bool>() ? 1 : 0)});
      }
      a->closed = flag(j, "closed");
      a->guide = flag(j, "guide");
      if (j.contains("style")) a->style = styleFrom(j["style"]);
      break;
    }
    case kTextFrameArt: {
      std::string kind = text(need(j, "kind"));
      // The accepted names are the entries of kFrameKinds, and each maps to its position.
      int16_t k = kind == "point" ? 0 : kind == "area" ? 1 : kind == "path" ? 2 : -1;
      if (k < 0) fail("unknown text frame kind \"" + kind + "\"");
      std::string o = j.contains("orientation") ? text(j["orientation"]) : "horizontal";
      if (o != "horizontal" && o != "vertical") fail("unknown orientation \"" + o + "\"");
      // The frame is made before its matrix and path are set. The orientation defaults to
      // horizontal when the key is missing.
      ctx.doc.makeTextFrame(a, k, o == "vertical" ? kVerticalText : kHorizontalText);
      a->text.matrix = j.contains("matrix") ? matrixFrom(j["matrix"]) : RealMatrix{1, 0, 0, 1, 0, 0};
      // Area and path frames need a path object, which must be path art; ownerFrame ties it to
      // this frame.
      if (k != kPointTextType) {
        Art* path = at("path", [&] { return artFrom(need(j, "path"), ctx); });
        if (path->type != kPathArt) fail("a text path must be a path");
        path->ownerFrame = a;
        a->text.pathObject = path;
      }
      if (k == kOnPathTextType) {
        a->text.onPathStart = j.contains("start") ? num(j["start"]) : 0;
        a->text.onPathEnd = j.contains("end") ? num(j["end"]) : 0;
      }
      // The story index must name a story that is already loaded. frameIndex defaults to 0. Gaps
      // between frame indices are allowed, but two frames with the same index in one story fail.
      int32_t story = integer(need(j, "story"));
      if (story < 0 || static_cast<size_t>(story) >= ctx.stories.size()) fail("story index outside the stories");
      int32_t index = j.contains("frameIndex") ? integer(j["frameIndex"]) : 0;
      auto& chain = ctx.chains[story];
      if (chain.count(index)) fail("two frames share a place in one story");
      chain[index] = a;
      break;
    }
    case kPlacedArt:
    case kRasterArt:
    case kPluginArt:
    case kMeshArt:
      // Each placed field is optional; when a key is missing, the value made by create stays.
      if (j.contains("matrix")) a->placed.edit().matrix = matrixFrom(j["matrix"]);
      if (j.contains("bounds")) a->placed.edit().natural = rectFrom(j["bounds"]);
      if (j.contains("file")) a->placed.edit().file = bytesFrom(j["file"]);
      if (j.contains("linked")) a->placed.edit().linked = flag(j, "linked");
      if (j.contains("image")) a->placed.edit().image = imageFrom(j["image"]);
      if (j.contains("placeOptions")) {
        const json& o = j["placeOptions"];
        a->placed.edit().method = integer(need(o, "method"));
        a->placed.edit().alignment = integer(need(o, "alignment"));
        a->placed.edit().clip = flag(o, "clip");
      }
      if (t == kPluginArt) pluginFrom(j, a, ctx);
      if (t == kMeshArt && j.contains("mesh")) meshFrom(j["mesh"], a);
      if (t == kRasterArt && j.contains("raster")) rasterFrom(j["raster"], a);
      break;
    default: break;
  }
  return a;
}

// Checks format and version before creating anything. The order of the steps below matters: colour
// tables come before colours that point into them, stories before frames, threads after every
// frame exists, and plug-in bases last.
Document* load(const json& j, Store& store) {
  if (!j.is_object()) fail("a document must be an object");
  if (!j.contains("format") || j["format"] != "standin-document") fail("not a \"standin-document\"");
  if (!j.contains("version") || j["version"] != 1) fail("unsupported version");
  Document* previous = store.current();
  Document* doc = store.newDocument();
  try {
    // The view bounds default to the artboard unless the view gives its own.
    if (j.contains("artboard")) doc->artboard = rectFrom(j["artboard"]);
    doc->viewBounds = doc->artboard;
    if (j.contains("view")) {
      const json& v = j["view"];
      if (v.contains("bounds")) doc->viewBounds = rectFrom(v["bounds"]);
      if (v.contains("zoom")) doc->zoom = num(v["zoom"]);
    }
    if (j.contains("mojiKumiSets")) {
      if (!j["mojiKumiSets"].is_array()) fail("\"mojiKumiSets\" must be a list");
      for (const auto& n : j["mojiKumiSets"]) doc->mojiKumiSets.push_back(unitsFrom(n));
    }
    // The scope lasts until the end of the try block, so colours in gradients, stories, patterns
    // and art all resolve against this document.
    ColorDocumentScope colorScope(doc);
    if (j.contains("customColors")) {
      if (!j["customColors"].is_array()) fail("\"customColors\" must be a list");
      for (const auto& c : j["customColors"]) {
        CustomColor color{};
        std::string kind = text(need(c, "kind"));
        if (kind == "cmyk") {
          const json& v = need(c, "cmyk");
          if (!v.is_array() || v.size() != 4) fail("\"cmyk\" has four numbers");
          color.kind = kCustomFourColor;
          color.cyan = num(v[0]), color.magenta = num(v[1]), color.yellow = num(v[2]), color.black = num(v[3]);
        } else if (kind == "rgb") {
          const json& v = need(c, "rgb");
          if (!v.is_array() || v.size() != 3) fail("\"rgb\" has three numbers");
          color.kind = kCustomThreeColor;
          color.red = num(v[0]), color.green = num(v[1]), color.blue = num(v[2]);
        } else {
          fail("unknown custom colour kind \"" + kind + "\"");
        }
        color.flags = flag(c, "spot") ? kCustomSpotColor : 0;
        // Fails when newCustomColor refuses the entry; the message says each colour needs its own
        // name.
        if (!doc->newCustomColor(bytesFrom(need(c, "name")), color)) fail("a custom colour needs a name of its own");
      }
    }
    if (j.contains("gradients")) {
      if (!j["gradients"].is_array()) fail("\"gradients\" must be a list");
      const json& gradients = j["gradients"];
      for (size_t n = 0; n < gradients.size(); ++n) at("gradients[" + std::to_string(n) + "]", [&] {
        const json& g = gradients[n];
        // Each gradient is created before its stops are read, so a stop colour can point at this
        // gradient or an earlier one. Any type other than "radial" loads as linear.
        GradientEntry* entry = doc->newGradient();
        entry->type = text(need(g, "type")) == "radial" ? kRadialGradient : kLinearGradient;
        entry->stops.clear();
        const json& stops = need(g, "stops");
        // At most kMaxGradientStops stops are accepted, and each stop needs mid, ramp, color and
        // opacity.
        if (!stops.is_array() || stops.size() > static_cast<size_t>(kMaxGradientStops))
          fail("a gradient has at most 32 stops");
        for (const auto& stop : stops)
          entry->stops.push_back({num(need(stop, "mid")), num(need(stop, "ramp")), colorFrom(need(stop, "color")),
                                  num(need(stop, "opacity"))});
        return 0;
      });
    }
    if (j.contains("pluginGroups")) {
      if (!j["pluginGroups"].is_array()) fail("\"pluginGroups\" must be a list");
      // Plug-in groups are registered with the store in the order they are listed.
      for (const auto& g : j["pluginGroups"]) store.pluginGroup(bytesFrom(g));
    }
    LoadContext ctx{*doc, {}, {}, {}};
    if (j.contains("stories")) {
      if (!j["stories"].is_array()) fail("\"stories\" must be a list");
      const json& stories = j["stories"];
      for (size_t n = 0; n < stories.size(); ++n)
        at("stories[" + std::to_string(n) + "]", [&] { return ctx.stories.emplace_back(storyFrom(stories[n], store.config)); });
    }
    if (j.contains("patterns")) {
      if (!j["patterns"].is_array()) fail("\"patterns\" must be a list");
      // Every pattern is created before any pattern art is read, so pattern colours inside that
      // art can point at any pattern, including later ones.
      for (size_t n = 0; n < j["patterns"].size(); ++n) doc->newPattern();
      for (size_t n = 0; n < j["patterns"].size(); ++n) {
        if (j["patterns"][n].contains("name")) doc->patterns[n].name = bytesFrom(j["patterns"][n]["name"]);
        if (j["patterns"][n].contains("art")) {
          Art* art = artFrom(j["patterns"][n]["art"], ctx);
          // The top art of a pattern must not be a text frame; SaveDocument drops pattern art that
          // holds text.
          if (art->type == kTextFrameArt) fail("a pattern's art holds no text");
          doc->patterns[n].art = art;
        }
      }
    }
    const json& layers = need(j, "layers");
    if (!layers.is_array()) fail("\"layers\" must be a list");
    for (std::size_t n = 0; n < layers.size(); ++n) at("layers[" + std::to_string(n) + "]", [&] {
      const json& l = layers[n];
      if (!l.is_object()) fail("a layer must be an object");
      uint64_t forced = forcedHandle(l, *doc);
      // Layers are appended in list order. The title defaults to empty, and visible and editable
      // default to true.
      Layer* layer = doc->addLayer(doc->layers.size(), l.contains("title") ? bytesFrom(l["title"]) : std::string(), forced);
      if (!layer) fail("layer cannot be made");
      layer->visible = l.contains("visible") ? flag(l, "visible") : true;
      layer->editable = l.contains("editable") ? flag(l, "editable") : true;
      if (l.contains("art")) childrenFrom(l["art"], layer->group, ctx);
      return 0;
    });
    if (j.contains("currentLayer")) {
      int32_t i = integer(j["currentLayer"]);
      if (i < 0 || static_cast<size_t>(i) >= doc->layers.size()) fail("current layer outside the layers");
      doc->currentLayer = doc->layers[static_cast<size_t>(i)].get();
    }
    // Threads: the frames of a story in frame order share it.
    for (auto& [index, chain] : ctx.chains) {
      // One thread is made per story index that has frames. chain is a map, so frames saved at
      // indices 2 and 0 join the thread as [frame 0, frame 2].
      auto thread = std::make_shared<Thread>();
      thread->story = ctx.stories[static_cast<size_t>(index)];
      for (auto& [pos, frame] : chain) {
        frame->text.thread = thread;
        thread->frames.push_back(frame);
      }
    }
    doc->changed();
    // Every story must be used by at least one frame, or the load fails.
    for (size_t i = 0; i < ctx.stories.size(); ++i)
      if (!ctx.chains.count(static_cast<int64_t>(i))) fail("story " + std::to_string(i) + " has no frame");
    // A saved result is taken as made from the saved edit group (copied once its text is in).
    for (Art* a : ctx.plugins) {
      // The basis is a copy of the edit group made after threads exist, owned by the same plug-in
      // art.
      a->plugin.edit().basis = doc->duplicate(a->plugin.edit().edit);
      a->plugin->basis->ownerPlugin = a;
    }
  } catch (...) {
    // Any failure closes the partly built document and restores the previously current one before
    // rethrowing to LoadDocument.
    store.close(doc);
    store.setCurrent(previous);
    throw;
  }
  return doc;
}

// Documents nest a few levels; deeper text is refused before parsing, so that
// neither the parser nor the loader recurses without bound.
constexpr int kMaxDepth = 256;

// Counts bracket depth outside strings, skipping the character after each backslash so an escaped
// quote does not end a string. A text with 257 nested '[' is refused before parsing.
bool shallow(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

// Returns the document, or null with a message in *error. Parse errors are prefixed "not a JSON
// document: ", and document errors are prefixed with their path, as in "layers[0].art[2]: unknown
// art type".
Document* LoadDocument(const std::string& text, std::string* error) {
  try {
    if (!shallow(text)) fail("the document nests too deeply");
    json j = json::parse(text);
    return load(j, documents());
  } catch (const json::exception& e) {
    if (error) *error = std::string("not a JSON document: ") + e.what();
  } catch (const BadDocument& e) {
    if (error) *error = e.where.empty() ? std::string(e.what()) : e.where + ": " + e.what();
  }
  return nullptr;
}

// Reads the whole file as bytes. On success the file's path is stored in the document; on failure
// the file name is put in front of the message.
Document* LoadDocumentFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Document* d = LoadDocument(ss.str(), error);
  if (d) d->path = file.string();
  else if (error) *error = file.string() + ": " + *error;
  return d;
}

namespace {

// The document is written as it is walked, one top-level art and one story at a time, in the
// layout of json::dump(1) with sorted keys: no tree of the whole document is held in memory.
class StreamWriter {
 public:
  // first_ holds one flag per open bracket, true until that bracket's first item. Its size is the
  // current depth and also the indent in spaces.
  explicit StreamWriter(std::ostream& out) : out_(out) {}

  // A value at the given depth: its own lines indented by the depth.
  void value(const json& v, int depth) {
    // The strict handler makes dump throw on a string that is not UTF-8. Each line after the first
    // gets depth extra spaces, so [1, 2] written at depth 3 lines up under its key.
    const std::string text = v.dump(1, ' ', false, json::error_handler_t::strict);
    std::size_t from = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
      out_.write(text.data() + from, static_cast<std::streamsize>(nl + 1 - from));
      indent(depth);
      from = nl + 1;
    }
    out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
  }
  // The members of an object or the items of an array, one at a time. The key is for objects.
  void open(char bracket) {
    // The bracket stays on the current line; item starts the next line.
    out_.put(bracket);
    first_.push_back(true);
  }
  void member(const char* key) {
    item();
    out_ << '"' << key << "\": ";
  }
  // Writes a comma before every item but the first, then a new line indented to the current depth.
  void item() {
    if (!first_.back()) out_.put(',');
    first_.back() = false;
    out_.put('\n');
    indent(static_cast<int>(first_.size()));
  }
  // An empty container closes on the same line as "[]" or "{}". Otherwise the closing bracket goes
  // on a new line, one level less indented.
  void close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) {
      out_.put('\n');
      indent(static_cast<int>(first_.size()));
    }
    out_.put(bracket);
  }
  int depth() const { return static_cast<int>(first_.size()); }
  // A member whose value is small enough to be made whole.
  void field(const char* key, const json& v) {
    member(key);
    value(v, depth());
  }

 private:
  void indent(int depth) {
    for (int i = 0; i < depth; ++i) out_.put(' ');
  }
  std::ostream& out_;
  std::vector<bool> first_;
};

}  // namespace

// Keys are written by hand in alphabetical order to match a sorted dump: artboard, currentLayer,
// customColors, format, gradients, layers, mojiKumiSets, patterns, pluginGroups, stories, version,
// view. Only layers and stories are streamed item by item.
void SaveDocument(const Document& doc, std::ostream& out) {
  // The scope holds a non-const pointer, but colorJson only reads the document's tables through
  // it.
  ColorDocumentScope colorScope(const_cast<Document*>(&doc));
  SaveContext ctx{doc, doc.threads()};
  StreamWriter w(out);
  w.open('{');
  w.field("artboard", rectJson(doc.artboard));
  // currentLayer is written only when it is one of the document's layers.
  for (size_t i = 0; i < doc.layers.size(); ++i)
    if (doc.currentLayer == doc.layers[i].get()) w.field("currentLayer", i);
  json colors = json::array();
  for (const CustomColorEntry& c : doc.customColors) {
    json cj{{"name", bytesJson(c.name)}, {"spot", (c.color.flags & kCustomSpotColor) != 0}};
    // A custom colour of any kind other than three-colour is written as cmyk.
    if (c.color.kind == kCustomThreeColor) {
      cj["kind"] = "rgb";
      cj["rgb"] = json::array({c.color.red, c.color.green, c.color.blue});
    } else {
      cj["kind"] = "cmyk";
      cj["cmyk"] = json::array({c.color.cyan, c.color.magenta, c.color.yellow, c.color.black});
    }
    colors.push_back(cj);
  }
  w.field("customColors", colors);
  w.field("format", "standin-document");
  json gradients = json::array();
  for (const GradientEntry& g : doc.gradients) {
    json stops = json::array();
    for (const GradientStop& stop : g.stops)
      stops.push_back({{"mid", stop.midPoint}, {"ramp", stop.rampPoint}, {"color", colorJson(stop.color)},
                       {"opacity", stop.opacity}});
    gradients.push_back({{"type", g.type == kRadialGradient ? "radial" : "linear"}, {"stops", stops}});
  }
  w.field("gradients", gradients);
  w.member("layers");
  w.open('[');
  for (const auto& layer : doc.layers) {
    const Layer& l = *layer;
    w.item();
    w.open('{');
    // Within a layer, keys also go in alphabetical order: art, editable, handle, title, visible.
    w.member("art");
    w.open('[');
    for (const Art* a : l.group->children) {
      w.item();
      w.value(artJson(*a, ctx), w.depth());
    }
    w.close(']');
    w.field("editable", l.editable);
    if (doc.forcedHandles.count(l.handle)) w.field("handle", l.handle);
    w.field("title", bytesJson(l.title));
    w.field("visible", l.visible);
    w.close('}');
  }
  w.close(']');
  json mk = json::array();
  for (const auto& n : doc.mojiKumiSets) mk.push_back(unitsJson(n));
  w.field("mojiKumiSets", mk);
  // A pattern's art is saved without texts: their stories belong to the document's art.
  std::function<bool(const Art*)> holdsText = [&](const Art* a) {
    return a->type == kTextFrameArt || std::any_of(a->children.begin(), a->children.end(), holdsText);
  };
  json patterns = json::array();
  for (const PatternEntry& p : doc.patterns) {
    json pj = json::object();
    if (p.art && !holdsText(p.art)) pj["art"] = artJson(*p.art, ctx);
    if (!p.name.empty()) pj["name"] = bytesJson(p.name);
    patterns.push_back(pj);
  }
  w.field("patterns", patterns);
  // The kinds of the document's plug-in art, in order of first use.
  json groups = json::array();
  // Groups are collected in walk order with duplicates dropped by comparing their JSON values, so
  // each name is written once.
  doc.walk([&](const Art* a) {
    if (a->type != kPluginArt) return;
    json name = bytesJson(a->plugin->group);
    if (std::find(groups.begin(), groups.end(), name) == groups.end()) groups.push_back(name);
  });
  w.field("pluginGroups", groups);
  w.member("stories");
  w.open('[');
  // Stories follow the order of ctx.threads, the same order artJson used for each frame's "story"
  // index.
  for (const Thread* t : ctx.threads) {
    w.item();
    w.value(storyJson(*t->story, doc.store().config), w.depth());
  }
  w.close(']');
  w.field("version", 1);
  w.field("view", {{"bounds", rectJson(doc.viewBounds)}, {"zoom", doc.zoom}});
  w.close('}');
  // The document ends with a newline after the closing brace.
  out.put('\n');
}

// Writes into a string stream and moves its contents out as the result.
std::string SaveDocument(const Document& doc) {
  std::ostringstream out;
  SaveDocument(doc, out);
  return std::move(out).str();
}

// Any stream failure while opening, writing or flushing returns false with a message. An exception
// thrown while writing is not caught here.
bool SaveDocumentFile(const Document& doc, const std::filesystem::path& file, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) SaveDocument(doc, out);
  if (out) out.flush();
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace host::io
