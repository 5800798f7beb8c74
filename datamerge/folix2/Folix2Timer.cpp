#include "datamerge/folix2/Folix2Timer.h"

#include "datamerge/common/PendingCommand.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/RecordPanel.h"
#include "frame/Suites.h"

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
