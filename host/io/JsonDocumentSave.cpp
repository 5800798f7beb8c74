// The document file written straight to the stream as the document is walked: no tree of
// values is built, and no more than a buffer of text is held. The keys of every object are
// written in sorted order, so save, load and save again gives the same bytes. What the file
// cannot hold (art nested deeper than the reader takes, a number that is not finite) stops the
// save with the place where it is.
#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "host/core/Text.h"
#include "host/io/Base64.h"
#include "host/io/JsonDocument.h"
#include "host/io/JsonNames.h"
#include "host/io/JsonWriter.h"
#include "sdk/suites/TextFrameSuite.h"
#include "win/io/OutputFile.h"

namespace host::io {

using namespace host::doc;

namespace {

// Feature ids in the order of their names, so that a feature set is written with sorted keys.
template <int32_t Count>
struct NameOrder {
  // Holds ids 0 to Count-1, sorted by name with strcmp. For names "b", "a", "c" at ids 0, 1, 2,
  // ids becomes {1, 0, 2}.
  std::array<int32_t, Count> ids{};
  explicit NameOrder(const char* (*name)(int32_t)) {
    for (int32_t i = 0; i < Count; ++i) ids[i] = i;
    std::sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) { return std::strcmp(name(a), name(b)) < 0; });
  }
};

// What stopped a save: the art being written when it was found, or else the file's entry.
struct Refusal : std::runtime_error {
  // Exactly one of art or entry locates the fault; write turns it into a place in the message.
  Refusal(const std::string& what, const Art* art, std::string entry = {})
      : std::runtime_error(what), art(art), entry(std::move(entry)) {}
  const Art* art;
  std::string entry;
};

// Runs write for an entry of the file outside art (name, or name[index] for an index of 0 or
// more), naming it when it holds what the file cannot.
template <class Write>
void entry(const char* name, long index, Write write) {
  // Only NotFinite is caught here. A Refusal already raised inside art passes through with its
  // art. With name "customColors" and index 3 the entry is "customColors[3]".
  try {
    write();
  } catch (const JsonWriter::NotFinite& e) {
    throw Refusal(e.what(), nullptr, index < 0 ? name : name + ("[" + std::to_string(index) + "]"));
  }
}

class DocumentWriter {
 public:
  DocumentWriter(const Document& doc, std::ostream& out) : doc_(doc), w_(out) {}

