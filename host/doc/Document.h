// The document model of the stand-in host: documents, layers and the art tree.
//
// Handles are 64-bit: a per-document high half and a counter low half that never
// gives 0. Tests may force a handle (so that two arts share a low half, or one has
// a low half of 0). A disposed handle is never issued again and looks up as stale.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/doc/Features.h"
#include "host/doc/Fonts.h"
#include "host/doc/Story.h"
#include "sdk/suites/CustomColorSuite.h"
#include "sdk/suites/DocTypes.h"
#include "sdk/suites/GradientSuite.h"
#include "sdk/suites/RasterSuite.h"
#include "sdk/suites/PathStyleSuite.h"
#include "sdk/suites/PathSuite.h"

namespace host::doc {

class Document;
struct Art;
struct Layer;

struct Tag {
  std::string name, type, value;  // value bytes verbatim
  bool operator==(const Tag&) const = default;
};

// Frames threaded together share one story; the position in frames is the frame index.
struct Thread {
  std::shared_ptr<Story> story;
  std::vector<Art*> frames;
};

struct TextFrameData {
  int16_t kind = 0;         // TextFrameType
  int16_t orientation = 0;  // TextOrientation
  // Text space to document space, y up. For point text its translation is the anchor.
  RealMatrix matrix{1, 0, 0, 1, 0, 0};
  Art* pathObject = nullptr;  // area and path text: owned by the frame, not in the tree
  Real onPathStart = 0, onPathEnd = 0;
  std::shared_ptr<Thread> thread;
};

struct PlacedData {
  RealMatrix matrix{1, 0, 0, 1, 0, 0};
  RealRect natural{0, 0, 0, 0};  // before the matrix
  std::string file;
  bool linked = true;
  std::string image;  // the file's bytes when embedded (raster art keeps its PNG)
  int32_t method = 0, alignment = 4;  // place options
  bool clip = false;
};

// Plug-in art: the owner edits the edit group; the result group is what is drawn. basis is the
// edit group as it was when the result was last copied from it (never shown).
struct PluginArtData {
  std::string group;  // the kind's name
  Art* edit = nullptr;
  Art* result = nullptr;
  Art* basis = nullptr;
  std::string data;
  int32_t version = 0, secondVersion = 0;
};

// Segment k of a mesh node: its tangent, smoothness and control points.
struct MeshNodeSegment {
  RealPoint tangent{0, 0};
  bool smooth = false;
  std::vector<RealPoint> controls;
  bool empty() const { return tangent.h == 0 && tangent.v == 0 && !smooth && controls.empty(); }
};

struct MeshNode {
  RealPoint point{0, 0};
  FxColor color{};
  MeshNodeSegment segments[4];
};

// (i + 1) x (j + 1) nodes, row by row, in document coordinates.
struct MeshData {
  int32_t kind = 0;  // MeshKind
  int32_t i = 0, j = 0;
  std::vector<MeshNode> nodes;
};

// Transparency of an art.
struct BlendData {
  int32_t mode = 0;
  Real opacity = 1;
  bool isolated = false;
  int32_t knockout = 0;
  bool alphaIsShape = false;
  bool operator==(const BlendData&) const = default;
};

// Raster art's record and pixels (rows of byteWidth bytes, top row first); its matrix and
// bounding box are PlacedData's.
struct RasterData {
  RasterRecord record{0, 0, 0, 0, 0, 0, 255, 0, 255};
  std::string pixels;
};

struct GradientEntry {
  uint64_t handle = 0;
  int16_t type = kLinearGradient;
  std::vector<GradientStop> stops;
};

// A pattern's tile: a copy of the art it was given, outside the tree.
struct PatternEntry {
  uint64_t handle = 0;
  Art* art = nullptr;
  std::string name;  // platform bytes
};

struct CustomColorEntry {
  uint64_t handle = 0;
  std::string name;  // UTF-8
  CustomColor color{};
};

// Data that only some kinds of art have, held apart so that every other art stays small: reads
// of an art that has none see the default value; edit() makes it.
template <class T>
class KindData {
 public:
  KindData() = default;
  KindData(const KindData& o) : data_(o.data_ ? std::make_unique<T>(*o.data_) : nullptr) {}
  KindData& operator=(const KindData& o) {
    if (this != &o) data_ = o.data_ ? std::make_unique<T>(*o.data_) : nullptr;
    return *this;
  }
  KindData(KindData&&) noexcept = default;
  KindData& operator=(KindData&&) noexcept = default;
  const T* operator->() const { return data_ ? data_.get() : &none(); }
  const T& operator*() const { return data_ ? *data_ : none(); }
  T& edit() {
    if (!data_) data_ = std::make_unique<T>();
    return *data_;
  }

