#include "datamerge/folix2/Folix2Timer.h"

#include <cstdlib>

#include "datamerge/common/PendingCommand.h"
#include "datamerge/folix2/ComposeCommand.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/RecordPanel.h"
#include "frame/Suites.h"

namespace {

void AppendDropTarget(ArtHandle art) {
  DataMergeGlobals* g = Folix2();
  RealRect bounds{};
  if (sAIArt->GetArtBounds(art, &bounds) != kNoErr) return;
  void* grown = std::realloc(g->drop_targets, sizeof(DropTarget) * static_cast<std::size_t>(g->drop_target_count + 1));
  if (grown == nullptr) return;  // the list stays as it was
  g->drop_targets = static_cast<DropTarget*>(grown);
  g->drop_targets[g->drop_target_count++] = DropTarget{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

void ClearDropTargets() {
  DataMergeGlobals* g = Folix2();
  std::free(g->drop_targets);
  g->drop_targets = nullptr;
  g->drop_target_count = 0;
}

// Groups that compose-all would take, and composed groups at the top, which a drop composes
// again from their source frame.
void CollectDropGroups(ArtHandle layerGroup) {
  for (ArtHandle child = FirstChild(layerGroup); child != nullptr; child = NextSibling(child)) {
    const ArtState state = ReadArtState(child);
    if (state.type != kGroupArt || state.locked) continue;
    int32_t count = 0;
    if (HasStringTag(child, kComposedGroupTag))
      count = 1;
    else
      CountComposeTargets(child, count, 0);
    if (count > 0) AppendDropTarget(child);
  }
}

}  // namespace

void CollectDropTargets(ArtHandle layerGroup) {
  const ArtState state = ReadArtState(layerGroup);
  if (state.type != kGroupArt || state.locked) return;
  for (ArtHandle child = FirstChild(layerGroup); child != nullptr; child = NextSibling(child)) {
    // The engine leaves a locked frame alone: a drop on it would compose nothing.
    const ArtState childState = ReadArtState(child);
    if (childState.type == kTextFrameArt && !childState.locked && HasScript(child)) AppendDropTarget(child);
  }
}

HostErr OnDataMergeTimer(MessageData* message) {
  DataMergeGlobals* g = Folix2();
  g->common.basic = message->basic;
  // Never re-entered: a tick that comes while a command or a dialog of ours runs does nothing.
  if (g->common.busy != 0 || reinterpret_cast<TimerMessage*>(message)->timer != g->common.timer) return kNoErr;
  datamerge::BusyScope busy(g->common);

  g->document_view = nullptr;
  g->drawing_window = nullptr;
  DocumentViewHandle view = nullptr;
  if (sAIDocumentView->GetNthDocumentView(0, &view) == kNoErr && view != nullptr) {
    g->document_view = view;
    sAIDocumentView->GetDocumentViewBounds(view, &g->view_bounds);
    sAIDocumentView->GetDocumentViewZoom(view, &g->zoom);
    g->drawing_window = datamerge::FindDrawingWindowAtPoint();
    ClearDropTargets();
    const std::vector<ArtHandle> layerGroups = EditableLayerGroups();
    for (ArtHandle layerGroup : layerGroups) CollectDropTargets(layerGroup);
    for (ArtHandle layerGroup : layerGroups) CollectDropGroups(layerGroup);
  }

  HWND window = PanelWindow();
  if (g->PendingCommand == datamerge::kPendingImport) {
    g->PendingCommand = datamerge::kNoPendingCommand;
    if (window != nullptr) ImportCsv(window);
  }
  if (g->PendingCommand == datamerge::kPendingExport) {
    g->PendingCommand = datamerge::kNoPendingCommand;
    if (window != nullptr) ExportCsv(window);
  }
  return kNoErr;
}
