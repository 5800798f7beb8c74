/*
 * Finds the compose targets in the document's editable layers, puts earlier compositions back to
 * their source frames and sends one compose request per target through a notifier, each request
 * carrying the next record. ComposeTargets drives a run: it gathers the targets (each qualifying
 * top-level group, or the one object matching a drop rectangle) and walks them from last to first.
 * Each target is reset with ResetComposedGroup, and a LowBitsCensus checks that the 32-bit value
 * sent in the request names that art alone. OnDoAction starts a run for a pending drop or
 * compose-all command and then sets the undo texts.
 */
#include "datamerge/folix2/ComposeCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/PendingCommand.h"
#include "datamerge/common/ScriptOptions.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/Folix2Strings.h"
#include "frame/Alerts.h"
#include "frame/Channels.h"
#include "frame/FrameScript.h"
#include "frame/Suites.h"
#include "sdk/FourCC.h"

namespace {

constexpr ActionKey kLinkKey = FourCC("link");
constexpr ActionKey kCharsetKey = FourCC("cset");
constexpr int32_t kCharsetUtf8 = 1;

}  // namespace

// A string tag that is there and not empty.
bool HasStringTag(ArtHandle art, const char* name) {
  // Only the first byte decides, so a tag holding an empty string reads as absent.
  char value[8] = {};
  return sAITag->GetTag(art, name, kTagTypeString, value, sizeof value) == kNoErr && value[0] != '\0';
}

bool HasScript(ArtHandle art) { return ReadFrameScript(art, nullptr) == kNoErr; }

namespace {

// Truncates the handle to its low 32 bits, the only form the compose channel carries.
uint32_t LowBits(ArtHandle art) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(art)); }

// The compose channel carries only the low 32 bits of a handle: a target can be named only
// when no other art of the document shares them, and 0 would ask for every frame. The art of
// the document is counted once per compose command; the art made since (by a reset or by a
// composition) is added as the command meets it.
class LowBitsCensus {
 public:
  // If the layers cannot be counted, layers_ stays empty, so InDocument rejects every other art
  // and NamedUniquely refuses only a zero value.
  LowBitsCensus() {
    int32_t count = 0;
    if (sAILayer->CountLayers(&count) != kNoErr) return;
    for (int32_t i = 0; i < count; ++i) {
      LayerHandle layer = nullptr;
      ArtHandle group = nullptr;
      if (sAILayer->GetNthLayer(i, &layer) != kNoErr) continue;
      // Each layer is recorded even when its first art cannot be read, so InDocument accepts art
      // of any layer that existed at construction.
      layers_.insert(layer);
      if (sAILayer->GetFirstArtOfLayer(layer, &group) != kNoErr || group == nullptr) continue;
      Add(group);
    }
  }

  // Adds art and everything inside it not counted yet.
  void Add(ArtHandle art) {
    // seen_ keeps a handle from being listed twice under its low bits, while the walk still
    // descends so that children made since an earlier Add are picked up.
    if (seen_.insert(art).second) byLow_[LowBits(art)].push_back(art);
    for (ArtHandle child = FirstChild(art); child != nullptr; child = NextSibling(child)) Add(child);
  }

  bool NamedUniquely(ArtHandle target) const {
    const uint32_t low = LowBits(target);
    // Zero would address every frame, so it never names a target.
    if (low == 0) return false;
    auto it = byLow_.find(low);
    if (it == byLow_.end()) return true;
    for (ArtHandle other : it->second) {
      // An art that shares the low bits but has been disposed or is outside the counted layers no
      // longer clashes.
      if (other != target && InDocument(other)) return false;
    }
    return true;
  }

 private:
  // Still an art of one of the document's layers (not disposed, not taken out).
  bool InDocument(ArtHandle art) const {
    uint8_t valid = 0;
    LayerHandle layer = nullptr;
    return sAIArt->ValidArt(art, &valid) == kNoErr && valid != 0 && sAIArt->GetLayerOfArt(art, &layer) == kNoErr &&
           layers_.count(layer) != 0;
  }

  std::unordered_map<uint32_t, std::vector<ArtHandle>> byLow_;
  std::unordered_set<ArtHandle> seen_;
  std::unordered_set<LayerHandle> layers_;
};

