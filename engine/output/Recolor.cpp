/*
 * Walks an art tree and replaces colours that match a "from" colour with the paired "to" colour.
 * RecolorArt dispatches by art type: groups and compound paths recurse into their children, plugin
 * art into its result art, and paths, meshes and text frames each pass every colour they hold
 * through RecolorPaint. RecolorPaint picks process, gray or spot matching by the colour's kind.
 * Spot definitions are read and written through a SpotColourAccess, by default the host's custom
 * colour table. ApplyRecolorPairs is the entry point for a placed element: it converts the
 * element's stored pairs into host colours and recolours its art.
 */
#include "engine/output/Recolor.h"

#include <cmath>
#include <vector>

#include "engine/output/OutputPaths.h"
#include "engine/output/RecolorPair.h"
#include "frame/Suites.h"

namespace {

// The difference is narrowed to float before the 0.1 test: 0.55 against 0.5 is near, 0.5 against
// 0.62 is not.
bool Near(double a, double b) { return std::fabs(static_cast<float>(a - b)) < 0.1f; }

bool SameCmyk(const FxColor& a, const FxColor& b) {
  return Near(a.cyan, b.cyan) && Near(a.magenta, b.magenta) && Near(a.yellow, b.yellow) && Near(a.black, b.black);
}

bool SameRgb(const FxColor& a, const FxColor& b) {
  return Near(a.red, b.red) && Near(a.green, b.green) && Near(a.blue, b.blue);
}

// True when a pair matched (the colour then holds its "to" colour).
bool MatchProcess(FxColor& c, const FxColor* from, const FxColor* to, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // Kinds must agree, so a CMYK colour never matches an RGB "from" colour.
    if (c.kind == kFourColor && from[i].kind == kFourColor && SameCmyk(c, from[i])) {
      // to[i] may be of another kind, so the colour's kind can change here.
      c = to[i];
      return true;
    }
    if (c.kind == kThreeColor && from[i].kind == kThreeColor && SameRgb(c, from[i])) {
      c = to[i];
      return true;
    }
  }
  return false;
}

void MatchGray(FxColor& c, const FxColor* from, const FxColor* to, int32_t n) {
  // The gray is saved first because c is overwritten on every pass of the loop.
  const double g = c.gray;
  for (int32_t i = 0; i < n; ++i) {
    if (from[i].kind == kFourColor) {
      // A gray g is tried as CMYK black g: gray 0.3 matches a "from" colour of (0, 0, 0, 0.3).
      c = CmykColour(0, 0, 0, g);
      if (SameCmyk(c, from[i])) {
        c = to[i];
        return;
      }
    } else if (from[i].kind == kThreeColor) {
      // The same gray is tried as RGB 1 - g on each channel: gray 0.3 becomes (0.7, 0.7, 0.7).
      c = RgbColour(1 - g, 1 - g, 1 - g);
      if (SameRgb(c, from[i])) {
        c = to[i];
        return;
      }
    }
  }
}

void MatchSpot(FxColor& c, const FxColor* from, const FxColor* to, int32_t n, const SpotColourAccess& spots) {
  CustomColor definition{};
  // A spot colour whose definition cannot be read is left as it is.
  if (!spots.get(c.custom, &definition)) return;
  FxColor process{};
  if (definition.kind == kCustomFourColor)
    process = CmykColour(definition.cyan, definition.magenta, definition.yellow, definition.black);
  else if (definition.kind == kCustomThreeColor)
    process = RgbColour(definition.red, definition.green, definition.blue);
  else
    return;
  // A successful match leaves process holding the "to" colour.
  if (!MatchProcess(process, from, to, n)) return;
  // A process "to" colour rewrites the spot's own definition through spots.set, so the spot handle
  // in c stays the same.
  if (process.kind == kFourColor) {
    definition.kind = kCustomFourColor;
    definition.cyan = process.cyan;
    definition.magenta = process.magenta;
    definition.yellow = process.yellow;
    definition.black = process.black;
    spots.set(c.custom, definition);
  } else if (process.kind == kThreeColor) {
    definition.kind = kCustomThreeColor;
    definition.red = process.red;
    definition.green = process.green;
    definition.blue = process.blue;
    spots.set(c.custom, definition);
  } else if (process.kind == kCustomColor) {
    c.custom = process.custom;
  }
}

