/*
 * Wraps host queries on art: copying string tags between arts, taking the bounds of an art tree
 * and reading a layer's state. Tag names go through fixed 256-byte buffers. String values go
 * through a buffer that grows until the value fits. Bounds come from a recursive walk that counts
 * only drawable leaves and records failed queries without stopping.
 */
#include "engine/requests/ArtServices.h"

#include <cstring>
#include <vector>

#include "frame/Suites.h"

namespace {

constexpr int32_t kTagNameMax = 256;

// True only for a named tag of string type; a failed query or an empty name gives false.
bool NthTagIsString(ArtHandle art, int32_t index, char (&name)[kTagNameMax]) {
  char type[kTagNameMax];
  if (sAITag->GetNthTag(art, index, name, kTagNameMax, type, kTagNameMax) != kNoErr) return false;
  return name[0] != '\0' && std::strcmp(type, kTagTypeString) == 0;
}

// The whole value of a string tag, however long.
bool ReadStringTag(ArtHandle art, const char* name, std::vector<char>& value) {
  // A value filling max - 1 bytes may have been cut, so the buffer doubles from 1024 up to 1 <<
  // 24. E.g. 1500 characters fill 1023 of 1024, then fit in 2048 (1500 < 2047).
  for (std::size_t max = 1024; max <= (1u << 24); max *= 2) {
    value.assign(max, '\0');
    if (sAITag->GetTag(art, name, kTagTypeString, value.data(), static_cast<int32_t>(max)) != kNoErr)
      return false;
    if (std::strlen(value.data()) < max - 1) return true;
  }
  // Beyond 1 << 24 bytes, the last, cut read is accepted.
  return true;
}

// Top is the larger y. Each side only widens, so the first real rect replaces kEmptyBounds
// entirely.
void Merge(RealRect& into, const RealRect& r) {
  if (r.left < into.left) into.left = r.left;
  if (r.top > into.top) into.top = r.top;
  if (r.right > into.right) into.right = r.right;
  if (r.bottom < into.bottom) into.bottom = r.bottom;
}

HostErr MergeBoundsOf(ArtHandle art, RealRect& into) {
  RealRect r;
  const HostErr err = sAIArt->GetArtBounds(art, &r);
  if (err == kNoErr) Merge(into, r);
  return err;
}

// Groups and compound paths recurse, guide paths are skipped, point text adds its own bounds,
// other text adds its frame path's bounds, and unlisted types add nothing.
HostErr VisitBounds(ArtHandle art, RealRect& into) {
  int16_t type = kUnknownArt;
  HostErr err = sAIArt->GetArtType(art, &type);
  if (err != kNoErr) return err;
  switch (type) {
    case kGroupArt:
    case kCompoundPathArt: {
      HostErr result = kNoErr;
      ArtHandle child = nullptr;
      err = sAIArt->GetArtFirstChild(art, &child);
      if (err != kNoErr) return err;
      while (child != nullptr) {
        const HostErr childErr = VisitBounds(child, into);
        // A child's failure is remembered while the walk continues; a failed sibling query ends
        // this level at once.
        if (childErr != kNoErr) result = childErr;
        if ((err = sAIArt->GetArtSibling(child, &child)) != kNoErr) return err;
      }
      return result;
    }
    case kPathArt: {
      uint8_t guide = 0;
      if ((err = sAIPath->GetPathGuide(art, &guide)) != kNoErr) return err;
      return guide ? kNoErr : MergeBoundsOf(art, into);
    }
    case kPlacedArt:
    case kRasterArt:
    case kPluginArt:
    case kMeshArt:
      return MergeBoundsOf(art, into);
    case kTextFrameArt: {
      int16_t frameType = kPointTextType;
      if ((err = sAITextFrame->GetType(art, &frameType)) != kNoErr) return err;
      if (frameType == kPointTextType) return MergeBoundsOf(art, into);
      ArtHandle path = nullptr;
      if ((err = sAITextFrame->GetPathObject(art, &path)) != kNoErr) return err;
      return MergeBoundsOf(path, into);
    }
    default:
      return kNoErr;
  }
}

}  // namespace

int32_t CopyStringTags(ArtHandle destination, ArtHandle source) {
  char name[kTagNameMax];
  int32_t count = 0;
  if (sAITag->CountTags(destination, &count) == kNoErr) {
    // Removing from the last index down keeps the indices still to visit unchanged.
    for (int32_t i = count - 1; i >= 0; --i)
      if (NthTagIsString(destination, i, name)) sAITag->RemoveTag(destination, name);
  }

  int32_t sourceCount = 0;
  if (sAITag->CountTags(source, &sourceCount) != kNoErr) return 0;
  std::vector<char> value;
  for (int32_t i = 0; i < sourceCount; ++i) {
    if (!NthTagIsString(source, i, name)) continue;
    // A value that can't be read is skipped, leaving the name absent on the destination.
    if (ReadStringTag(source, name, value))
      sAITag->SetTag(destination, name, kTagTypeString, value.data());
  }
  // The count includes non-string tags; it is 0 when the source can't be counted.
  return sourceCount;
}

HostErr GetArtTreeBounds(ArtHandle art, RealRect* bounds) {
  *bounds = kEmptyBounds;
  return VisitBounds(art, *bounds);
}

int32_t IsLayerHiddenOrLocked(LayerHandle layer) {
  uint8_t visible = 0;
  uint8_t editable = 0;
  // A failed query leaves 0, so the layer counts as hidden or locked.
  sAILayer->GetLayerVisible(layer, &visible);
  sAILayer->GetLayerEditable(layer, &editable);
  return visible && editable ? 0 : 1;
}
