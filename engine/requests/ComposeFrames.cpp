/*
 * Finds the text frames a compose run works on, and turns art. CollectTextFrames walks art
 * recursively into the engine's FrameTable. The request field fxtg, compared with a handle's low
 * 32 bits, limits collection to one named frame or group. FindTarget maps such low bits back to
 * art through a process-wide index of the current document's art keyed by those bits. Rotation is
 * three host transforms in sequence: translate, rotate, translate back.
 */
#include "engine/requests/ComposeFrames.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"

namespace {

// Every option, so fills, gradients, patterns, stroke widths, linked masks and children follow the
// art.
constexpr int32_t kAllTransformOptions = kTransformObjects | kTransformFillGradients |
                                         kTransformFillPatterns | kTransformStrokePatterns |
                                         kScaleLines | kTransformLinkedMasks | kTransformChildren;

// Each call starts from identity and sets one operation, so successive calls compose as separate
// steps.
void Transform(ArtHandle art, void (*set)(RealMatrix&, Real, Real), Real x, Real y) {
  RealMatrix matrix;
  sAIRealMath->RealMatrixSetIdentity(&matrix);
  set(matrix, x, y);
  sAITransformArt->TransformArt(art, &matrix, 1.0, kAllTransformOptions);
}

}  // namespace

int32_t LowHandleBits(ArtHandle art) {
  // Only the low 32 bits survive. Handles that differ above them share a value, so the index keeps
  // a list per key.
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(art)));
}

HostErr CollectTextFrames(ArtHandle art, int16_t firstRule, int16_t ruleCount, int16_t firstPair,
                          int16_t pairCount, int16_t rotation) {
  EngineGlobals& g = *Engine();
  int16_t type = kUnknownArt;
  HostErr err = sAIArt->GetArtType(art, &type);
  if (err != kNoErr) return err;

  if (type == kGroupArt || type == kCompoundPathArt) {
    // Inside the target every frame is taken.
    const int32_t target = g.fxtg;
    // Inside the named group, fxtg is cleared so every descendant frame qualifies. It is restored
    // below, even after an error, so frames outside stay filtered.
    if (target != 0 && target == LowHandleBits(art)) g.fxtg = 0;
    ArtHandle child = nullptr;
    err = sAIArt->GetArtFirstChild(art, &child);
    while (err == kNoErr && child != nullptr) {
      err = CollectTextFrames(child, firstRule, ruleCount, firstPair, pairCount, rotation);
      if (err != kNoErr) break;
      err = sAIArt->GetArtSibling(child, &child);
    }
    g.fxtg = target;
    return err;
  }

  if (type == kTextFrameArt) {
    int32_t attr = 0;
    err = sAIArt->GetArtUserAttr(art, kArtLocked | kArtHidden, &attr);
    if (err != kNoErr) return err;
    // Locked or hidden frames are skipped without error; a failed attribute query stops the walk.
    if ((attr & (kArtLocked | kArtHidden)) != 0) return kNoErr;
    FrameTableData& table = g.FrameTable;
    // Once kFrameTableSize slots are used, further frames are dropped and the walk still reports
    // success.
    if ((g.fxtg == 0 || g.fxtg == LowHandleBits(art)) && table.count < kFrameTableSize) {
      table.slots[table.count] = {art, rotation, firstRule, ruleCount, firstPair, pairCount};
      ++table.count;
    }
  }
  return err;
}