bool HostGetSpot(CustomColorHandle spot, CustomColor* definition) {
  return sAICustomColor->GetCustomColor(spot, definition) == 0;
}
void HostSetSpot(CustomColorHandle spot, const CustomColor& definition) {
  sAICustomColor->SetCustomColor(spot, &definition);
}

int32_t RecolorPath(ArtHandle path, const FxColor* from, const FxColor* to, int32_t n) {
  uint8_t guide = 0;
  int32_t result = sAIPath->GetPathGuide(path, &guide);
  // Guide paths are skipped and return 0.
  if (result != 0 || guide != 0) return result;
  // The host answers 'MISS' for art without an art style of its own; the path's style is
  // recoloured either way.
  ArtStyleHandle artStyle = nullptr;
  sAIArtStyle->GetArtStyle(path, &artStyle);
  PathStyle style{};
  result = sAIPathStyle->GetPathStyle(path, &style);
  if (result != 0) return result;
  // Only a fill or stroke that is painted is recoloured.
  if (style.fillPaint) RecolorPaint(style.fill.color, from, to, n);
  if (style.strokePaint) RecolorPaint(style.stroke.color, from, to, n);
  // The style is written back even when nothing matched.
  return sAIPathStyle->SetPathStyle(path, &style);
}

int32_t RecolorMesh(ArtHandle mesh, const FxColor* from, const FxColor* to, int32_t n) {
  int32_t columns = 0, rows = 0;
  int32_t result = sAIMesh->GetSize(mesh, &columns, &rows);
  if (result != 0) return result;
  // Node indices run up to columns and rows inclusive, covering (columns + 1) × (rows + 1) nodes.
  for (int32_t i = 0; i <= columns; ++i) {
    for (int32_t j = 0; j <= rows; ++j) {
      MeshVertex vertex{};
      FxColor colour{};
      result = sAIMesh->GetNode(mesh, i, j, &vertex);
      if (result == 0) result = sAIMeshVertex->GetColor(vertex, &colour);
      // A node that cannot be read is skipped. The function returns the result of the last node's
      // calls.
      if (result != 0) continue;
      RecolorPaint(colour, from, to, n);
      result = sAIMeshVertex->SetColor(vertex, &colour);
    }
  }
  return result;
}


// One character's fill and stroke colours, where set, written back as its local features.
int32_t RecolorCharacter(StoryRef story, int32_t index, const FxColor* from, const FxColor* to, int32_t n) {
  TextRangeRef range = nullptr;
  // A one-character range, so colours are read and changed per character.
  int32_t result = sATEStory->GetTextRangeAt(story, index, index + 1, &range);
  if (result != 0) return result;
  CharFeaturesRef features = nullptr;
  result = sATETextRange->GetCharFeatures(range, &features);
  if (result == 0) {
    bool changed = false;
    for (int32_t id : {static_cast<int32_t>(kCharFillColor), static_cast<int32_t>(kCharStrokeColor)}) {
      FxColor colour{};
      uint8_t assigned = 0;
      // Colours not set locally on the character are skipped, so colours it inherits stay as they
      // are.
      if (sATECharFeatures->GetColor(features, id, &colour, &assigned) != 0 || assigned == 0) continue;
      RecolorPaint(colour, from, to, n);
      result = sATECharFeatures->SetColor(features, id, &colour);
      changed = true;
    }
    // Local features are written back only when at least one colour was set.
    if (changed) result = sATETextRange->ReplaceOrAddLocalCharFeatures(range, features);
    sATECharFeatures->Release(features);
  }
  sATETextRange->Release(range);
  return result;
}

