#include "datamerge/tag/FieldTitleDrop.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datamerge/common/RecordDrag.h"
#include "datamerge/tag/FieldTitlePanel.h"
#include "datamerge/tag/TagGlobals.h"
#include "frame/FrameScript.h"
#include "frame/Suites.h"

namespace {

constexpr double kSameCentre = 2.0;  // points

struct ArtFacts {
  int16_t type = kUnknownArt;
  bool locked = true;
};

ArtFacts Facts(ArtHandle art) {
  ArtFacts facts;
  int32_t attr = 0;
  if (sAIArt->GetArtType(art, &facts.type) != kNoErr) return ArtFacts{};
  if (sAIArt->GetArtUserAttr(art, kArtLocked, &attr) != kNoErr) return ArtFacts{};
  facts.locked = (attr & kArtLocked) != 0;
  return facts;
}

template <class Visit>
void EachChild(ArtHandle art, Visit visit) {
  ArtHandle child = nullptr;
  if (sAIArt->GetArtFirstChild(art, &child) != kNoErr) return;
  while (child != nullptr) {
    ArtHandle next = nullptr;
    if (sAIArt->GetArtSibling(child, &next) != kNoErr) next = nullptr;
    visit(child);
    child = next;
  }
}

void AppendFrameBounds(ArtHandle art) {
  TagPluginGlobals* g = TagPlugin();
  RealRect bounds{};
  if (sAIArt->GetArtBounds(art, &bounds) != kNoErr) return;
  void* grown = std::realloc(g->frame_bounds, sizeof(DropTarget) * static_cast<std::size_t>(g->frame_count + 1));
  if (grown == nullptr) return;
  g->frame_bounds = static_cast<DropTarget*>(grown);
  g->frame_bounds[g->frame_count++] = DropTarget{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

template <class Visit>
void EachLayerGroup(bool editableOnly, Visit visit) {
  int32_t count = 0;
  if (sAILayer->CountLayers(&count) != kNoErr) return;
  for (int32_t i = 0; i < count; ++i) {
    LayerHandle layer = nullptr;
    ArtHandle group = nullptr;
    if (sAILayer->GetNthLayer(i, &layer) != kNoErr) continue;
    if (editableOnly) {
      uint8_t visible = 0, editable = 0;
      if (sAILayer->GetLayerVisible(layer, &visible) != kNoErr || !visible) continue;
      if (sAILayer->GetLayerEditable(layer, &editable) != kNoErr || !editable) continue;
    }
    if (sAILayer->GetFirstArtOfLayer(layer, &group) == kNoErr && group != nullptr) visit(group);
  }
}

HWND Next(HWND window) { return window != nullptr ? GetWindow(window, GW_HWNDNEXT) : nullptr; }
HWND FirstChildWindow(HWND window) { return window != nullptr ? GetWindow(window, GW_CHILD) : nullptr; }

}  // namespace

HostErr FieldTitleAssign(MessageData* message) {
  TagPluginGlobals* g = TagPlugin();
  g->common.basic = message->basic;
  if (g->common.busy != 0 || reinterpret_cast<TimerMessage*>(message)->timer != g->common.timer) return kNoErr;
  datamerge::BusyScope busy(g->common);

  g->document_view = nullptr;
  g->drawing_window = nullptr;
  DocumentViewHandle view = nullptr;
  if (sAIDocumentView->GetNthDocumentView(0, &view) == kNoErr && view != nullptr) {
    g->document_view = view;
    sAIDocumentView->GetDocumentViewBounds(view, &g->view_bounds);
    sAIDocumentView->GetDocumentViewZoom(view, &g->zoom);
    g->drawing_window = FindDocumentWindow();
    std::free(g->frame_bounds);
    g->frame_bounds = nullptr;
    g->frame_count = 0;
    // Frames of hidden and locked layers are outlined too; only the drop checks the layer.
    EachLayerGroup(false, CollectFrameBounds);
  }
  if (g->PendingCommand == kTagPendingAssign) {
    g->PendingCommand = kTagNoPendingCommand;
    const std::string script = TitleReference(g->dropped_title, g->dropped_column);
    if (!script.empty()) ApplyDropToLayer(g->drop_point, script);
  }
  if (g->PendingCommand == kTagPendingImport) {
    g->PendingCommand = kTagNoPendingCommand;
    if (HWND window = FieldTitlePanelWindow(); window != nullptr) CsvHeaderImport(window);
  }
  return kNoErr;
}

void CollectFrameBounds(ArtHandle art) {
  const ArtFacts facts = Facts(art);
  if (facts.locked) return;
  if (facts.type == kGroupArt) EachChild(art, CollectFrameBounds);
  if (facts.type == kTextFrameArt) AppendFrameBounds(art);
}

std::string TitleReference(const char* title, int32_t column) {
  if (std::strchr(title, ']') != nullptr) return std::string();
  char script[kTitleMax + 16];
  if (title[0] == '\0')
    std::snprintf(script, sizeof script, "[@%d]", static_cast<int>(column));
  else
    std::snprintf(script, sizeof script, "[%s]", title);
  return script;
}

void ApplyDropToLayer(RealPoint point, const std::string& script) {
  EachLayerGroup(true, [&](ArtHandle group) { ApplyDropToArt(group, point, script); });
}

void ApplyDropToArt(ArtHandle art, RealPoint point, const std::string& script) {
  const ArtFacts facts = Facts(art);
  if (facts.locked) return;
  if (facts.type == kGroupArt) {
    EachChild(art, [&](ArtHandle child) { ApplyDropToArt(child, point, script); });
    return;
  }
  if (facts.type != kTextFrameArt) return;
  RealRect bounds{};
  bool hit = false;
  if (sAIArt->GetArtBounds(art, &bounds) == kNoErr) {
    const double x = (bounds.left + bounds.right) / 2, y = (bounds.top + bounds.bottom) / 2;
    hit = std::fabs(point.h - x) < kSameCentre && std::fabs(point.v - y) < kSameCentre;
  }
  if (hit) WriteFrameScript(art, script.c_str());
  sAIArt->SetArtUserAttr(art, kArtSelected, hit ? kArtSelected : 0);
}

HWND FindDocumentWindow() {
  HWND window = FirstChildWindow(datamerge::FindDocumentTopWindow());
  if (window != nullptr && CountFollowingSiblings(window) > 0)
    for (int i = 0; i < 6 && window != nullptr; ++i) window = Next(window);
  for (int i = 0; i < 5 && window != nullptr; ++i) window = FirstChildWindow(window);
  for (int i = 0; i < 2 && window != nullptr; ++i) window = Next(window);
  // A host whose window tree differs: the window that lies where the artwork is shown.
  return window != nullptr ? window : datamerge::FindDrawingWindowAtPoint();
}

int CountFollowingSiblings(HWND window) {
  int count = 0;
  for (HWND w = Next(window); w != nullptr; w = Next(w)) ++count;
  return count;
}