 private:
  static const T& none() {
    static const T value{};
    return value;
  }
  std::unique_ptr<T> data_;
};

// A path's style is large beside the rest of an art, and most paths of a document repeat a few
// styles: it is held once and shared between arts; an art's style changes by a new one given whole.
class SharedPathStyle {
 public:
  SharedPathStyle() : style_(none()) {}
  SharedPathStyle(const PathStyle& s) { *this = s; }  // NOLINT: a style is a value
  SharedPathStyle& operator=(const PathStyle& s);
  operator const PathStyle&() const { return *style_; }  // NOLINT: read as the style it holds
  const PathStyle& get() const { return *style_; }
  const PathStyle* operator->() const { return style_.get(); }

 private:
  static const std::shared_ptr<const PathStyle>& none();
  std::shared_ptr<const PathStyle> style_;
};

struct Art {
  uint64_t handle = 0;
  int16_t type = kUnknownArt;
  Document* doc = nullptr;
  Art* parent = nullptr;
  Layer* layer = nullptr;      // set on a layer's group only
  Art* ownerFrame = nullptr;   // set on the path object of a text frame
  Art* ownerPlugin = nullptr;  // set on the edit, result and basis groups of plug-in art
  std::vector<Art*> children;  // front first
  // Where this art last stood among its parent's children: sibling steps check it first, so
  // that walking a long list of children does not search it for every step.
  mutable std::size_t positionHint = 0;
  bool locked = false, hidden = false, selected = false;
  std::vector<Tag> tags;
  bool clipped = false;  // groups
  // paths
  std::vector<PathSegment> segments;
  bool closed = false, guide = false;
  SharedPathStyle style;
  TextFrameData text;  // text frames
  KindData<PlacedData> placed;     // placed and raster art
  KindData<PluginArtData> plugin;  // plug-in art
  KindData<MeshData> mesh;         // meshes
  KindData<RasterData> raster;     // raster art
  BlendData blend;
};

struct Layer {
  uint64_t handle = 0;
  std::string title;  // UTF-8
  bool visible = true, editable = true;
  Art* group = nullptr;
};

struct TransformLogEntry {
  uint64_t art;
  RealMatrix matrix;
  Real lineScale;
  int32_t flags;
};

class Store;

class Document {
 public:
  Document(Store& store, uint32_t high);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  uint64_t handle() const { return handle_; }
  Store& store() { return store_; }
  const Store& store() const { return store_; }

  std::string path;
  RealRect artboard{0, 842, 595, 0};
  RealRect viewBounds{0, 842, 595, 0};
  Real zoom = 1;
  std::vector<std::unique_ptr<Layer>> layers;  // 0 = topmost
  Layer* currentLayer = nullptr;
  FeatureSet charDefaults, paraDefaults;
  std::vector<std::u16string> mojiKumiSets;  // the document's own moji-kumi sets
  std::unordered_set<uint64_t> forcedHandles; // handles given from outside, saved with the art
  std::vector<CustomColorEntry> customColors;   // the document's colour table, in order of creation
  std::vector<GradientEntry> gradients;          // in order of creation
  std::vector<PatternEntry> patterns;            // in order of creation
  // False only while no art can be selected: deselecting everything then has nothing to do.
  bool mayHaveSelection = true;

  // Objects by full handle; null when absent or disposed.
  Art* art(uint64_t handle) const;
  Layer* layer(uint64_t handle) const;

  // forced: 0 for the next counter value. Null when a forced handle is taken.
  Layer* addLayer(size_t index, const std::string& title, uint64_t forcedLayer = 0,
                  uint64_t forcedGroup = 0);
  // New art outside the tree (type only); place() puts it in.
  Art* create(int16_t type, uint64_t forced = 0);
  // Puts art (outside the tree) into it by a paint order; false for a bad order or relative.
  bool place(Art* art, int16_t order, Art* relative);
  void detach(Art* art);
  void dispose(Art* art);
  // Deep copy outside the tree (a threaded frame's copy gets its own story).
  Art* duplicate(const Art* art);
  // Makes a text frame with its own story.
  void makeTextFrame(Art* art, int16_t kind, int16_t orientation);
  // Threads next after the last frame of prev's thread; next's text joins the story.
  bool link(Art* prev, Art* next);
  void transform(Art* art, const RealMatrix& m, Real lineScale, int32_t flags);

