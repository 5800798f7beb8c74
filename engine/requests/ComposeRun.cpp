#include "engine/requests/ComposeRun.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "engine/artdb/RecordFile.h"
#include "engine/layout/MergeTextWrite.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/requests/ComposeFrames.h"
#include "engine/requests/ComposeInputs.h"
#include "engine/requests/ComposeSeam.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/DataFolder.h"
#include "frame/Suites.h"

namespace {

// The layers this run made editable, to be locked again at its end.
struct UnlockedLayers {
  LayerHandle layers[kMaxComposeLayers] = {};
  int count = 0;
};

void ClearFrameTable(EngineGlobals& g) {
  g.FrameTable.count = 0;
  for (ComposeSlot& slot : g.FrameTable.slots) slot = {nullptr, 0, 0, 0, 0, 0};
}

// Makes every layer (up to the cap) editable and collects the frames of the visible ones: the
// named target's through the index of targets where it names one art only, else by a walk.
void WalkLayers(int32_t layerCount, UnlockedLayers& unlocked) {
  const int32_t target = Engine()->fxtg;
  std::vector<LayerHandle> visibleLayers;
  for (int32_t i = 0; i < layerCount; ++i) {
    LayerHandle layer = nullptr;
    if (sAILayer->GetNthLayer(i, &layer) != kNoErr || layer == nullptr) continue;
    uint8_t editable = 1;
    sAILayer->GetLayerEditable(layer, &editable);
    if (!editable) {
      sAILayer->SetLayerEditable(layer, 1);
      unlocked.layers[unlocked.count++] = layer;
    }
    uint8_t visible = 0;
    sAILayer->GetLayerVisible(layer, &visible);
    if (visible) visibleLayers.push_back(layer);
  }
  if (target != 0) {
    ArtHandle art = nullptr;
    switch (FindTarget(target, visibleLayers, &art)) {
      case TargetLookup::kFound:
        CollectTextFrames(art, 0, 0, 0, 0, 0);
        return;
      case TargetLookup::kNone:
        return;
      case TargetLookup::kWalk:
        break;
    }
  }
  for (LayerHandle layer : visibleLayers) {
    ArtHandle group = nullptr;
    if (sAILayer->GetFirstArtOfLayer(layer, &group) != kNoErr || group == nullptr) continue;
    if (CollectTextFrames(group, 0, 0, 0, 0, 0) != kNoErr) break;
  }
}

struct FrameThread {
  int32_t story = -1;
  int32_t frame = 0;
  bool threaded = false;
};

// The story and frame index are read only for a threaded frame, the only one that needs them.
FrameThread ThreadOf(ArtHandle art) {
  FrameThread t;
  uint8_t linked = 0;
  sAITextFrame->PartOfLinkedText(art, &linked);
  t.threaded = linked != 0;
  if (t.threaded) {
    sAITextFrame->GetStoryIndex(art, &t.story);
    sAITextFrame->GetFrameIndex(art, &t.frame);
  }
  return t;
}

// Fills the ThreadFrameTable from the frames of the story collected in this pass; the slots of
// the later frames are cleared, since the story is composed from its first frame.
void GatherThread(EngineGlobals& g, int32_t story) {
  for (ArtHandle& art : g.ThreadFrameTable) art = nullptr;
  for (int j = 0; j < g.FrameTable.count; ++j) {
    ComposeSlot& other = g.FrameTable.slots[j];
    if (other.art == nullptr) continue;
    const FrameThread t = ThreadOf(other.art);
    if (!t.threaded || t.story != story) continue;
    if (t.frame >= 0 && t.frame < kFrameTableSize) g.ThreadFrameTable[t.frame] = other.art;
    if (t.frame != 0) other.art = nullptr;
  }
}

void ComposePass(EngineGlobals& g) {
  const ComposeSeam& seam = ComposeCalls();
  for (int i = 0; i < g.FrameTable.count; ++i) {
    ComposeSlot& slot = g.FrameTable.slots[i];
    if (slot.art == nullptr) continue;
    const FrameThread t = ThreadOf(slot.art);
    if (t.threaded && t.frame != 0) continue;
    if (t.threaded) GatherThread(g, t.story);
    if (slot.rotation != 0) RotateArtAboutCenter(slot.art, static_cast<int16_t>(-slot.rotation));
    g.recolor_first = slot.first_pair;
    g.recolor_count = slot.pair_count;
    g.ReloadTable.frame_first = g.ReloadTable.count;
    slot.art = seam.MergeFrameText(slot.art, slot.first_rule, slot.rule_count);
    g.ReloadTable.frame_end = g.ReloadTable.count;
    g.ReloadTable.placed_count = 0;
    if (slot.art == nullptr) continue;
    seam.ComposeFrame(slot.art, 0, slot.rotation);
    slot.art = nullptr;
  }
}

void FreeReloadTable(EngineGlobals& g) {
  FreeMemory(g.ReloadTable.entries);
  g.ReloadTable = {0, 0, nullptr, 0, 0};
}

// The frames inside the objects that the pass placed become the next pass's FrameTable.
void CollectReloadedFrames(EngineGlobals& g) {
  g.FrameTable.count = 0;
  for (ComposeSlot& slot : g.FrameTable.slots) slot.art = nullptr;
  const ReloadTableData& reload = g.ReloadTable;
  for (int k = 0; k < reload.count; ++k) {
    const ComposeSlot& entry = reload.entries[k];
    if (entry.art == nullptr) continue;
    const int32_t target = g.fxtg;
    g.fxtg = 0;
    const HostErr err = CollectTextFrames(entry.art, entry.first_rule, entry.rule_count,
                                          entry.first_pair, entry.pair_count, entry.rotation);
    g.fxtg = target;
    if (err != kNoErr) break;
  }
}

void RunPasses(EngineGlobals& g) {
  for (int pass = 0;; ++pass) {
    g.ReloadTable = {0, 0, nullptr, 0, 0};
    ComposePass(g);
    if (g.ReloadTable.count == 0) break;
    if (pass + 1 >= kMaxComposePasses) break;
    if (g.ReloadTable.entries != nullptr) CollectReloadedFrames(g);
    FreeReloadTable(g);
  }
  FreeReloadTable(g);
}

void FreeRunStores(EngineGlobals& g) {
  FreeReplaceRuleStore();
  // The recolour pairs are appended with the engine's heap routines.
  FreeMemory(g.RecolorPairStore.pairs);
  g.RecolorPairStore = {nullptr, 0};
}

struct RunFolders {
  char dataFolder[kDataFolderMax + 1] = {};
  DWORD madeAt = 0;
  bool made = false;
};

RunFolders& Folders() {
  static RunFolders folders;
  return folders;
}

}  // namespace

