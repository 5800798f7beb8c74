// "AI Document View Suite": the current document's one view; tests set its bounds and zoom
// on the document.
#include "sdk/suites/DocumentViewSuite.h"

#include "host/core/DocumentWindows.h"
#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Document.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIDocumentViewSuite, op)) return e_

// A view is named by its document's handle.
Document* ViewDocument(DocumentViewHandle view) {
  Document* d = documents().current();
  return d != nullptr && handleValue(view) == d->handle() ? d : nullptr;
}

int32_t GetNthDocumentView(int32_t index, DocumentViewHandle* view) {
  ENTER("GetNthDocumentView");
  if (view == nullptr) return kBadParameterErr;
  // The host keeps its document windows in step with the documents; plug-ins look for them
  // right after asking for the view.
  host::SyncDocumentWindows();
  Document* d = documents().current();
  if (d == nullptr || index != 0) return kMissingErr;
  *view = toHandle<DocumentViewHandle>(d->handle());
  return kNoErr;
}

int32_t GetDocumentViewBounds(DocumentViewHandle view, RealRect* bounds) {
  ENTER("GetDocumentViewBounds");
  Document* d = ViewDocument(view);
  if (d == nullptr || bounds == nullptr) return kBadParameterErr;
  *bounds = d->viewBounds;
  return kNoErr;
}

int32_t GetDocumentViewZoom(DocumentViewHandle view, Real* zoom) {
  ENTER("GetDocumentViewZoom");
  Document* d = ViewDocument(view);
  if (d == nullptr || zoom == nullptr) return kBadParameterErr;
  *zoom = d->zoom;
  return kNoErr;
}

const DocumentViewSuite kTable = {GetNthDocumentView, GetDocumentViewBounds, GetDocumentViewZoom};
const bool registered = host::RegisterSuite(kAIDocumentViewSuite, &kTable);

}  // namespace
