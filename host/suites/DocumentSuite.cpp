// The Document and Document List suites.
#include "sdk/suites/DocumentSuite.h"

#include "host/core/DocumentFiles.h"
#include "host/core/Failures.h"
#include "host/core/FilePaths.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "host/doc/TextLayout.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/DocumentListSuite.h"

using namespace host::doc;

namespace {

// A null out pointer is rejected before the current document is checked; having no current
// document gives kMissingErr.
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
  // Layout is computed whenever it is asked for, so there is nothing to bring up to date; a walk
  // laying out every frame here made each composition cost the whole document.
  return kNoErr;
}

// Counts every open document, whether or not it is current.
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

// An unknown handle leaves the current document unchanged and returns kBadParameterErr.
HostErr Activate(DocumentHandle doc) {
  if (HostErr e = host::EnterCall(kAIDocumentListSuite, "Activate")) return e;
  Document* d = documents().document(handleValue(doc));
  if (!d) return kBadParameterErr;
  documents().setCurrent(d);
  return kNoErr;
}

// The two int32 parameters and the bool are ignored. The path must be one that host::FindFilePath
// knows, and a failed open becomes kMissingErr.
HostErr Open(FilePathRef path, int32_t, int32_t, bool, DocumentHandle* doc) {
  if (HostErr e = host::EnterCall(kAIDocumentListSuite, "Open")) return e;
  const std::u16string* text = host::FindFilePath(path);
  if (text == nullptr) return kBadParameterErr;
  Document* d = host::OpenDocumentAt(*text, nullptr);
  if (d == nullptr) return kMissingErr;
  // The caller may pass a null doc to skip receiving the handle.
  if (doc != nullptr) *doc = toHandle<DocumentHandle>(d->handle());
  return kNoErr;
}

const DocumentSuite kDocument = {GetDocument, SyncDocument};
const DocumentListSuite kList = {Count, GetNthDocument, Activate, Open};
// && short-circuits: if the Document suite fails to register, the Document List suite is never
// registered, and registered is false.
const bool registered = host::RegisterSuite(kAIDocumentSuite, &kDocument) &&
                        host::RegisterSuite(kAIDocumentListSuite, &kList);

}  // namespace