  // Keys are written by hand in sorted order. That order also puts "stories" after "layers" and
  // "patterns", which it must follow, because stories_ is filled only as their text frames are
  // written.
  void document() {
    w_.beginObject();
    entry("artboard", -1, [&] {
      w_.key("artboard");
      rect(doc_.artboard);
    });
    // No "currentLayer" is written when the current layer is none of the layers.
    for (size_t i = 0; i < doc_.layers.size(); ++i)
      if (doc_.currentLayer == doc_.layers[i].get()) w_.field("currentLayer", i);
    w_.key("customColors");
    w_.beginArray();
    for (size_t i = 0; i < doc_.customColors.size(); ++i) entry("customColors", static_cast<long>(i), [&] {
      const CustomColorEntry& c = doc_.customColors[i];
      // Every kind other than three-colour is written as cmyk, and the keys cmyk, kind, name, rgb,
      // spot come in sorted order.
      const bool rgb = c.color.kind == kCustomThreeColor;
      w_.beginObject();
      if (!rgb) {
        w_.key("cmyk");
        numbers({c.color.cyan, c.color.magenta, c.color.yellow, c.color.black});
      }
      w_.field("kind", rgb ? "rgb" : "cmyk");
      w_.key("name");
      bytes(c.name);
      if (rgb) {
        w_.key("rgb");
        numbers({c.color.red, c.color.green, c.color.blue});
      }
      w_.field("spot", (c.color.flags & kCustomSpotColor) != 0);
      w_.endObject();
    });
    w_.endArray();
    w_.field("format", "standin-document");
    w_.key("gradients");
    w_.beginArray();
    for (size_t i = 0; i < doc_.gradients.size(); ++i) entry("gradients", static_cast<long>(i), [&] {
      const GradientEntry& g = doc_.gradients[i];
      w_.beginObject();
      w_.key("stops");
      w_.beginArray();
      for (const GradientStop& stop : g.stops) {
        w_.beginObject();
        w_.key("color");
        color(stop.color);
        w_.field("mid", stop.midPoint);
        w_.field("opacity", stop.opacity);
        w_.field("ramp", stop.rampPoint);
        w_.endObject();
      }
      w_.endArray();
      w_.field("type", g.type == kRadialGradient ? "radial" : "linear");
      w_.endObject();
    });
    w_.endArray();
    w_.key("layers");
    w_.beginArray();
    // Layers have no entry wrapper: a number the file cannot hold can only be in their art, and
    // art names its own place.
    for (const auto& layer : doc_.layers) {
      const Layer& l = *layer;
      const Art& g = *l.group;
      w_.beginObject();
      w_.key("art");
      w_.beginArray();
      for (const Art* a : g.children) art(*a, 1);
      w_.endArray();
      // The layer's own group keeps what the art suites set on it.
      if (g.clipped) w_.field("clipped", true);
      w_.field("editable", l.editable);
      // A layer's handle is written only when it is one of the document's forced handles.
      if (doc_.forcedHandles.count(l.handle)) w_.field("handle", l.handle);
      if (g.hidden) w_.field("hidden", true);
      if (g.locked) w_.field("locked", true);
      if (g.selected) w_.field("selected", true);
      tags(g);
      w_.key("title");
      bytes(l.title);
      w_.field("visible", l.visible);
      w_.endObject();
    }
    w_.endArray();
    w_.key("mojiKumiSets");
    w_.beginArray();
    for (const auto& n : doc_.mojiKumiSets) units(n);
    w_.endArray();
    // The texts of a pattern's art have stories of their own, listed after the document's.
    w_.key("patterns");
    w_.beginArray();
    for (const PatternEntry& p : doc_.patterns) {
      w_.beginObject();
      // Pattern art is written at depth 1, like a layer's art; an empty name is left out, and the
      // reader then keeps the default name.
      if (p.art) {
        w_.key("art");
        art(*p.art, 1);
      }
      if (!p.name.empty()) {
        w_.key("name");
        bytes(p.name);
      }
      w_.endObject();
    }
    w_.endArray();
    // The kinds of the document's plug-in art, in order of first use.
    std::vector<const std::string*> groups;
    // Pointers into the plug-in data avoid copying names; names are compared by value, so each
    // group appears once, in the order the walk first meets it.
    doc_.walk([&](const Art* a) {
      if (a->type != kPluginArt) return;
      if (std::none_of(groups.begin(), groups.end(), [&](const std::string* g) { return *g == a->plugin->group; }))
        groups.push_back(&a->plugin->group);
    });
    w_.key("pluginGroups");
    w_.beginArray();
    for (const std::string* g : groups) bytes(*g);
    w_.endArray();
    w_.key("stories");
    w_.beginArray();
    // Each story is written once, after all the art that numbered it; a number it cannot hold is
    // reported at the first frame that showed it.
    for (const Told& t : stories_) {
      try {
        story(*t.story);
      } catch (const JsonWriter::NotFinite& e) {
        throw Refusal(std::string("its text holds ") + e.what(), t.frame);
      }
    }
    w_.endArray();
    // The reader accepts only version 1.
    w_.field("version", 1);
    entry("view", -1, [&] {
      w_.key("view");
      w_.beginObject();
      w_.key("bounds");
      rect(doc_.viewBounds);
      w_.field("zoom", doc_.zoom);
      w_.endObject();
    });
    w_.endObject();
    // The stream's closing newline is added by write, after this succeeds.
    w_.flush();
  }

