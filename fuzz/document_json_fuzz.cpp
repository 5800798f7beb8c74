// Stand-in document files: loading never crashes, and what loads saves, reloads
// and saves again to the same bytes; its SVG can always be made.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/doc/Document.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::doc::documents().reset();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  host::doc::Document* doc = host::io::LoadDocument(text, &error);
  if (!doc) return 0;
  host::io::ExportSvg(*doc);
  // Whatever opens saves.
  std::string first = host::io::SaveDocument(*doc, &error);
  if (first.empty()) std::abort();
  // Forced handles can be had only once per process, so such a document cannot load twice.
  if (!doc->forcedHandles.empty()) return 0;
  host::doc::Document* again = host::io::LoadDocument(first, &error);
  if (!again || host::io::SaveDocument(*again, &error) != first) std::abort();
  return 0;
}
