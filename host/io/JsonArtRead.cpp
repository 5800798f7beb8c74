// Art read from the document file's tree, placed as it is read.
#include <nlohmann/json.hpp>

#include "host/io/JsonNames.h"
#include "host/io/JsonRead.h"
#include "sdk/suites/TextFrameSuite.h"

namespace host::io::reader {

// Returns 0 when no handle is given. A given handle must be a nonzero unsigned integer not already
// used in the store.
uint64_t forcedHandle(const json& j, Document& doc) {
  if (!j.contains("handle")) return 0;
  if (!j["handle"].is_number_unsigned()) fail("\"handle\" must be a positive integer");
  uint64_t h = j["handle"].get<uint64_t>();
  if (h == 0) fail("\"handle\" must not be 0");
  if (doc.store().used(h)) fail("handle " + std::to_string(h) + " is already in use");
  return h;
}

namespace {
void pluginFrom(const json& j, Art* a, LoadContext& ctx);
void meshFrom(const json& m, Art* a);
}  // namespace

// Each child is read and placed with kPlaceInsideOnBottom as soon as it is read. at() wraps the
// read with the entry's path art[i], and the 0 returned by the lambda is unused.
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

namespace {

// Edit and result groups of plug-in art: groups outside the tree.
Art* pluginPartFrom(const json& j, Art* owner, LoadContext& ctx) {
  // Created like any art but never placed in the tree; it is reached only through the owner's
  // plug-in data.
  Art* part = artFrom(j, ctx);
  if (part->type != kGroupArt) fail("the edit and result art of plug-in art are groups");
  part->ownerPlugin = owner;
  return part;
}

void pluginFrom(const json& j, Art* a, LoadContext& ctx) {
  // The group is required and is registered with the store; data, versions, edit and result are
  // optional.
  a->plugin.edit().group = bytesFrom(need(j, "group"));
  ctx.doc.store().pluginGroup(a->plugin->group);
  if (j.contains("data")) a->plugin.edit().data = bytesFrom(j["data"]);
  if (j.contains("version")) a->plugin.edit().version = integer(j["version"]);
  if (j.contains("secondVersion")) a->plugin.edit().secondVersion = integer(j["secondVersion"]);
  if (j.contains("edit")) a->plugin.edit().edit = pluginPartFrom(j["edit"], a, ctx);
  if (j.contains("result")) a->plugin.edit().result = pluginPartFrom(j["result"], a, ctx);
  // Only art with both an edit and a result group is queued in ctx.plugins.
  if (a->plugin->edit && a->plugin->result) ctx.plugins.push_back(a);
}

void meshFrom(const json& m, Art* a) {
  MeshData& mesh = a->mesh.edit();
  mesh.kind = integer(need(m, "kind"));
  mesh.i = integer(need(m, "i"));
  mesh.j = integer(need(m, "j"));
  const json& nodes = need(m, "nodes");
  // i and j must be between 1 and 1000, and the node list must hold (i + 1) × (j + 1) entries,
  // e.g. 12 for i = 2 and j = 3. The product is taken in size_t.
  if (mesh.i < 1 || mesh.j < 1 || mesh.i > 1000 || mesh.j > 1000 || !nodes.is_array() ||
      nodes.size() != static_cast<size_t>(mesh.i + 1) * static_cast<size_t>(mesh.j + 1))
    fail("a mesh has (i + 1) x (j + 1) nodes");
  for (const auto& n : nodes) {
    const json& p = need(n, "point");
    if (!p.is_array() || p.size() != 2) fail("a mesh point has two numbers");
    mesh.nodes.push_back({{num(p[0]), num(p[1])}, colorFrom(need(n, "color")), {}});
    // Segments are optional, but when given there are exactly four per node, each with any number
    // of control points.
    if (n.contains("segments")) {
      const json& segments = n["segments"];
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

void rasterFrom(const json& r, Art* a) {
  const json& v = need(r, "record");
  if (!v.is_array() || v.size() != 9) fail("a raster record has nine numbers");
  RasterRecord& rec = a->raster.edit().record;
  rec = {static_cast<int16_t>(integer(v[0])), integer(v[1]), integer(v[2]), integer(v[3]), integer(v[4]),
         integer(v[5]), static_cast<int16_t>(integer(v[6])), static_cast<int16_t>(integer(v[7])),
         static_cast<int16_t>(integer(v[8]))};
  a->raster.edit().pixels = imageFrom(need(r, "pixels"));
  // The byte count is width × height × bytes per pixel, computed in 64 bits: 10 × 4 at 3 bytes
  // needs exactly 120 pixel bytes. A record with negative width or height is rejected.
  const int64_t bytes = static_cast<int64_t>(rec.right - rec.left) * (rec.bottom - rec.top) * RasterPixelBytes(rec);
  if (rec.right < rec.left || rec.bottom < rec.top || bytes != static_cast<int64_t>(a->raster->pixels.size()))
    fail("raster pixels do not fit the record");
}

void blendFrom(const json& b, Art* a) {
  BlendData& blend = a->blend.edit();
  blend.mode = integer(need(b, "mode"));
  blend.opacity = num(need(b, "opacity"));
  blend.isolated = flag(b, "isolated");
  blend.knockout = integer(need(b, "knockout"));
  blend.alphaIsShape = flag(b, "alphaIsShape");
}

}  // namespace

void attributesFrom(const json& j, Art* a) {
  a->locked = flag(j, "locked");
  a->hidden = flag(j, "hidden");
  a->selected = flag(j, "selected");
  // clipped is read only for groups and compound paths.
  if (a->type == kGroupArt || a->type == kCompoundPathArt) a->clipped = flag(j, "clipped");
  if (j.contains("tags")) {
    if (!j["tags"].is_array()) fail("\"tags\" must be a list");
    for (const auto& tag : j["tags"])
      a->tags.push_back({bytesFrom(need(tag, "name")), bytesFrom(need(tag, "type")), bytesFrom(need(tag, "value"))});
  }
}

namespace {

// Counts the levels of art being read.
struct Level {
  // Counts depth on entry. When the limit is exceeded the increment is undone first, since ~Level
  // does not run if fail leaves the constructor.
  explicit Level(LoadContext& ctx) : ctx(ctx) {
    if (++ctx.depth <= kMaxArtDepth) return;
    --ctx.depth;
    fail("art nests more than " + std::to_string(kMaxArtDepth) + " levels deep");
  }
  ~Level() { --ctx.depth; }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
  LoadContext& ctx;
};

}  // namespace

Art* artFrom(const json& j, LoadContext& ctx) {
  const Level level(ctx);
  if (!j.is_object()) fail("an art entry must be an object");
  std::string type = text(need(j, "type"));
  int16_t t = -1;
  // Matches the type name against every index up to kTextFrameArt; an unmatched name fails.
  for (int16_t i = 0; i <= kTextFrameArt; ++i)
    if (type == kArtTypes[i]) t = i;
  if (t < 0) fail("unknown art type \"" + type + "\"");
  uint64_t forced = forcedHandle(j, ctx.doc);
  Art* a = ctx.doc.create(t, forced);
  if (!a) fail("handle cannot be used");
  attributesFrom(j, a);
  if (j.contains("blend")) blendFrom(j["blend"], a);
  switch (t) {
    case kGroupArt:
    case kCompoundPathArt:
      if (j.contains("art")) childrenFrom(j["art"], a, ctx);
      if (t == kCompoundPathArt && j.contains("style")) a->style = styleFrom(j["style"]);
      break;
    case kPathArt: {
      const json& segs = need(j, "segments");
      if (!segs.is_array()) fail("\"segments\" must be a list");
      for (const auto& s : segs) {
        // Each segment is six numbers taken as three points in PathSegment's member order, then a
        // corner flag stored as 1 or 0.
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
      // Kinds 0, 1 and 2 are the values layoutFrame chooses its layout by.
      int16_t k = kind == "point" ? 0 : kind == "area" ? 1 : kind == "path" ? 2 : -1;
      if (k < 0) fail("unknown text frame kind \"" + kind + "\"");
      std::string o = j.contains("orientation") ? text(j["orientation"]) : "horizontal";
      if (o != "horizontal" && o != "vertical") fail("unknown orientation \"" + o + "\"");
      ctx.doc.makeTextFrame(a, k, o == "vertical" ? kVerticalText : kHorizontalText);
      a->text.edit().matrix = j.contains("matrix") ? matrixFrom(j["matrix"]) : RealMatrix{1, 0, 0, 1, 0, 0};
      if (k != kPointTextType) {
        // Area and path text read their path as nested art, marked as owned by the frame and not
        // placed in the tree.
        Art* path = at("path", [&] { return artFrom(need(j, "path"), ctx); });
        if (path->type != kPathArt) fail("a text path must be a path");
        path->ownerFrame = a;
        a->text.edit().pathObject = path;
      }
      if (k == kOnPathTextType) {
        // Both default to 0; on-path layout treats an end not greater than the start as the end of
        // the path.
        a->text.edit().onPathStart = j.contains("start") ? num(j["start"]) : 0;
        a->text.edit().onPathEnd = j.contains("end") ? num(j["end"]) : 0;
      }
      int32_t story = integer(need(j, "story"));
      // ctx.chains maps each story to its frames by frameIndex (default 0), so a repeated index in
      // one story fails.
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
      // Placed, raster, plug-in and mesh art share the placed fields; each is read only when
      // present.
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

}  // namespace host::io::reader
