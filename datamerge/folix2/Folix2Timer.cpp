#include "datamerge/folix2/Folix2Timer.h"

#include "datamerge/common/PendingCommand.h"
#include "datamerge/folix2/ComposeCommand.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/RecordPanel.h"
#include "frame/Suites.h"

namespace {

// Groups that compose-all would take, and composed groups at the top, which a drop composes
// again from their source frame.
void CollectDropGroups(ArtHandle layerGroup) {
  DataMergeGlobals* g = Folix2();
  for (ArtHandle child = FirstChild(layerGroup); child != nullptr; child = NextSibling(child)) {
    const ArtState state = ReadArtState(child);
    if (state.type != kGroupArt || state.locked) continue;
    int32_t count = 0;
    if (HasStringTag(child, kComposedGroupTag))
      count = 1;
    else
      CountComposeTargets(child, count, 0);
    if (count > 0) AppendArtBounds(child, g->drop_targets, g->drop_target_count);
  }
}

}  // namespace

void CollectDropTargets(ArtHandle layerGroup) {
  DataMergeGlobals* g = Folix2();
  const ArtState state = ReadArtState(layerGroup);
  if (state.type != kGroupArt || state.locked) return;
  for (ArtHandle child = FirstChild(layerGroup); child != nullptr; child = NextSibling(child)) {
    // The engine leaves a locked frame alone: a drop on it would compose nothing.
    const ArtState childState = ReadArtState(child);
    if (childState.type == kTextFrameArt && !childState.locked && HasScript(child))
      AppendArtBounds(child, g->drop_targets, g->drop_target_count);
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
    FreeArtBounds(g->drop_targets, g->drop_target_count);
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