  // Where art lies in the file, as the reader names it: layers[0].art[2].art[0].
  std::string placeOf(const Art& a) const {
    // Builds the path from the top down by recursion: art in a layer's group starts at
    // "layers[i]", art with some other parent appends ".art[k]" to its parent's place. Art with no
    // parent is a text frame's path, a plug-in's edit or result, or a pattern's art, and anything
    // else is just "art".
    auto step = [&](const Art& child) { return ".art[" + std::to_string(doc_.positionOf(&child)) + "]"; };
    if (const Art* parent = a.parent) {
      if (const Layer* layer = parent->layer) {
        const auto at = std::find_if(doc_.layers.begin(), doc_.layers.end(),
                                     [&](const auto& l) { return l.get() == layer; });
        return "layers[" + std::to_string(at - doc_.layers.begin()) + "]" + step(a);
      }
      return placeOf(*parent) + step(a);
    }
    if (a.ownerFrame) return placeOf(*a.ownerFrame) + ".path";
    if (const Art* owner = a.ownerPlugin) return placeOf(*owner) + (owner->plugin->edit == &a ? ".edit" : ".result");
    for (size_t i = 0; i < doc_.patterns.size(); ++i)
      if (doc_.patterns[i].art == &a) return "patterns[" + std::to_string(i) + "].art";
    return "art";
  }

 private:
  // A story and the first frame written that shows it.
  struct Told {
    const Story* story;
    const Art* frame;
  };

  // Stories are numbered as their frames are first written: the document's in the order of its
  // art (as Document::threads() gives them), then those of patterns' art. A frame of a copy has
  // a story of its own, as a copied frame has.
  size_t storyOf(const Art& frame) {
    // The same thread always gives the same index, so frames that share a story share a number.
    // While a copy is written nothing is looked up or registered, so each copied frame adds a
    // story of its own.
    const Thread* thread = frame.text->thread.get();
    if (!copying_) {
      const auto [at, added] = storyIndex_.try_emplace(thread, stories_.size());
      if (!added) return at->second;
    }
    stories_.push_back({thread->story.get(), &frame});
    return stories_.size() - 1;
  }

  void tags(const Art& a) {
    // Art with no tags writes no "tags" key.
    if (a.tags.empty()) return;
    w_.key("tags");
    w_.beginArray();
    for (const auto& tag : a.tags) {
      w_.beginObject();
      w_.key("name");
      bytes(tag.name);
      w_.key("type");
      bytes(tag.type);
      w_.key("value");
      bytes(tag.value);
      w_.endObject();
    }
    w_.endArray();
  }

  // ---- values -------------------------------------------------------------

