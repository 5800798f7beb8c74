#include "datamerge/common/ArtWalk.h"

#include <cstdlib>

#include "frame/Suites.h"

ArtState ReadArtState(ArtHandle art) {
  ArtState state;
  int32_t attr = 0;
  if (sAIArt->GetArtType(art, &state.type) != kNoErr) return ArtState{};
  if (sAIArt->GetArtUserAttr(art, kArtLocked, &attr) != kNoErr) return ArtState{};
  state.locked = (attr & kArtLocked) != 0;
  return state;
}

ArtHandle FirstChild(ArtHandle art) {
  ArtHandle child = nullptr;
  return sAIArt->GetArtFirstChild(art, &child) == kNoErr ? child : nullptr;
}

ArtHandle NextSibling(ArtHandle art) {
  ArtHandle sibling = nullptr;
  return sAIArt->GetArtSibling(art, &sibling) == kNoErr ? sibling : nullptr;
}

std::vector<ArtHandle> LayerGroups(bool editableOnly) {
  std::vector<ArtHandle> groups;
  int32_t count = 0;
  if (sAILayer->CountLayers(&count) != kNoErr) return groups;
  for (int32_t i = 0; i < count; ++i) {
    LayerHandle layer = nullptr;
    uint8_t visible = 0, editable = 0;
    ArtHandle group = nullptr;
    if (sAILayer->GetNthLayer(i, &layer) != kNoErr) continue;
    if (editableOnly) {
      if (sAILayer->GetLayerVisible(layer, &visible) != kNoErr || !visible) continue;
      if (sAILayer->GetLayerEditable(layer, &editable) != kNoErr || !editable) continue;
    }
    if (sAILayer->GetFirstArtOfLayer(layer, &group) == kNoErr && group != nullptr) groups.push_back(group);
  }
  return groups;
}

void AppendArtBounds(ArtHandle art, DropTarget*& list, int32_t& count) {
  RealRect bounds{};
  if (sAIArt->GetArtBounds(art, &bounds) != kNoErr) return;
  // The list grows by doubling: it holds room for the power of two at or above its count, and is
  // full when the count is 0 or a power of two. Growing by one would copy it for every frame.
  if ((count & (count - 1)) == 0) {
    const std::size_t room = count == 0 ? 1 : 2 * static_cast<std::size_t>(count);
    void* grown = std::realloc(list, sizeof(DropTarget) * room);
    if (grown == nullptr) return;
    list = static_cast<DropTarget*>(grown);
  }
  list[count++] = DropTarget{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

void FreeArtBounds(DropTarget*& list, int32_t& count) {
  std::free(list);
  list = nullptr;
  count = 0;
}
