// Counted references that the text-engine suites hand out. Each kind keeps a
// table of live objects, so that a stale or foreign reference gives 'PARM'.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/doc/Document.h"
#include "host/doc/TextLayout.h"

namespace host::doc {

struct RangeObject {
  std::shared_ptr<Thread> thread;  // keeps the story alive
  const Document* doc = nullptr;
  int32_t start = 0, end = 0;
  Story& story() const { return *thread->story; }
};

struct StoryObject {
  std::shared_ptr<Thread> thread;
  const Document* doc = nullptr;
};

struct FeaturesObject {
  FeatureSet values;    // every feature
  FeatureSet assigned;  // the assigned ones
};

struct FrameObject {
  uint64_t frame = 0;
};

struct LinesObject {
  std::shared_ptr<Thread> thread;
  const Document* doc = nullptr;
  FrameLayout layout;
  size_t index = 0;
};

struct LineObject {
  std::shared_ptr<Thread> thread;
  const Document* doc = nullptr;
  LineLayout line;
};

struct RunsObject {
  std::shared_ptr<Thread> thread;
  const Document* doc = nullptr;
  LineLayout line;
  size_t index = 0;
};

struct RunObject {
  std::shared_ptr<Thread> thread;
  const Document* doc = nullptr;
  GlyphRunLayout run;
};

template <class T>
class RefTable {
 public:
  template <class R>
  R add(T value) {
    auto p = std::make_unique<Entry>(Entry{1, std::move(value)});
    R ref = reinterpret_cast<R>(p.get());
    live_[p.get()] = std::move(p);
    return ref;
  }
  T* find(const void* ref) {
    auto it = live_.find(ref);
    return it == live_.end() ? nullptr : &it->second->value;
  }
  bool addRef(const void* ref) {
    auto it = live_.find(ref);
    if (it == live_.end()) return false;
    ++it->second->refs;
    return true;
  }
  bool release(const void* ref) {
    auto it = live_.find(ref);
    if (it == live_.end()) return false;
    if (--it->second->refs == 0) live_.erase(it);
    return true;
  }
  size_t size() const { return live_.size(); }
  void clear() { live_.clear(); }

 private:
  struct Entry {
    int refs;
    T value;
  };
  std::unordered_map<const void*, std::unique_ptr<Entry>> live_;
};

struct TextRefs {
  RefTable<RangeObject> ranges;
  RefTable<StoryObject> stories;
  RefTable<FeaturesObject> charFeatures, paraFeatures;
  RefTable<FrameObject> frames;
  RefTable<LinesObject> lines;
  RefTable<LineObject> line;
  RefTable<RunsObject> runs;
  RefTable<RunObject> run;
  // References not yet released, for leak checks.
  size_t live() const {
    return ranges.size() + stories.size() + charFeatures.size() + paraFeatures.size() + frames.size() +
           lines.size() + line.size() + runs.size() + run.size();
  }
};

TextRefs& textRefs();

// Kinsoku and moji-kumi set references: interned names, valid for the process.
const std::u16string* internSetName(const std::u16string& name);
bool isSetName(const void* ref);

// The defaults that features read as outside any document.
const FeatureSet& charDefaultsOf(const Document* doc);
const FeatureSet& paraDefaultsOf(const Document* doc);

}  // namespace host::doc
