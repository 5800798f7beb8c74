#include "host/doc/Story.h"

#include <algorithm>

namespace host::doc {

namespace {
constexpr char16_t kCR = u'\r';

// The local features of the character before at (after it at 0): what text inserted at an
// insertion point takes when nothing waits there.
FeatureSet NeighbourFeatures(const std::vector<CharAttrs>& chars, int32_t at) {
  if (at > 0) return chars[static_cast<size_t>(at - 1)].local;
  if (at < static_cast<int32_t>(chars.size())) return chars[static_cast<size_t>(at)].local;
  return FeatureSet();
}
}  // namespace

Story::Story() : paras_(1) {}

int32_t Story::paragraphOf(int32_t index) const {
  index = std::clamp(index, 0, size());
  return static_cast<int32_t>(std::count(text_.begin(), text_.begin() + index, kCR));
}

std::pair<int32_t, int32_t> Story::paragraphRange(int32_t p) const {
  int32_t start = 0, n = 0;
  for (int32_t i = 0; i < size(); ++i) {
    if (text_[i] != kCR) continue;
    if (n == p) return {start, i + 1};
    ++n;
    start = i + 1;
  }
  return {start, size()};
}

void Story::insert(int32_t at, const std::u16string& units) {
  if (units.empty()) return;
  FeatureSet base = NeighbourFeatures(chars_, at);
  if (pending_ && pending_->at == at) {
    base = pending_->features;
    base.values.intern();
  }
  pending_.reset();

  int32_t para = paragraphOf(at);
  text_.insert(static_cast<size_t>(at), units);
  CharAttrs attrs;
  attrs.local = base;
  chars_.insert(chars_.begin() + at, units.size(), attrs);
  // Paragraphs split by inserted CRs keep the features of the one they came from.
  auto crs = std::count(units.begin(), units.end(), kCR);
  paras_.insert(paras_.begin() + para + 1, static_cast<size_t>(crs), paras_[para]);
}

// Features waiting at an insertion point are whole: the neighbour's with what was set there, or,
// after a removal, those of the first character removed, as the host gives text put over a range
// (an emptied story keeps them for its next text).
void Story::remove(int32_t start, int32_t end) {
  pending_.reset();
  if (start >= end) return;
  pending_ = Pending{start, chars_[start].local};
  int32_t para = paragraphOf(start);
  auto crs = std::count(text_.begin() + start, text_.begin() + end, kCR);
  text_.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  chars_.erase(chars_.begin() + start, chars_.begin() + end);
  // Joined paragraphs keep the features of the first.
  paras_.erase(paras_.begin() + para + 1, paras_.begin() + para + 1 + crs);
}

void Story::setLocalChar(int32_t start, int32_t end, const FeatureSet& f, bool replace) {
  if (start == end) {
    if (!(pending_ && pending_->at == start && !replace)) pending_ = Pending{start, NeighbourFeatures(chars_, start)};
    pending_->features.overlay(f);
    return;
  }
  // Characters that shared a set before share the result too.
  FeatureSet from, to;
  bool converted = false;
  FeatureSet replacement = f;
  if (replace) replacement.values.intern();
  for (int32_t i = start; i < end; ++i) {
    if (replace) {
      chars_[i].local = replacement;
      continue;
    }
    if (converted && chars_[i].local.values.shares(from.values)) {
      chars_[i].local = to;
      continue;
    }
    from = chars_[i].local;
    chars_[i].local.overlay(f);
    chars_[i].local.values.intern();
    to = chars_[i].local;
    converted = true;
  }
}

void Story::clearLocalChar(int32_t start, int32_t end) {
  if (start == end) {
    if (pending_ && pending_->at == start) pending_.reset();
    return;
  }
  for (int32_t i = start; i < end; ++i) chars_[i].local.values.clear();
}

void Story::setLocalPara(int32_t start, int32_t end, const FeatureSet& f, bool replace) {
  int32_t first = paragraphOf(start), last = paragraphOf(std::max(start, end - 1));
  for (int32_t p = first; p <= last; ++p) {
    if (replace) paras_[p] = f;
    else paras_[p].overlay(f);
    paras_[p].values.intern();
  }
}

void Story::clearLocalPara(int32_t start, int32_t end) {
  int32_t first = paragraphOf(start), last = paragraphOf(std::max(start, end - 1));
  for (int32_t p = first; p <= last; ++p) paras_[p].values.clear();
}

FeatureSet Story::effectiveChar(int32_t index, const FeatureSet& defaults) const {
  return overlaid(defaults, chars_[index].local);
}

FeatureSet Story::effectivePara(int32_t p, const FeatureSet& defaults) const {
  return overlaid(defaults, paras_[p]);
}

namespace {

// Features equal over every set of the list are assigned. Local-only views
// count a feature only where every set holds it.
Story::View uniformOf(const std::vector<const FeatureSet*>& distinct, const FeatureSet& defaults, bool localOnly);

// The view of one set over the defaults, as the text of a run reads it again and again: the
// last few are kept (with the sets they came from, so that those stay what they were).
Story::View viewOfOne(const FeatureSet* set, const FeatureSet& defaults, bool localOnly) {
  struct Entry {
    FeatureSet set, defaults;
    bool localOnly = false;
    Story::View view;
  };
  static Entry entries[8];
  static size_t next = 0;
  static const FeatureSet none;
  const FeatureSet& key = set != nullptr ? *set : none;
  for (const Entry& e : entries) {
    if (e.localOnly == localOnly && e.set.values.shares(key.values) && e.defaults.values.shares(defaults.values) &&
        !e.defaults.values.empty())
      return e.view;
  }
  std::vector<const FeatureSet*> one;
  if (set != nullptr) one.push_back(set);
  Entry& e = entries[next++ % 8];
  e = Entry{key, defaults, localOnly, uniformOf(one, defaults, localOnly)};
  return e.view;
}

Story::View uniform(const std::vector<const FeatureSet*>& sets, const FeatureSet& defaults, bool localOnly) {
  // Sets shared by neighbours are looked at once.
  std::vector<const FeatureSet*> distinct;
  for (const FeatureSet* s : sets) {
    if (distinct.empty() || !distinct.back()->values.shares(s->values)) distinct.push_back(s);
  }
  if (distinct.size() <= 1) return viewOfOne(distinct.empty() ? nullptr : distinct[0], defaults, localOnly);
  return uniformOf(distinct, defaults, localOnly);
}

Story::View uniformOf(const std::vector<const FeatureSet*>& distinct, const FeatureSet& defaults, bool localOnly) {
  // Both maps are made in order of identifier, each in one block; the values stay the defaults'
  // own map when nothing differs from them.
  FeatureMap::Map values, assigned;
  values.reserve(defaults.values.size());
  assigned.reserve(defaults.values.size());
  bool differs = false;
  for (const auto& entry : defaults.values) {
    const int32_t id = entry.first;
    const FeatureValue& def = entry.second;
    auto effective = [&](const FeatureSet& s) -> const FeatureValue* {
      const FeatureValue* x = s.find(id);
      return x ? x : (localOnly ? nullptr : &def);
    };
    const FeatureValue* first = distinct.empty() ? &def : effective(*distinct[0]);
    if (!first) {
      values.push_back(entry);
      continue;
    }
    const bool changed = first != &def && !(*first == def);
    differs = differs || changed;
    values.emplace_back(id, changed ? *first : def);
    bool same = true;
    for (size_t i = 1; i < distinct.size() && same; ++i) {
      const FeatureValue* x = effective(*distinct[i]);
      same = x && *x == *first;
    }
    if (same && !(distinct.size() <= 1 && !localOnly)) assigned.emplace_back(id, *first);
  }
  Story::View v;
  v.values = defaults;
  if (differs) v.values.values.assign(std::move(values));
  // One set, or none, read with the defaults: every feature is assigned.
  if (distinct.size() <= 1 && !localOnly) v.assigned = v.values;
  else if (!assigned.empty()) v.assigned.values.assign(std::move(assigned));
  return v;
}

}  // namespace

Story::View Story::charView(int32_t start, int32_t end, const FeatureSet& defaults, bool localOnly) const {
  std::vector<const FeatureSet*> sets;
  FeatureSet f;
  if (start == end) {
    // An insertion point shows what the next inserted character would get.
    f = pending_ && pending_->at == start ? pending_->features : NeighbourFeatures(chars_, start);
    sets.push_back(&f);
  } else {
    for (int32_t i = start; i < end; ++i) sets.push_back(&chars_[i].local);
  }
  return uniform(sets, defaults, localOnly);
}

Story::View Story::paraView(int32_t start, int32_t end, const FeatureSet& defaults, bool localOnly) const {
  int32_t first = paragraphOf(start), last = paragraphOf(std::max(start, end - 1));
  std::vector<const FeatureSet*> sets;
  for (int32_t p = first; p <= last; ++p) sets.push_back(&paras_[p]);
  return uniform(sets, defaults, localOnly);
}

void Story::setKerningType(int32_t start, int32_t end, int32_t type) {
  for (int32_t i = start; i < end; ++i) {
    chars_[i].kernType = type;
    if (type != kManualKern) chars_[i].kernValue = 0;
  }
}

void Story::setKern(int32_t index, int32_t value) {
  chars_[index].kernType = kManualKern;
  chars_[index].kernValue = value;
}

std::pair<int32_t, int32_t> Story::kerning(int32_t index) const {
  if (index >= size()) return {kMetricKern, 0};
  return {chars_[index].kernType, chars_[index].kernValue};
}

void Story::load(std::u16string text, std::vector<CharAttrs> chars, std::vector<FeatureSet> paras) {
  text_ = std::move(text);
  chars_ = std::move(chars);
  paras_ = std::move(paras);
  pending_.reset();
  for (size_t i = 0; i < chars_.size(); ++i)
    if (i == 0 || !chars_[i].local.values.shares(chars_[i - 1].local.values)) chars_[i].local.values.intern();
  for (FeatureSet& p : paras_) p.values.intern();
}

}  // namespace host::doc