namespace {

struct TargetIndex {
  DocumentHandle document = nullptr;
  std::unordered_map<int32_t, std::vector<ArtHandle>> byLow;
};

TargetIndex& Index() {
  // A function-local static, kept across requests until ForgetTargetIndex.
  static TargetIndex index;
  return index;
}

void IndexArt(TargetIndex& index, ArtHandle art) {
  // Groups and every descendant are indexed, not only text frames; colliding keys append.
  index.byLow[LowHandleBits(art)].push_back(art);
  ArtHandle child = nullptr;
  // A failed child or sibling query ends this art's children without reporting it.
  for (HostErr err = sAIArt->GetArtFirstChild(art, &child); err == kNoErr && child != nullptr;
       err = sAIArt->GetArtSibling(child, &child)) {
    IndexArt(index, child);
  }
}

void BuildIndex(TargetIndex& index, DocumentHandle document) {
  // The document is recorded even when the layers can't be counted, leaving an empty index for it.
  index.document = document;
  index.byLow.clear();
  int32_t count = 0;
  if (sAILayer->CountLayers(&count) != kNoErr) return;
  for (int32_t i = 0; i < count; ++i) {
    LayerHandle layer = nullptr;
    ArtHandle group = nullptr;
    if (sAILayer->GetNthLayer(i, &layer) != kNoErr || layer == nullptr) continue;
    if (sAILayer->GetFirstArtOfLayer(layer, &group) == kNoErr && group != nullptr) IndexArt(index, group);
  }
}

// The arts of the index entry that are still art of one of the layers.
std::vector<ArtHandle> LiveArts(const TargetIndex& index, int32_t target, const std::vector<LayerHandle>& layers) {
  std::vector<ArtHandle> live;
  auto it = index.byLow.find(target);
  if (it == index.byLow.end()) return live;
  for (ArtHandle art : it->second) {
    uint8_t valid = 0;
    LayerHandle layer = nullptr;
    // Handles that are no longer valid, or whose layer is not in the list, are left out.
    if (sAIArt->ValidArt(art, &valid) != kNoErr || valid == 0) continue;
    if (sAIArt->GetLayerOfArt(art, &layer) != kNoErr) continue;
    if (std::find(layers.begin(), layers.end(), layer) != layers.end()) live.push_back(art);
  }
  return live;
}

}  // namespace

TargetLookup FindTarget(int32_t target, const std::vector<LayerHandle>& layers, ArtHandle* art) {
  TargetIndex& index = Index();
  DocumentHandle document = nullptr;
  // With no document suite or no current document, the caller walks the layers.
  if (sAIDocument == nullptr || sAIDocument->GetDocument(&document) != kNoErr || document == nullptr)
    return TargetLookup::kWalk;
  if (index.document != document) BuildIndex(index, document);
  std::vector<ArtHandle> live = LiveArts(index, target, layers);
  // An empty result rebuilds once, to take in art made since the last build; still empty gives
  // kNone.
  if (live.empty()) {
    BuildIndex(index, document);
    live = LiveArts(index, target, layers);
  }
  if (live.empty()) return TargetLookup::kNone;
  // Several live arts sharing the low bits are ambiguous, so the caller walks.
  if (live.size() > 1) return TargetLookup::kWalk;
  *art = live.front();
  return TargetLookup::kFound;
}

// Assigning a fresh instance drops both the map and the remembered document.
void ForgetTargetIndex() { Index() = TargetIndex{}; }

void RotateArtAboutCenter(ArtHandle art, int16_t angle) {
  RealRect bounds{0, 0, 0, 0};
  int16_t kind = kPointTextType;
  sAITextFrame->GetType(art, &kind);
  if (kind == kPointTextType) {
    RealPoint anchor{0, 0};
    sAITextFrame->GetPointTextAnchor(art, &anchor);
    // Point text turns about its anchor, as a rect of zero size. Other text turns about the centre
    // of its frame path's bounds. A failed query leaves zeros, so the turn is about (0, 0).
    bounds = {anchor.h, anchor.v, anchor.h, anchor.v};
  } else {
    ArtHandle path = nullptr;
    if (sAITextFrame->GetPathObject(art, &path) == kNoErr && path != nullptr)
      sAIArt->GetArtBounds(path, &bounds);
  }
  RotateArtAbout(art, RealPoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2}, angle);
}

void RotateArtAbout(ArtHandle art, RealPoint centre, int16_t angle) {
  const Real x = centre.h;
  const Real y = centre.v;
  Transform(art, [](RealMatrix& m, Real tx, Real ty) { sAIRealMath->RealMatrixSetTranslate(&m, tx, ty); }, -x, -y);
  // Degrees to radians with pi as 3.141593; e.g. 90 gives 1.5707965.
  Transform(art, [](RealMatrix& m, Real a, Real) { sAIRealMath->RealMatrixSetRotate(&m, a); },
            angle / 180.0 * 3.141593, 0);
  Transform(art, [](RealMatrix& m, Real tx, Real ty) { sAIRealMath->RealMatrixSetTranslate(&m, tx, ty); }, x, y);
}