void SendComposeRequest(ArtHandle target, int32_t record, bool link) {
  ActionParamBlock block = nullptr;
  // When no block can be made the request is dropped, and the caller still counts the record as
  // used.
  if (sAIActionManager->NewParamBlock(&block) != kNoErr || block == nullptr) return;
  sAIActionManager->SetInteger(block, kComposeRecordKey, record);
  sAIActionManager->SetInteger(block, kComposeTargetKey, static_cast<int32_t>(LowBits(target)));
  sAIActionManager->SetBoolean(block, kLinkKey, link);
  sAIActionManager->SetInteger(block, kCharsetKey, kCharsetUtf8);
  sAINotifier->Notify(ComposeRequestNotifierType, block);
  // The block exists only for the Notify call and is deleted right after it.
  sAIActionManager->DeleteParamBlock(block);
}

void SetComposeUndoTexts(const char* pluginName) {
  char name[80], undo[160], redo[160];
  // The trailing space separates the plug-in name from the format text; snprintf cuts each text to
  // its buffer.
  std::snprintf(name, sizeof name, "%s ", pluginName);
  std::snprintf(undo, sizeof undo, LoadPlatformString(kUndoFormatString).c_str(), name);
  std::snprintf(redo, sizeof redo, LoadPlatformString(kRedoFormatString).c_str(), name);
  sAIUndo->SetUndoText(undo, redo);
}

}  // namespace

HostErr OnDoAction(MessageData*) {
  DataMergeGlobals* g = Folix2();
  // Each pending flag is cleared before its run; a drop is handled before compose-all.
  if (g->PendingCommand == datamerge::kPendingDrop) {
    g->PendingCommand = datamerge::kNoPendingCommand;
    // last 0: a drop composes from start_record with no upper bound, limited only by its single
    // target and the record count.
    ComposeTargets(g->start_record, 0, &g->drop_rect, nullptr);
    SetComposeUndoTexts(g->common.name);
  }
  if (g->PendingCommand == datamerge::kPendingComposeAll) {
    g->PendingCommand = datamerge::kNoPendingCommand;
    ComposeTargets(g->start_record, 0, nullptr, nullptr);
    SetComposeUndoTexts(g->common.name);
  }
  return kNoErr;
}

void ComposeTargets(int32_t first, int32_t last, const RealRect* rectangle, int32_t* filled) {
  std::vector<ArtHandle> targets;
  for (ArtHandle layerGroup : EditableLayerGroups()) {
    // With a rectangle, only the first layer group holding a matching child supplies the one
    // target, and later layers are not searched.
    if (rectangle != nullptr) {
      ArtHandle found = nullptr;
      if (FindTargetByBounds(layerGroup, *rectangle, &found)) {
        targets.push_back(found);
        break;
      }
      continue;
    }
    for (ArtHandle child = FirstChild(layerGroup); child != nullptr; child = NextSibling(child)) {
      const ArtState state = ReadArtState(child);
      // A top-level unlocked group is a target when CountComposeTargets finds at least one
      // scripted frame or nested earlier composition inside it.
      if (state.type != kGroupArt || state.locked) continue;
      int32_t count = 0;
      CountComposeTargets(child, count, 0);
      if (count > 0) targets.push_back(child);
    }
  }
  // With no targets nothing is read or sent, and filled is left as given.
  if (targets.empty()) return;

  // place_linkimage is refreshed from the options file once per run, before any request.
  ReadLinkImageSetting();
  DataMergeGlobals* g = Folix2();
  int32_t record = first;
  int skipped = 0;
  // Built after the targets are gathered but before any reset, so art made by the resets is added
  // one target at a time below.
  LowBitsCensus census;
  // The last found is composed first.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    // ResetComposedGroup may replace the target with a copy of its source frame, so the returned
    // handle is the one counted and composed.
    const ArtHandle target = ResetComposedGroup(*it);
    census.Add(target);
    if (census.NamedUniquely(target)) {
      SendComposeRequest(target, record, g->place_linkimage != 0);
      uint8_t valid = 0;
      // After the request the target is walked again, so art that the composition put inside it
      // takes part in later uniqueness checks.
      if (sAIArt->ValidArt(target, &valid) == kNoErr && valid != 0) census.Add(target);
    } else {
      ++skipped;
    }
    // A skipped target still uses up its record and counts as filled, so later targets keep the
    // same record numbers.
    if (filled != nullptr) ++*filled;
    ++record;
    // Example: CsvRecordCount() 4, first 2, last 0, three targets: records 2 and 3 are sent, then
    // record reaches 4 and the loop stops with filled 2.
    if ((last != 0 && record > last) || record >= datamerge::CsvRecordCount()) break;
  }
  if (skipped > 0) {
    char text[512];
    std::snprintf(text, sizeof text, LoadPlatformString(kTargetNotNamedString).c_str(), skipped);
    ShowErrorAlert(text);
  }
}