  // A new entry of the colour table; null when the name is empty or taken.
  CustomColorEntry* newCustomColor(const std::string& name, const CustomColor& color);
  CustomColorEntry* customColor(uint64_t handle);
  const CustomColorEntry* customColor(uint64_t handle) const;

  // A new gradient (white at 0, black at 100) or an empty pattern.
  GradientEntry* newGradient();
  GradientEntry* gradient(uint64_t handle);
  const GradientEntry* gradient(uint64_t handle) const;
  PatternEntry* newPattern();
  PatternEntry* pattern(uint64_t handle);

  // Plug-in art of a kind, outside the tree, with an empty edit group and its result.
  Art* newPluginArt(const std::string& group);
  // Takes edit (outside the tree) as the plug-in art's edit group; the old one is disposed.
  void setPluginEdit(Art* plugin, Art* edit);
  // True when the edit group has changed since the result was copied from it.
  bool pluginStale(const Art& plugin) const;
  // The result group, copied anew from the edit group when that has changed.
  Art* pluginResult(Art* plugin);

  // Stories in order of first appearance (layers top down, art front to back).
  std::vector<Thread*> threads() const;
  int32_t storyIndex(const Art* frame) const;
  // The tree or the threads changed: the story order is found afresh when next asked for.
  void changed() { storyOrderValid_ = false; }
  // Position of art among its parent's children (art has a parent).
  std::size_t positionOf(const Art* art) const;

  // Every art of the document in tree order (frames' path objects excluded).
  template <class F>
  void walk(F&& f) const {
    for (const auto& l : layers) walkArt(l->group, f);
  }

 private:
  template <class F>
  static void walkArt(Art* a, F& f) {
    f(a);
    for (Art* c : a->children) walkArt(c, f);
    if (a->plugin->edit) walkArt(a->plugin->edit, f);
    if (a->plugin->result) walkArt(a->plugin->result, f);
  }
  uint64_t issue(uint64_t forced);
  void unregister(Art* art);

  Store& store_;
  uint32_t high_;
  uint32_t low_ = 0;
  uint64_t handle_;
  std::unordered_map<uint64_t, std::unique_ptr<Art>> arts_;
  std::unordered_map<uint64_t, Layer*> layerIndex_;
  // The story order, kept until the tree or the threads change.
  mutable bool storyOrderValid_ = false;
  mutable std::vector<Thread*> storyOrder_;
  mutable std::unordered_map<const Thread*, int32_t> storyIndex_;
};

// What plug-in art shows: its result group, or the edit group while the result is out of date.
inline const Art* shownPluginArt(const Art& a) {
  return a.doc && a.doc->pluginStale(a) ? a.plugin->edit : a.plugin->result;
}

// Every open document and the current one, shared by the suites and the runner.
class Store {
 public:
  HostConfig config = HostConfig::defaults();
  // Transforms as plug-ins asked for them, kept only while logTransforms is set (tests set it).
  bool logTransforms = false;
  std::vector<TransformLogEntry> transformLog;

  Document* newDocument();
  void close(Document* doc);
  Document* current() const { return current_; }
  void setCurrent(Document* doc) { current_ = doc; }
  const std::vector<std::unique_ptr<Document>>& list() const { return docs_; }
  Document* document(uint64_t handle) const;
  Art* art(uint64_t handle) const;
  Layer* layer(uint64_t handle) const;
  CustomColorEntry* customColor(uint64_t handle) const;
  GradientEntry* gradient(uint64_t handle) const;
  PatternEntry* pattern(uint64_t handle) const;
  // Kinds of plug-in art by name; a kind's handle is its position + 1.
  std::vector<std::string> pluginGroups;
  // The handle of a kind, added when new.
  uint64_t pluginGroup(const std::string& name);
  // Forgets every document and the configuration (tests start from here).
  void reset();

  // Handle book-keeping: every value ever issued. A document's counter issues its low halves in
  // order, so those are held as the last one given for each high half; the rest one by one.
  bool used(uint64_t h) const;
  void markUsed(uint64_t h) { used_.insert(h); }
  void markCounted(uint32_t high, uint32_t low);

 private:
  std::vector<std::unique_ptr<Document>> docs_;
  Document* current_ = nullptr;
  uint32_t nextHigh_ = 1;
  std::unordered_set<uint64_t> used_;
  // By high half: the last low half counted. A vector, so that a new document costs no
  // allocation of its own here.
  std::vector<uint32_t> counted_;
};

Store& documents();

inline uint64_t handleValue(const void* h) { return reinterpret_cast<uint64_t>(h); }
template <class H>
H toHandle(uint64_t v) {
  return reinterpret_cast<H>(v);
}

}  // namespace host::doc
