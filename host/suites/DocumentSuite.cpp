// The Document, Document List and Document View suites.
#include "sdk/suites/DocumentSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextLayout.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/DocumentListSuite.h"
#include "sdk/suites/DocumentViewSuite.h"

using namespace host::doc;

namespace {

HostErr GetDocument(DocumentHandle* doc) {
  if (HostErr e = host::EnterCall(kAIDocumentSuite, "GetDocument")) return e;
  if (!doc) return kBadParameterErr;
  Document* d = documents().current();
  if (!d) return kMissingErr;
  *doc = toHandle<DocumentHandle>(d->handle());
  return kNoErr;
}

HostErr SyncDocument() {
  if (HostErr e = host::EnterCall(kAIDocumentSuite, "SyncDocument")) return e;
  // Layout is computed whenever it is asked for; syncing only checks that it can be.
  if (Document* d = documents().current())
    d->walk([](Art* a) {
      if (a->type == kTextFrameArt) layoutFrame(*a);
    });
  return kNoErr;
}

HostErr Count(int32_t* count) {
  if (HostErr e = host::EnterCall(kAIDocumentListSuite, "Count")) return e;
  if (!count) return kBadParameterErr;
  *count = static_cast<int32_t>(documents().list().size());
  return kNoErr;
}

HostErr GetNthDocument(DocumentHandle* doc, int32_t index) {
  if (HostErr e = host::EnterCall(kAIDocumentListSuite, "GetNthDocument")) return e;
  const auto& list = documents().list();
  if (!doc || index < 0 || index >= static_cast<int32_t>(list.size())) return kBadParameterErr;
  *doc = toHandle<DocumentHandle>(list[static_cast<size_t>(index)]->handle());
  return kNoErr;
}

HostErr Activate(DocumentHandle doc) {
  if (HostErr e = host::EnterCall(kAIDocumentListSuite, "Activate")) return e;
  Document* d = documents().document(handleValue(doc));
  if (!d) return kBadParameterErr;
  documents().setCurrent(d);
  return kNoErr;
}

// The one view of the current document has the document's handle.
Document* ViewDocument(DocumentViewHandle view) {
  Document* d = documents().current();
  return d && (view == nullptr || handleValue(view) == d->handle()) ? d : nullptr;
}

HostErr GetNthDocumentView(int32_t index, DocumentViewHandle* view) {
  if (HostErr e = host::EnterCall(kAIDocumentViewSuite, "GetNthDocumentView")) return e;
  if (!view) return kBadParameterErr;
  Document* d = documents().current();
  if (!d) return kMissingErr;
  if (index != 0) return kBadParameterErr;
  *view = toHandle<DocumentViewHandle>(d->handle());
  return kNoErr;
}

HostErr GetDocumentViewBounds(DocumentViewHandle view, RealRect* bounds) {
  if (HostErr e = host::EnterCall(kAIDocumentViewSuite, "GetDocumentViewBounds")) return e;
  Document* d = ViewDocument(view);
  if (!d) return kMissingErr;
  if (!bounds) return kBadParameterErr;
  *bounds = d->viewBounds;
  return kNoErr;
}

HostErr GetDocumentViewZoom(DocumentViewHandle view, Real* zoom) {
  if (HostErr e = host::EnterCall(kAIDocumentViewSuite, "GetDocumentViewZoom")) return e;
  Document* d = ViewDocument(view);
  if (!d) return kMissingErr;
  if (!zoom) return kBadParameterErr;
  *zoom = d->zoom;
  return kNoErr;
}

const DocumentSuite kDocument = {GetDocument, SyncDocument};
const DocumentListSuite kList = {Count, GetNthDocument, Activate};
const DocumentViewSuite kView = {GetNthDocumentView, GetDocumentViewBounds, GetDocumentViewZoom};
const bool registered = host::RegisterSuite(kAIDocumentSuite, &kDocument) &&
                        host::RegisterSuite(kAIDocumentListSuite, &kList) &&
                        host::RegisterSuite(kAIDocumentViewSuite, &kView);

}  // namespace