  void numbers(std::initializer_list<Real> values) {
    w_.beginArray();
    for (Real v : values) w_.value(v);
    w_.endArray();
  }
  void rect(const RealRect& r) { numbers({r.left, r.top, r.right, r.bottom}); }
  void matrix(const RealMatrix& m) { numbers({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

  // Two lowercase digits per byte, high nibble first: byte 0xFF becomes "ff".
  void hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
      text += digits[c >> 4];
      text += digits[c & 15];
    }
    w_.beginObject();
    w_.field("hex", text);
    w_.endObject();
  }

  // Bytes: a text when they are UTF-8, else {"hex": ...}.
  void bytes(const std::string& b) {
    // Bytes that are not valid UTF-8 could not be a JSON text, so they go as hex.
    if (ValidUtf8(b)) w_.value(b);
    else hex(b);
  }

  // UTF-16 text: a text when it has no unpaired surrogate, else {"hex": UTF-16LE bytes}.
  void units(const std::u16string& u) {
    // A high surrogate followed by a low one is a pair and both are skipped; any other surrogate
    // is unpaired and stops the scan. {0xD83D, 0xDE00} passes, while a lone 0xDC00 sends the whole
    // text to hex.
    bool paired = true;
    for (size_t i = 0; i < u.size() && paired; ++i) {
      if (u[i] >= 0xD800 && u[i] <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) ++i;
      else if (u[i] >= 0xD800 && u[i] <= 0xDFFF) paired = false;
    }
    if (paired) return w_.value(host::Utf16ToUtf8(u));
    std::string le;
    // Low byte first: unit 0x0041 becomes bytes 41 00, written "4100".
    for (char16_t c : u) {
      le += static_cast<char>(c & 0xFF);
      le += static_cast<char>(c >> 8);
    }
    hex(le);
  }

  // The place of a colour's spot, pattern or gradient in the document's table (the last entry
  // of that handle), or -1.
  template <class Entries>
  static long indexOf(const Entries& entries, uint64_t handle) {
    // Searching from the end makes the last entry with the handle win; -1 makes the caller leave
    // the index out.
    for (size_t i = entries.size(); i-- > 0;)
      if (entries[i].handle == handle) return static_cast<long>(i);
    return -1;
  }

  void color(const FxColor& c) {
    w_.beginObject();
    // A kind outside the named range is written as "none". Each case writes its keys in sorted
    // order: a gradient writes angle, gradient, highlight, kind, length, matrix, origin.
    const char* kind = c.kind >= 0 && c.kind <= kGradientColor ? kColorKinds[c.kind] : "none";
    switch (c.kind) {
      case kGrayColor:
        w_.field("gray", c.gray);
        w_.field("kind", kind);
        break;
      case kFourColor:
        w_.key("cmyk");
        numbers({c.cyan, c.magenta, c.yellow, c.black});
        w_.field("kind", kind);
        break;
      case kThreeColor:
        w_.field("kind", kind);
        w_.key("rgb");
        numbers({c.red, c.green, c.blue});
        break;
      case kCustomColor: {
        w_.field("kind", kind);
        // A spot colour whose handle is in no entry is written with no "spot".
        const long spot = indexOf(doc_.customColors, handleValue(c.custom));
        if (spot >= 0) w_.field("spot", static_cast<size_t>(spot));
        w_.field("tint", c.tint);
        break;
      }
      case kPatternColor: {
        w_.field("kind", kind);
        w_.key("matrix");
        matrix(c.matrix);
        const long pattern = indexOf(doc_.patterns, handleValue(c.pattern));
        if (pattern >= 0) w_.field("pattern", static_cast<size_t>(pattern));
        // Reflect, angles, scale, shear and shift are written only when not zero, so a plain
        // pattern paint has just kind, matrix and pattern.
        if (c.reflect) w_.field("reflect", true);
        if (c.reflectAngle != 0) w_.field("reflectAngle", c.reflectAngle);
        if (c.rotation != 0) w_.field("rotation", c.rotation);
        if (c.scale.h != 0 || c.scale.v != 0) {
          w_.key("scale");
          numbers({c.scale.h, c.scale.v});
        }
        if (c.shearAngle != 0 || c.shearAxis != 0) {
          w_.key("shear");
          numbers({c.shearAngle, c.shearAxis});
        }
        if (c.shiftDistance != 0 || c.shiftAngle != 0) {
          w_.key("shift");
          numbers({c.shiftDistance, c.shiftAngle});
        }
        break;
      }
      case kGradientColor: {
        w_.field("angle", c.gradientAngle);
        const long gradient = indexOf(doc_.gradients, handleValue(c.gradient));
        if (gradient >= 0) w_.field("gradient", static_cast<size_t>(gradient));
        if (c.highlightAngle != 0 || c.highlightLength != 0) {
          w_.key("highlight");
          numbers({c.highlightAngle, c.highlightLength});
        }
        w_.field("kind", kind);
        w_.field("length", c.gradientLength);
        w_.key("matrix");
        matrix(c.matrix);
        w_.key("origin");
        numbers({c.gradientOrigin.h, c.gradientOrigin.v});
        break;
      }
      default: w_.field("kind", kind); break;
    }
    w_.endObject();
  }

  // ---- features -------------------------------------------------------------

  void feature(const FeatureValue& v, const HostConfig& config) {
    // The cases follow the variant's alternative order. A font key is written as the font's name
    // when the configuration knows it, otherwise as the bare key.
    switch (v.index()) {
      case 0: return w_.value(std::get<bool>(v));
      case 1: return w_.value(std::get<int32_t>(v));
      case 2: return w_.value(std::get<Real>(v));
      case 3: {
        const uint64_t key = std::get<uint64_t>(v);
        w_.beginObject();
        if (const Font* f = config.font(key)) w_.field("font", f->name);
        else w_.field("fontKey", key);
        return w_.endObject();
      }
      case 4: return color(std::get<SharedColor>(v).get());
      case 5:
        w_.beginArray();
        for (Real r : std::get<std::vector<Real>>(v)) w_.value(r);
        return w_.endArray();
      default: return units(std::get<SetName>(v).name);
    }
  }

  void features(const FeatureSet& f, bool character, const HostConfig& config) {
    // Built once per kind on first use, from the name functions.
    static const NameOrder<kCharFeatureCount> charOrder(charFeatureName);
    static const NameOrder<kParaFeatureCount> paraOrder(paraFeatureName);
    const int32_t count = character ? int32_t{kCharFeatureCount} : int32_t{kParaFeatureCount};
    const int32_t* byName = character ? charOrder.ids.data() : paraOrder.ids.data();
    // A set holds most features: each is looked up by id, then all are written in name order.
    // Ids without a name share the empty key, which comes first and keeps the last of them.
    const FeatureMap::Entry* unnamed = nullptr;
    // present_ is reused across sets, indexed by feature id; a duplicate id keeps its last entry.
    present_.assign(static_cast<size_t>(count), nullptr);
    for (const auto& entry : f.values) {
      if (entry.first >= 0 && entry.first < count) present_[static_cast<size_t>(entry.first)] = &entry;
      else unnamed = &entry;
    }
    w_.beginObject();
    // The empty key sorts before every name, so it goes first. With two ids outside the range,
    // only the later one is written.
    if (unnamed) {
      w_.key("");
      feature(unnamed->second, config);
    }
    for (int32_t i = 0; i < count; ++i)
      if (const FeatureMap::Entry* entry = present_[static_cast<size_t>(byName[i])]) {
        w_.key(character ? charFeatureName(entry->first) : paraFeatureName(entry->first));
        feature(entry->second, config);
      }
    w_.endObject();
  }

  // ---- stories --------------------------------------------------------------

  void story(const Story& s) {
    const HostConfig& config = doc_.store().config;
    const auto& chars = s.chars();
    w_.beginObject();
    w_.key("charRuns");
    w_.beginArray();
    // Consecutive characters with equal local features make one run. Five characters with features
    // A, A, B, B, B give runs of length 2 and 3.
    for (size_t i = 0; i < chars.size();) {
      size_t k = i;
      while (k < chars.size() && chars[k].local == chars[i].local) ++k;
      w_.beginObject();
      w_.key("features");
      features(chars[i].local, true, config);
      w_.field("length", k - i);
      w_.endObject();
      i = k;
    }
    w_.endArray();
    w_.key("kerns");
    w_.beginArray();
    for (size_t i = 0; i < chars.size(); ++i)
      if (chars[i].kernType != kMetricKern || chars[i].kernValue != 0) {
        w_.beginObject();
        w_.field("index", i);
        w_.field("type", chars[i].kernType);
        w_.field("value", chars[i].kernValue);
        w_.endObject();
      }
    w_.endArray();
    w_.key("paraRuns");
    w_.beginArray();
    const auto& ps = s.paragraphs();
    // Equal consecutive paragraph feature sets collapse the same way, counted in paragraphs.
    for (size_t i = 0; i < ps.size();) {
      size_t k = i;
      while (k < ps.size() && ps[k] == ps[i]) ++k;
      w_.beginObject();
      w_.field("count", k - i);
      w_.key("features");
      features(ps[i], false, config);
      w_.endObject();
      i = k;
    }
    w_.endArray();
    w_.key("text");
    units(s.text());
    w_.endObject();
  }

  // ---- art ------------------------------------------------------------------

  void style(const PathStyle& s) {
    // clip, lockClip and resolution appear only when set; every other key is always written, in
    // sorted order.
    w_.beginObject();
    if (s.clip) w_.field("clip", true);
    w_.field("evenOdd", s.evenodd != 0);
    w_.key("fill");
    w_.beginObject();
    w_.key("color");
    color(s.fill.color);
    w_.field("overprint", s.fill.overprint != 0);
    w_.endObject();
    w_.field("fillPaint", s.fillPaint != 0);
    if (s.lockClip) w_.field("lockClip", true);
    if (s.resolution != 0) w_.field("resolution", s.resolution);
    w_.key("stroke");
    w_.beginObject();
    w_.field("cap", s.stroke.cap);
    w_.key("color");
    color(s.stroke.color);
    w_.key("dash");
    w_.beginArray();
    // Bounded by both the dash length and kMaxDashComponents; a length of 0 or less writes an
    // empty list.
    for (int i = 0; i < s.stroke.dash.length && i < kMaxDashComponents; ++i) w_.value(s.stroke.dash.array[i]);
    w_.endArray();
    w_.field("dashOffset", s.stroke.dash.offset);
    w_.field("join", s.stroke.join);
    w_.field("miterLimit", s.stroke.miterLimit);
    w_.field("overprint", s.stroke.overprint != 0);
    w_.field("width", s.stroke.width);
    w_.endObject();
    w_.field("strokePaint", s.strokePaint != 0);
    w_.endObject();
  }

  void mesh(const MeshData& m) {
    w_.beginObject();
    w_.field("i", m.i);
    w_.field("j", m.j);
    w_.field("kind", m.kind);
    w_.key("nodes");
    w_.beginArray();
    for (const MeshNode& n : m.nodes) {
      w_.beginObject();
      w_.key("color");
      color(n.color);
      w_.key("point");
      numbers({n.point.h, n.point.v});
      // A node whose segments are all empty writes no "segments".
      if (!std::all_of(std::begin(n.segments), std::end(n.segments),
                       [](const MeshNodeSegment& g) { return g.empty(); })) {
        w_.key("segments");
        w_.beginArray();
        for (const MeshNodeSegment& g : n.segments) {
          w_.beginObject();
          w_.key("controls");
          w_.beginArray();
          for (const RealPoint& p : g.controls) numbers({p.h, p.v});
          w_.endArray();
          w_.field("smooth", g.smooth);
          w_.key("tangent");
          numbers({g.tangent.h, g.tangent.v});
          w_.endObject();
        }
        w_.endArray();
      }
      w_.endObject();
    }
    w_.endArray();
    w_.endObject();
  }

  // Art at its level of nesting (1 for the art of a layer or a pattern).
  void art(const Art& a, int depth) {
    // Depth is checked before anything of the art is written, so the refusal names the too-deep
    // art itself. A number fault deeper in is already a Refusal from the innermost art() and is
    // not caught again here, so the innermost art is the one named.
    if (depth > kMaxArtDepth)
      throw Refusal("art nests more than " + std::to_string(kMaxArtDepth) + " levels deep", &a);
    try {
      members(a, depth);
    } catch (const JsonWriter::NotFinite& e) {
      throw Refusal(e.what(), &a);
    }
  }

  // The members of every kind of art in one sorted sequence; each kind writes those it has.
  void members(const Art& a, int depth) {
    // Keys of all kinds share one sorted sequence, and each test below writes a key only for the
    // kinds that have it, so every art object comes out sorted.
    const int16_t t = a.type;
    const bool group = t == kGroupArt || t == kCompoundPathArt;
    const bool placed = t == kPlacedArt || t == kRasterArt || t == kPluginArt || t == kMeshArt;
    const bool frame = t == kTextFrameArt;
    const PluginArtData* plugin = t == kPluginArt ? &*a.plugin : nullptr;
    w_.beginObject();
    if (group) {
      w_.key("art");
      w_.beginArray();
      for (const Art* c : a.children) art(*c, depth + 1);
      w_.endArray();
    }
    // A blend equal to the default BlendData is left out.
    if (!(*a.blend == BlendData{})) {
      w_.key("blend");
      w_.beginObject();
      w_.field("alphaIsShape", a.blend->alphaIsShape);
      w_.field("isolated", a.blend->isolated);
      w_.field("knockout", a.blend->knockout);
      w_.field("mode", a.blend->mode);
      w_.field("opacity", a.blend->opacity);
      w_.endObject();
    }
    if (placed) {
      w_.key("bounds");
      rect(a.placed->natural);
    }
    if (group && a.clipped) w_.field("clipped", true);
    if (t == kPathArt && a.closed) w_.field("closed", true);
    if (plugin && !plugin->data.empty()) {
      w_.key("data");
      bytes(plugin->data);
    }
    if (plugin && plugin->edit) {
      w_.key("edit");
      art(*plugin->edit, depth + 1);
    }
    if (frame && a.text->kind == kOnPathTextType) w_.field("end", a.text->onPathEnd);
    // Raster art placed from a file keeps its name (placed art always has one).
    if (t == kPlacedArt || (t == kRasterArt && !a.placed->file.empty())) {
      w_.key("file");
      bytes(a.placed->file);
    }
    if (frame) {
      const auto& fr = a.text->thread->frames;
      // The frame's position in its thread. A copy's frame is alone in its own story, so it is 0.
      w_.field("frameIndex", copying_ ? 0 : std::find(fr.begin(), fr.end(), &a) - fr.begin());
    }
    if (plugin) {
      w_.key("group");
      bytes(plugin->group);
    }
    if (t == kPathArt && a.guide) w_.field("guide", true);
    // Copies never carry a forced handle, so loading does not give two pieces of art the same
    // handle.
    if (!copying_ && doc_.forcedHandles.count(a.handle)) w_.field("handle", a.handle);
    if (a.hidden) w_.field("hidden", true);
    if (placed && !a.placed->image.empty()) w_.field("image", Base64Encode(a.placed->image));
    // A frame kind outside 0 to 2 is written as kind 0.
    if (frame) w_.field("kind", kFrameKinds[a.text->kind >= 0 && a.text->kind <= 2 ? a.text->kind : 0]);
    // Placed art always writes "linked"; raster art writes it only when it is false.
    if (t == kPlacedArt || (t == kRasterArt && !a.placed->linked)) w_.field("linked", a.placed->linked);
    if (a.locked) w_.field("locked", true);
    if (frame || placed) {
      w_.key("matrix");
      matrix(frame ? a.text->matrix : a.placed->matrix);
    }
    if (t == kMeshArt && !a.mesh->nodes.empty()) {
      w_.key("mesh");
      mesh(*a.mesh);
    }
    if (frame) w_.field("orientation", a.text->orientation == kVerticalText ? "vertical" : "horizontal");
    if (frame && a.text->pathObject) {
      w_.key("path");
      art(*a.text->pathObject, depth + 1);
    }
    // Written only when something differs from method 0, alignment 4 and no clip.
    if (placed && (a.placed->method != 0 || a.placed->alignment != 4 || a.placed->clip)) {
      w_.key("placeOptions");
      w_.beginObject();
      w_.field("alignment", a.placed->alignment);
      w_.field("clip", a.placed->clip);
      w_.field("method", a.placed->method);
      w_.endObject();
    }
    // Raster data is left out when there are no pixels and the record equals a default RasterData
    // record.
    if (t == kRasterArt && (!a.raster->pixels.empty() || !defaultRecord(a.raster->record))) {
      const RasterRecord& r = a.raster->record;
      w_.key("raster");
      w_.beginObject();
      w_.field("pixels", Base64Encode(a.raster->pixels));
      w_.key("record");
      w_.beginArray();
      w_.value(r.flags);
      w_.value(r.left);
      w_.value(r.top);
      w_.value(r.right);
      w_.value(r.bottom);
      w_.value(r.byteWidth);
      w_.value(r.colorSpace);
      w_.value(r.bitsPerPixel);
      w_.value(r.originalColorSpace);
      w_.endArray();
      w_.endObject();
    }
    // A result that is out of date is saved as it will be drawn: as a copy of the edit group.
    if (plugin)
      if (const Art* shown = shownPluginArt(a)) {
        w_.key("result");
        const bool copying = copying_;
        // The flag is set when the shown art is not the stored result, and restored afterwards.
        // Inside a copy it stays set, so everything below the copy is written as a copy.
        copying_ = copying_ || shown != plugin->result;
        art(*shown, depth + 1);
        copying_ = copying;
      }
    if (plugin && plugin->secondVersion) w_.field("secondVersion", plugin->secondVersion);
    if (t == kPathArt) {
      w_.key("segments");
      w_.beginArray();
      for (const auto& s : a.segments) {
        w_.beginArray();
        w_.value(s.p.h);
        w_.value(s.p.v);
        w_.value(s.in.h);
        w_.value(s.in.v);
        w_.value(s.out.h);
        w_.value(s.out.v);
        w_.value(s.corner != 0);
        w_.endArray();
      }
      w_.endArray();
    }
    if (a.selected) w_.field("selected", true);
    if (frame && a.text->kind == kOnPathTextType) w_.field("start", a.text->onPathStart);
    // The story number is taken here, as the frame is written, so numbering follows the order in
    // which frames appear in the file.
    if (frame) w_.field("story", storyOf(a));
    if (t == kPathArt || t == kCompoundPathArt) {
      w_.key("style");
      style(a.style);
    }
    tags(a);
    // A type outside the named range is written as "unknown".
    w_.field("type", t >= 0 && t <= kTextFrameArt ? kArtTypes[t] : "unknown");
    if (plugin && plugin->version) w_.field("version", plugin->version);
    w_.endObject();
  }

  static bool defaultRecord(const RasterRecord& r) {
    // Compared field by field with the record a default RasterData holds.
    const RasterRecord d = RasterData{}.record;
    return r.flags == d.flags && r.left == d.left && r.top == d.top && r.right == d.right && r.bottom == d.bottom &&
           r.byteWidth == d.byteWidth && r.colorSpace == d.colorSpace && r.bitsPerPixel == d.bitsPerPixel &&
           r.originalColorSpace == d.originalColorSpace;
  }

  const Document& doc_;
  JsonWriter w_;
  // Filled by features() for one set at a time.
  std::vector<const FeatureMap::Entry*> present_;  // by feature id, while a set is written
  // Maps each thread met outside a copy to its story's number.
  std::unordered_map<const Thread*, size_t> storyIndex_;
  // Stories in number order, each with the first frame that showed it.
  std::vector<Told> stories_;
  bool copying_ = false;  // writing an out-of-date plug-in result as a copy of its edit group
};

// Writes the document; a Refusal names what the file cannot hold.
void write(const Document& doc, std::ostream& out) {
  // The place is found here, after the walk stopped, giving "cannot save layers[0].art[2]: ..." or
  // the entry's name. The newline is written only when the whole document was.
  DocumentWriter writer(doc, out);
  try {
    writer.document();
  } catch (const Refusal& r) {
    const std::string place = r.art ? writer.placeOf(*r.art) : r.entry;
    throw Refusal("cannot save " + place + ": " + r.what(), r.art);
  }
  out.put('\n');
}

}  // namespace

// On false, what already reached out is an incomplete document.
bool SaveDocument(const Document& doc, std::ostream& out, std::string* error) {
  try {
    write(doc, out);
    return true;
  } catch (const Refusal& r) {
    if (error) *error = r.what();
    return false;
  }
}

std::string SaveDocument(const Document& doc, std::string* error) {
  std::ostringstream out;
  if (!SaveDocument(doc, out, error)) return {};
  // Moving the string out avoids copying the whole text.
  return std::move(out).str();
}

bool SaveDocumentFile(const Document& doc, const std::filesystem::path& file, std::string* error) {
  try {
    // A Refusal raised while the lambda writes is reported here with the file's name before it.
    return win::io::WriteOutputFile(file, error, [&](std::ostream& out) { write(doc, out); });
  } catch (const Refusal& r) {
    if (error) *error = file.string() + ": " + r.what();
    return false;
  }
}

}  // namespace host::io