void CountComposeTargets(ArtHandle art, int32_t& count, int depth) {
  const ArtState state = ReadArtState(art);
  // A locked art hides everything inside it.
  if (state.locked) return;
  if (state.type == kGroupArt) {
    // A composed group is not descended into; at depth 0 it counts nothing, so a top-level
    // composed group is no target of its own here.
    if (HasStringTag(art, kComposedGroupTag)) {
      if (depth > 0) ++count;  // an earlier composition inside the target
      return;
    }
    for (ArtHandle child = FirstChild(art); child != nullptr; child = NextSibling(child))
      CountComposeTargets(child, count, depth + 1);
    return;
  }
  // Only an unlocked text frame whose script can be read counts.
  if (state.type == kTextFrameArt && HasScript(art)) ++count;
}

bool FindTargetByBounds(ArtHandle layerGroup, const RealRect& rectangle, ArtHandle* found) {
  const ArtState state = ReadArtState(layerGroup);
  if (state.type != kGroupArt || state.locked) return false;
  for (ArtHandle child = FirstChild(layerGroup); child != nullptr; child = NextSibling(child)) {
    int16_t type = kUnknownArt;
    RealRect bounds{};
    if (sAIArt->GetArtType(child, &type) != kNoErr) continue;
    if (type != kGroupArt && type != kTextFrameArt) continue;
    if (sAIArt->GetArtBounds(child, &bounds) != kNoErr) continue;
    // All four edges must lie strictly within kDropTolerance: a left of 101.5 against 100.0
    // matches, 102.0 does not; the first matching child in sibling order is taken.
    if (std::abs(bounds.left - rectangle.left) < kDropTolerance && std::abs(bounds.top - rectangle.top) < kDropTolerance &&
        std::abs(bounds.right - rectangle.right) < kDropTolerance &&
        std::abs(bounds.bottom - rectangle.bottom) < kDropTolerance) {
      *found = child;
      return true;
    }
  }
  return false;
}

ArtHandle ResetComposedGroup(ArtHandle art) {
  const ArtState state = ReadArtState(art);
  if (state.locked || state.type != kGroupArt) return art;
  if (!HasStringTag(art, kComposedGroupTag)) {
    // A plain group is kept, and each unlocked child is reset in turn, so nested compositions are
    // undone too.
    for (ArtHandle child = FirstChild(art); child != nullptr;) {
      const ArtHandle next = NextSibling(child);  // the child may be replaced
      if (!ReadArtState(child).locked) ResetComposedGroup(child);
      child = next;
    }
    return art;
  }
  // The frame put back is the first unlocked scripted frame carrying the source-frame tag, or
  // failing that the first unlocked scripted frame.
  ArtHandle chosen = nullptr;
  for (ArtHandle child = FirstChild(art); child != nullptr; child = NextSibling(child)) {
    const ArtState childState = ReadArtState(child);
    if (childState.locked || childState.type != kTextFrameArt || !HasScript(child)) continue;
    if (HasStringTag(child, kSourceFrameTag)) {
      chosen = child;
      break;
    }
    if (chosen == nullptr) chosen = child;
  }
  // With no such frame the composed group stays as it is.
  if (chosen == nullptr) return art;
  ArtHandle copy = nullptr;
  // The copy is placed before the group is disposed; if duplication fails, the group is kept.
  if (sAIArt->DuplicateArt(chosen, kPlaceAbove, art, &copy) != kNoErr || copy == nullptr) return art;
  sAIArt->DisposeArt(art);
  // The copy is a text frame, so this call returns it unchanged.
  return ResetComposedGroup(copy);
}

void ReadLinkImageSetting() {
  DataMergeGlobals* g = Folix2();
  datamerge::ScriptOptions options;
  // The current value is the starting value of the options that ReadScriptOptionsFile fills in.
  options.place_linkimage = g->place_linkimage;
  datamerge::ReadScriptOptionsFile(options);
  g->place_linkimage = options.place_linkimage;
}
