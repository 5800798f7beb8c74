/*
 * Holds the documents. Each Document owns its art, layers and swatches, and issues 64-bit handles
 * whose high half names the document and whose low half counts up. Store remembers every handle
 * issued, across documents and resets, so a stale handle is never reissued. Art is created
 * unattached and is then placed, detached, duplicated or disposed. Plugin art keeps an edit group
 * together with result and basis copies, which pluginResult recopies when the edit no longer
 * matches the basis. Text frames share Thread and Story objects, and link merges them.
 */
#include "host/doc/Document.h"

#include <algorithm>
#include <cstring>

#include "host/doc/Geometry.h"

namespace host::doc {

Document::Document(Store& store, uint32_t high)
    : store_(store), high_(high), handle_(static_cast<uint64_t>(high) << 32) {
  // Character defaults take the first configured font's key, or 0 when there are no fonts.
  charDefaults = defaultCharFeatures(store_.config.fonts.empty() ? 0 : store_.config.fonts[0].key);
  paraDefaults = defaultParaFeatures();
}

Document::~Document() = default;

// A nonzero forced handle is taken only if it was never used, and 0 is returned otherwise. Without
// one, the low half counts up, skipping values already taken by forced handles. Store records the
// new high-water mark.
uint64_t Document::issue(uint64_t forced) {
  if (forced != 0) {
    if (store_.used(forced)) return 0;
    store_.markUsed(forced);
    forcedHandles.insert(forced);
    return forced;
  }
  uint64_t h;
  do {
    if (low_ == UINT32_MAX) return 0;  // every low half was given: none is given twice
    ++low_;  // the low half never gives 0
    h = (static_cast<uint64_t>(high_) << 32) | low_;
  } while (store_.used(h));
  // Only the high-water mark per document is stored; used() compares the low half against it.
  store_.markCounted(high_, low_);
  return h;
}

Art* Document::art(uint64_t h) const {
  auto it = arts_.find(h);
  return it == arts_.end() ? nullptr : it->second.get();
}

Layer* Document::layer(uint64_t h) const {
  auto it = layerIndex_.find(h);
  return it == layerIndex_.end() ? nullptr : it->second;
}

Layer* Document::addLayer(size_t index, const std::string& title, uint64_t forcedLayer,
                          uint64_t forcedGroup) {
  // Returns null if either handle fails. A layer handle issued before a failed group stays used.
  uint64_t lh = issue(forcedLayer);
  if (!lh) return nullptr;
  Art* group = create(kGroupArt, forcedGroup);
  if (!group) return nullptr;
  auto layer = std::make_unique<Layer>();
  layer->handle = lh;
  layer->title = title;
  layer->group = group;
  group->layer = layer.get();
  Layer* raw = layer.get();
  // An index past the end appends. The first layer added becomes current.
  layers.insert(layers.begin() + static_cast<long>(std::min(index, layers.size())), std::move(layer));
  layerIndex_[lh] = raw;
  if (!currentLayer) currentLayer = raw;
  changed();
  return raw;
}

const std::shared_ptr<const PathStyle>& SharedPathStyle::none() {
  // One shared all-default style that every art with default bytes points to.
  static const std::shared_ptr<const PathStyle> style = std::make_shared<const PathStyle>(PathStyle{});
  return style;
}

SharedPathStyle& SharedPathStyle::operator=(const PathStyle& s) {
  // The last few styles given are shared by the next art given the same bytes: paths are made in
  // runs of a few styles (a table's light and dark bands, a code's bars and its background).
  static std::shared_ptr<const PathStyle> recent[8];
  static std::size_t next = 0;
  for (const auto& r : recent) {
    // Styles match byte for byte, and a match reuses the cached object instead of allocating a new
    // one.
    if (r && std::memcmp(r.get(), &s, sizeof s) == 0) {
      style_ = r;
      return *this;
    }
  }
  if (std::memcmp(none().get(), &s, sizeof s) == 0) {
    style_ = none();
    return *this;
  }
  // A new style takes the oldest of the eight slots in turn. Art already holding the evicted style
  // keeps its own reference.
  style_ = recent[next++ % 8] = std::make_shared<const PathStyle>(s);
  return *this;
}

Art* Document::create(int16_t type, uint64_t forced) {
  uint64_t h = issue(forced);
  if (!h) return nullptr;
  auto a = std::make_unique<Art>();
  a->handle = h;
  a->type = type;
  a->doc = this;
  // A new text frame starts as point text (kind 0) with its own thread and an empty story.
  if (type == kTextFrameArt) makeTextFrame(a.get(), 0, 0);
  Art* raw = a.get();
  arts_[h] = std::move(a);
  return raw;
}

void Document::makeTextFrame(Art* a, int16_t kind, int16_t orientation) {
  a->type = kTextFrameArt;
  a->text.kind = kind;
  a->text.orientation = orientation;
  a->text.thread = std::make_shared<Thread>();
  a->text.thread->story = std::make_shared<Story>();
  a->text.thread->frames = {a};
  changed();
}

static bool isContainer(const Art* a) { return a->type == kGroupArt || a->type == kCompoundPathArt; }

static bool contains(const Art* outer, const Art* inner) {
  for (const Art* p = inner; p; p = p->parent)
    if (p == outer) return true;
  return false;
}

bool Document::place(Art* a, int16_t order, Art* rel) {
  // Only unattached art can be placed. "Below" is one index later because index 0 is the top, and
  // the inside orders default to the current layer's group.
  if (a->parent || a->layer || a->ownerFrame || a->ownerPlugin) return false;
  Art* parent = nullptr;
  size_t pos = 0;
  switch (order) {
    case kPlaceAbove:
    case kPlaceBelow: {
      if (!rel || !rel->parent || rel->doc != this) return false;
      parent = rel->parent;
      pos = positionOf(rel) + (order == kPlaceBelow ? 1 : 0);
      break;
    }
    case kPlaceInsideOnTop:
    case kPlaceInsideOnBottom:
      if (!rel) rel = currentLayer ? currentLayer->group : nullptr;
      if (!rel || rel->doc != this || !isContainer(rel) || rel->ownerFrame) return false;
      parent = rel;
      pos = order == kPlaceInsideOnTop ? 0 : parent->children.size();
      break;
    case kPlaceAboveAll:
    case kPlaceBelowAll:
      if (!currentLayer) return false;
      parent = currentLayer->group;
      pos = order == kPlaceAboveAll ? 0 : parent->children.size();
      break;
    default:
      return false;
  }
  // Refuses to place art inside itself or one of its descendants, which would make a cycle in the
  // parent chain.
  if (contains(a, parent)) return false;
  parent->children.insert(parent->children.begin() + static_cast<long>(pos), a);
  a->parent = parent;
  a->positionHint = pos;
  changed();
  return true;
}

void Document::detach(Art* a) {
  if (!a->parent) return;
  auto& ch = a->parent->children;
  ch.erase(ch.begin() + static_cast<long>(positionOf(a)));
  a->parent = nullptr;
  changed();
}

// The hint and its two neighbours are tried before a linear search. When the hint is 0, i - 1
// wraps to the largest size_t and fails the bounds test.
std::size_t Document::positionOf(const Art* a) const {
  const auto& ch = a->parent->children;
  std::size_t i = a->positionHint;
  // Children inserted or removed before it move it by one at a time.
  for (std::size_t near : {i, i + 1, i - 1}) {
    if (near < ch.size() && ch[near] == a) return a->positionHint = near;
  }
  return a->positionHint = static_cast<std::size_t>(std::find(ch.begin(), ch.end(), a) - ch.begin());
}

// Removes the art and everything it owns from the handle map, and takes a text frame out of its
// thread. It does not unlink the art from its parent, so dispose detaches first. Erasing destroys
// the Art object.
void Document::unregister(Art* a) {
  for (Art* c : a->children) unregister(c);
  for (Art* part : {a->plugin->edit, a->plugin->result, a->plugin->basis})
    if (part) unregister(part);
  if (a->type == kTextFrameArt) {
    if (a->text.pathObject) unregister(a->text.pathObject);
    if (auto t = a->text.thread) {
      auto& fr = t->frames;
      fr.erase(std::remove(fr.begin(), fr.end(), a), fr.end());
      a->text.thread.reset();
    }
  }
  arts_.erase(a->handle);  // the handle stays used: never issued again
  changed();
}

// Clears the pointer an owning frame or plugin keeps to this art before unregister frees it.
void Document::dispose(Art* a) {
  detach(a);
  if (a->ownerFrame) a->ownerFrame->text.pathObject = nullptr;
  if (Art* owner = a->ownerPlugin) {
    PluginArtData& plugin = owner->plugin.edit();
    for (Art** part : {&plugin.edit, &plugin.result, &plugin.basis})
      if (*part == a) *part = nullptr;
  }
  unregister(a);
}

Art* Document::duplicate(const Art* src) {
  Art* copy = create(src->type);
  // create issued a fresh handle that the whole-object copy would overwrite, so the handle is
  // saved and restored. Every link to the source's place in the tree is then cleared.
  Art keepHandle = *copy;
  *copy = *src;
  copy->handle = keepHandle.handle;
  copy->doc = this;
  copy->parent = nullptr;
  copy->layer = nullptr;
  copy->ownerFrame = nullptr;
  copy->ownerPlugin = nullptr;
  copy->selected = false;
  copy->children.clear();
  for (const Art* c : src->children) {
    Art* cc = duplicate(c);
    cc->parent = copy;
    copy->children.push_back(cc);
  }
  if (src->type == kTextFrameArt) {
    // The copy gets a new thread with a copy of the story, so it is not threaded with the source's
    // frames.
    copy->text.thread = std::make_shared<Thread>();
    copy->text.thread->story = std::make_shared<Story>(*src->text.thread->story);
    copy->text.thread->frames = {copy};
    if (src->text.pathObject) {
      copy->text.pathObject = duplicate(src->text.pathObject);
      copy->text.pathObject->ownerFrame = copy;
    }
  }
  // Each plugin part present is replaced by a deep copy owned by the new art, instead of the
  // source's part that the assignment copied.
  if (copy->plugin->edit || copy->plugin->result || copy->plugin->basis) {
    PluginArtData& plugin = copy->plugin.edit();
    for (Art** part : {&plugin.edit, &plugin.result, &plugin.basis})
      if (*part) {
        *part = duplicate(*part);
        (*part)->ownerPlugin = copy;
      }
  }
  return copy;
}

bool Document::link(Art* prev, Art* next) {
  // Refuses a frame linked to itself, non-text art, point text, or two frames that are already in
  // one thread.
  if (prev == next || prev->type != kTextFrameArt || next->type != kTextFrameArt) return false;
  if (prev->text.kind == 0 || next->text.kind == 0) return false;  // point text does not thread
  auto tp = prev->text.thread, tn = next->text.thread;
  if (tp == tn) return false;
  // next's text joins the end of prev's story with its features.
  Story& s = *tp->story;
  const Story& add = *tn->story;
  if (add.size() > 0) {
    // The texts are concatenated and the character features appended. Next's first paragraph is
    // skipped, so [P1,P2] and [Q1,Q2] give [P1,P2,Q2].
    std::u16string text = s.text() + add.text();
    auto chars = s.chars();
    chars.insert(chars.end(), add.chars().begin(), add.chars().end());
    auto paras = s.paragraphs();
    // The last paragraph of prev continues with the first of next.
    paras.insert(paras.end(), add.paragraphs().begin() + 1, add.paragraphs().end());
    s.load(std::move(text), std::move(chars), std::move(paras));
  }
  // Every frame of next's thread moves to prev's thread, after prev's own frames.
  for (Art* f : tn->frames) {
    f->text.thread = tp;
    tp->frames.push_back(f);
  }
  changed();
  return true;
}

// The flags choose what changes: 1 for geometry and matrices, 2 for gradient fills, 4 for pattern
// fills, 8 for pattern strokes, 16 to scale stroke width and dashes by lineScale, and 64 for group
// children. Compound paths always pass the transform on, and plugin art always moves its edit
// group.
void Document::transform(Art* a, const RealMatrix& m, Real lineScale, int32_t flags) {
  auto paintMatrix = [&](FxColor& c, bool fill) {
    bool grad = c.kind == kGradientColor && (flags & 2) && fill;
    bool pat = c.kind == kPatternColor && (fill ? (flags & 4) : (flags & 8));
    if (grad || pat) c.matrix = concat(c.matrix, m);
  };
  switch (a->type) {
    case kPathArt:
      if (flags & 1) transformSegments(a->segments, m);
    {
      // The style is copied, changed and assigned back, so the result goes through
      // SharedPathStyle's sharing.
      PathStyle style = a->style;
      paintMatrix(style.fill.color, true);
      paintMatrix(style.stroke.color, false);
      if (flags & 16) {
        style.stroke.width *= lineScale;
        for (int i = 0; i < style.stroke.dash.length && i < kMaxDashComponents; ++i)
          style.stroke.dash.array[i] *= lineScale;
        style.stroke.dash.offset *= lineScale;
      }
      a->style = style;
    }
      break;
    case kGroupArt:
    case kCompoundPathArt:
      if ((flags & 64) || a->type == kCompoundPathArt)
        for (Art* c : a->children) transform(c, m, lineScale, flags);
      break;
    case kTextFrameArt:
      if (flags & 1) a->text.matrix = concat(a->text.matrix, m);
      if (a->text.pathObject) transform(a->text.pathObject, m, lineScale, flags);
      break;
    case kPluginArt:
      // The edit group moves, and the result follows when it is copied again.
      if (a->plugin->edit) transform(a->plugin->edit, m, lineScale, flags | 64);
      if (flags & 1) a->placed.edit().matrix = concat(a->placed.edit().matrix, m);
      break;
    case kMeshArt:
      if (flags & 1)
        for (MeshNode& n : a->mesh.edit().nodes) {
          n.point = apply(m, n.point);
          for (MeshNodeSegment& s : n.segments) {
            // A tangent is a direction: it turns and scales but does not move.
            s.tangent = {m.a * s.tangent.h + m.c * s.tangent.v, m.b * s.tangent.h + m.d * s.tangent.v};
            for (RealPoint& p : s.controls) p = apply(m, p);
          }
        }
      // A mesh also has a placed matrix, which is transformed like that of placed and raster art.
      [[fallthrough]];
    case kPlacedArt:
    case kRasterArt:
      if (flags & 1) a->placed.edit().matrix = concat(a->placed.edit().matrix, m);
      break;
    default:
      break;
  }
}

// Empty or duplicate names give null. The returned pointer points into a vector and can move when
// another color is added.
CustomColorEntry* Document::newCustomColor(const std::string& name, const CustomColor& color) {
  if (name.empty()) return nullptr;
  for (const auto& c : customColors)
    if (c.name == name) return nullptr;
  uint64_t h = issue(0);
  customColors.push_back({h, name, color});
  return &customColors.back();
}

CustomColorEntry* Document::customColor(uint64_t h) {
  for (auto& c : customColors)
    if (c.handle == h) return &c;
  return nullptr;
}

const CustomColorEntry* Document::customColor(uint64_t h) const {
  return const_cast<Document*>(this)->customColor(h);
}

GradientEntry* Document::newGradient() {
  GradientEntry g;
  g.handle = issue(0);
  FxColor white{}, black{};
  white.kind = black.kind = kGrayColor;
  // Both stop colors get an identity matrix.
  white.matrix = black.matrix = {1, 0, 0, 1, 0, 0};
  black.gray = 1;
  g.stops = {{50, 0, white, 1}, {50, 100, black, 1}};
  gradients.push_back(g);
  return &gradients.back();
}

GradientEntry* Document::gradient(uint64_t h) {
  for (auto& g : gradients)
    if (g.handle == h) return &g;
  return nullptr;
}

const GradientEntry* Document::gradient(uint64_t h) const { return const_cast<Document*>(this)->gradient(h); }

PatternEntry* Document::newPattern() {
  patterns.push_back({issue(0), nullptr, {}});
  return &patterns.back();
}

PatternEntry* Document::pattern(uint64_t h) {
  for (auto& p : patterns)
    if (p.handle == h) return &p;
  return nullptr;
}

// The empty edit group is copied at once into result and basis by setPluginEdit.
Art* Document::newPluginArt(const std::string& group) {
  Art* a = create(kPluginArt);
  a->plugin.edit().group = group;
  store_.pluginGroup(group);
  setPluginEdit(a, create(kGroupArt));
  return a;
}

void Document::setPluginEdit(Art* plugin, Art* edit) {
  // Any previous edit group is disposed first, and then the result is rebuilt from the new one.
  if (Art* old = plugin->plugin->edit) dispose(old);
  plugin->plugin.edit().edit = edit;
  edit->ownerPlugin = plugin;
  pluginResult(plugin);
}

namespace {

// Compares only the fields the kind uses; unknown kinds are equal once the kinds match.
bool sameColor(const FxColor& a, const FxColor& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case kGrayColor: return a.gray == b.gray;
    case kFourColor: return a.cyan == b.cyan && a.magenta == b.magenta && a.yellow == b.yellow && a.black == b.black;
    case kThreeColor: return a.red == b.red && a.green == b.green && a.blue == b.blue;
    case kCustomColor: return a.custom == b.custom && a.tint == b.tint;
    case kPatternColor: return a.pattern == b.pattern;
    case kGradientColor: return a.gradient == b.gradient;
    default: return true;
  }
}

bool sameStyle(const PathStyle& a, const PathStyle& b) {
  return a.fillPaint == b.fillPaint && a.strokePaint == b.strokePaint && a.evenodd == b.evenodd &&
         sameColor(a.fill.color, b.fill.color) && sameColor(a.stroke.color, b.stroke.color) &&
         a.stroke.width == b.stroke.width && a.stroke.dash.length == b.stroke.dash.length;
}

bool sameSegment(const PathSegment& a, const PathSegment& b) {
  return a.p.h == b.p.h && a.p.v == b.p.v && a.in.h == b.in.h && a.in.v == b.in.v && a.out.h == b.out.h &&
         a.out.v == b.out.v && a.corner == b.corner;
}

bool sameMatrix(const RealMatrix& a, const RealMatrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// What a drawing of the art depends on.
bool sameArt(const Art& a, const Art& b) {
  // Handles, owners and selection are not compared, so a fresh duplicate matches its source.
  if (a.type != b.type || a.hidden != b.hidden || a.clipped != b.clipped || a.closed != b.closed ||
      a.guide != b.guide || a.tags != b.tags || a.children.size() != b.children.size() ||
      a.segments.size() != b.segments.size() || !sameStyle(a.style, b.style) ||
      !sameMatrix(a.placed->matrix, b.placed->matrix) || a.placed->file != b.placed->file ||
      a.mesh->nodes.size() != b.mesh->nodes.size())
    return false;
  for (size_t i = 0; i < a.segments.size(); ++i)
    if (!sameSegment(a.segments[i], b.segments[i])) return false;
  for (size_t i = 0; i < a.children.size(); ++i)
    if (!sameArt(*a.children[i], *b.children[i])) return false;
  for (size_t i = 0; i < a.mesh->nodes.size(); ++i)
    if (a.mesh->nodes[i].point.h != b.mesh->nodes[i].point.h || a.mesh->nodes[i].point.v != b.mesh->nodes[i].point.v ||
        !sameColor(a.mesh->nodes[i].color, b.mesh->nodes[i].color))
      return false;
  if (a.type == kTextFrameArt) {
    if (!sameMatrix(a.text.matrix, b.text.matrix) || a.text.kind != b.text.kind ||
        a.text.thread->story->text() != b.text.thread->story->text())
      return false;
    if ((a.text.pathObject == nullptr) != (b.text.pathObject == nullptr)) return false;
    if (a.text.pathObject && !sameArt(*a.text.pathObject, *b.text.pathObject)) return false;
  }
  if ((a.plugin->edit == nullptr) != (b.plugin->edit == nullptr)) return false;
  return !a.plugin->edit || sameArt(*a.plugin->edit, *b.plugin->edit);
}

}  // namespace

// No edit group means there is nothing to rebuild. A missing result or basis, or an edit that
// differs from the basis, is stale.
bool Document::pluginStale(const Art& plugin) const {
  const PluginArtData& p = *plugin.plugin;
  if (!p.edit) return false;
  return !p.result || !p.basis || !sameArt(*p.edit, *p.basis);
}

Art* Document::pluginResult(Art* plugin) {
  PluginArtData& p = plugin->plugin.edit();
  if (!p.edit) return p.result;
  if (!pluginStale(*plugin)) return p.result;
  // Both copies are replaced, so afterward the basis equals the edit and pluginStale stays false
  // until the edit changes.
  for (Art** part : {&p.result, &p.basis}) {
    if (*part) dispose(*part);
    *part = duplicate(p.edit);
    (*part)->ownerPlugin = plugin;
  }
  return p.result;
}

std::vector<Thread*> Document::threads() const {
  // The walk numbers each thread the first time one of its frames is met, and the result is cached
  // until storyOrderValid_ is cleared.
  if (!storyOrderValid_) {
    storyOrder_.clear();
    storyIndex_.clear();
    walk([&](const Art* a) {
      if (a->type != kTextFrameArt || !a->text.thread) return;
      const Thread* t = a->text.thread.get();
      if (storyIndex_.emplace(t, static_cast<int32_t>(storyOrder_.size())).second)
        storyOrder_.push_back(a->text.thread.get());
    });
    storyOrderValid_ = true;
  }
  return storyOrder_;
}

int32_t Document::storyIndex(const Art* frame) const {
  if (!storyOrderValid_) threads();
  auto it = storyIndex_.find(frame->text.thread.get());
  // Gives -1 for a frame whose thread was not met in the walk.
  return it == storyIndex_.end() ? -1 : it->second;
}

Document* Store::newDocument() {
  // Each document takes the next high half and becomes current.
  auto d = std::make_unique<Document>(*this, nextHigh_++);
  Document* raw = d.get();
  docs_.push_back(std::move(d));
  current_ = raw;
  return raw;
}

void Store::close(Document* doc) {
  auto it = std::find_if(docs_.begin(), docs_.end(), [&](const auto& p) { return p.get() == doc; });
  if (it == docs_.end()) return;
  size_t i = static_cast<size_t>(it - docs_.begin());
  docs_.erase(it);
  // The document before the closed one becomes current, so closing C in [A,B,C,D] selects B.
  // Closing the first selects the new first.
  if (current_ == doc) current_ = docs_.empty() ? nullptr : docs_[i > 0 ? i - 1 : 0].get();
}

Document* Store::document(uint64_t h) const {
  for (const auto& d : docs_)
    if (d->handle() == h) return d.get();
  return nullptr;
}

Art* Store::art(uint64_t h) const {
  // Handle 0 is rejected before any document is searched.
  if (!h) return nullptr;
  for (const auto& d : docs_)
    if (Art* a = d->art(h)) return a;
  return nullptr;
}

CustomColorEntry* Store::customColor(uint64_t h) const {
  if (!h) return nullptr;
  for (const auto& d : docs_)
    if (CustomColorEntry* c = d->customColor(h)) return c;
  return nullptr;
}

GradientEntry* Store::gradient(uint64_t h) const {
  if (!h) return nullptr;
  for (const auto& d : docs_)
    if (GradientEntry* g = d->gradient(h)) return g;
  return nullptr;
}

PatternEntry* Store::pattern(uint64_t h) const {
  if (!h) return nullptr;
  for (const auto& d : docs_)
    if (PatternEntry* p = d->pattern(h)) return p;
  return nullptr;
}

// Names get 1-based ids in order of first use, and a known name returns its existing id.
uint64_t Store::pluginGroup(const std::string& name) {
  auto it = std::find(pluginGroups.begin(), pluginGroups.end(), name);
  if (it == pluginGroups.end()) it = pluginGroups.insert(pluginGroups.end(), name);
  return static_cast<uint64_t>(it - pluginGroups.begin()) + 1;
}

Layer* Store::layer(uint64_t h) const {
  if (!h) return nullptr;
  for (const auto& d : docs_)
    if (Layer* l = d->layer(h)) return l;
  return nullptr;
}

// Leaves used_, counted_ and nextHigh_ as they are.
void Store::reset() {
  docs_.clear();
  current_ = nullptr;
  transformLog.clear();
  logTransforms = false;
  pluginGroups.clear();
  config = HostConfig::defaults();
  // Handles stay used across resets so that a stale one never comes back.
}

void Store::markCounted(uint32_t high, uint32_t low) {
  // The table grows to reach this high half, with documents not yet seen at 0.
  if (counted_.size() <= high) counted_.resize(static_cast<std::size_t>(high) + 1, 0);
  counted_[high] = low;
}

bool Store::used(uint64_t h) const {
  if (used_.count(h) != 0) return true;
  const uint32_t high = static_cast<uint32_t>(h >> 32), low = static_cast<uint32_t>(h);
  // A document's own handle: every high half below the next one was given to a document.
  if (low == 0) return high != 0 && high < nextHigh_;
  // With counted_[3] = 10, handle (3<<32)|7 is used and (3<<32)|11 is not.
  return high < counted_.size() && low <= counted_[high];
}

Store& documents() {
  static Store store;
  return store;
}

}  // namespace host::doc

#include "host/core/Reset.h"

namespace {
// Registers the single global Store's reset with the host reset.
const bool registered = host::OnReset([] { host::doc::documents().reset(); });
}  // namespace