void ForgetRunFolders() { Folders() = RunFolders{}; }

HostErr RunCompose() {
  EngineGlobals& g = *Engine();
  sAIMatchingArt->DeselectAll();

  int32_t layerCount = 0;
  if (sAILayer->CountLayers(&layerCount) != kNoErr || layerCount < 0) layerCount = 0;
  if (layerCount > kMaxComposeLayers) layerCount = kMaxComposeLayers;

  ResetRunInputs();
  ClearFrameTable(g);
  TakeRecordFileDamage();  // what reads outside this run met is not this run's

  // The data folder and its sub-folders are made once per compose command: the requests of
  // one command follow one another without time passing.
  RunFolders& folders = Folders();
  const DWORD now = GetTickCount();
  const bool again = folders.made && folders.madeAt == now && folders.dataFolder[0] != '\0';
  if (!again) GetIllustratorDataFolder(folders.dataFolder);
  LoadRunInputs(folders.dataFolder, again);
  folders.made = true;
  folders.madeAt = now;

  UnlockedLayers unlocked;
  WalkLayers(layerCount, unlocked);

  g.ReplaceRuleStore = {nullptr, 0};
  g.RecolorPairStore = {nullptr, 0};
  {
    InlineFeatureScope features;
    RunPasses(g);
  }

  FreeRunStores(g);
  for (int i = 0; i < unlocked.count; ++i) sAILayer->SetLayerEditable(unlocked.layers[i], 0);
  FreeRunInputs();
  return TakeRecordFileDamage();
}