// Every character of the frame's story when it is threaded, else of the frame.
int32_t RecolorText(ArtHandle frame, const FxColor* from, const FxColor* to, int32_t n) {
  TextRangeRef range = nullptr;
  int32_t result = sAITextFrame->GetTextRange(frame, &range);
  if (result != 0) return result;
  uint8_t linked = 0;
  int32_t start = 0, end = 0;
  StoryRef story = nullptr;
  result = sATETextRange->GetStory(range, &story);
  // Linked text recolours the whole story from 0 to its size; otherwise only the frame's range
  // from start to end is recoloured.
  if (result == 0 && sAITextFrame->PartOfLinkedText(frame, &linked) == 0 && linked != 0)
    result = sATEStory->GetSize(story, &end);
  else if (result == 0 && (result = sATETextRange->GetStart(range, &start)) == 0)
    result = sATETextRange->GetEnd(range, &end);
  // The walk stops at the first character that fails.
  for (int32_t i = start; result == 0 && i < end; ++i) result = RecolorCharacter(story, i, from, to, n);
  if (story != nullptr) sATEStory->Release(story);
  sATETextRange->Release(range);
  return result;
}

}  // namespace

const SpotColourAccess& HostSpotColours() {
  // The access is built once, on first use, from the host get and set functions.
  static const SpotColourAccess access{HostGetSpot, HostSetSpot};
  return access;
}

void RecolorPaint(FxColor& colour, const FxColor* from, const FxColor* to, int32_t n,
                  const SpotColourAccess& spots) {
  switch (colour.kind) {
    case kFourColor:
    case kThreeColor:
      MatchProcess(colour, from, to, n);
      break;
    case kGrayColor:
      MatchGray(colour, from, to, n);
      break;
    case kCustomColor:
      MatchSpot(colour, from, to, n, spots);
      break;
    // Other kinds, such as no colour or patterns, are left unchanged.
    default:
      break;
  }
}

int32_t RecolorArt(ArtHandle art, const FxColor* from, const FxColor* to, int32_t n) {
  int16_t type = kUnknownArt;
  int32_t result = sAIArt->GetArtType(art, &type);
  if (result != 0) return result;
  switch (type) {
    case kGroupArt:
    case kCompoundPathArt: {
      ArtHandle child = nullptr;
      result = sAIArt->GetArtFirstChild(art, &child);
      while (result == 0 && child != nullptr) {
        result = RecolorArt(child, from, to, n);
        // A failing sibling call ends the walk; the last recolour result is returned.
        if (sAIArt->GetArtSibling(child, &child) != 0) break;
      }
      return result;
    }
    case kPluginArt: {
      ArtHandle resultArt = nullptr;
      result = sAIPluginGroup->GetPluginArtResultArt(art, &resultArt);
      // Plugin art without result art returns the host's result unchanged.
      if (result != 0 || resultArt == nullptr) return result;
      return RecolorArt(resultArt, from, to, n);
    }
    case kPathArt:
      return RecolorPath(art, from, to, n);
    case kMeshArt:
      return RecolorMesh(art, from, to, n);
    case kTextFrameArt:
      return RecolorText(art, from, to, n);
    // Other art types are left alone, returning the successful GetArtType result.
    default:
      return result;
  }
}

void ApplyRecolorPairs(const LayoutElement& element) {
  const ObjectTagBody& object = element.object;
  // Only object elements that have art, are non-barcode images and carry pairs are recoloured.
  if (element.kind != kElementObject || element.art == nullptr || object.barcode_type != 0 ||
      object.block != ObjectBlock::kImage || object.image.pair_count <= 0 || object.image.pairs == nullptr)
    return;
  const int32_t n = object.image.pair_count;
  // Both lists keep the pair order, so from[i] and to[i] stay paired and the first matching pair
  // wins.
  std::vector<FxColor> from(static_cast<size_t>(n)), to(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    from[static_cast<size_t>(i)] = HostColourOf(object.image.pairs[i].from);
    to[static_cast<size_t>(i)] = HostColourOf(object.image.pairs[i].to);
  }
  RecolorArt(static_cast<ArtHandle>(element.art), from.data(), to.data(), n);
}
