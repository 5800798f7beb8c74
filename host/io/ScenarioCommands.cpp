// The runner's document commands: "open <file>" and "save <name>".
#include "host/core/Scenario.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

namespace {

using host::ScenarioContext;

// An empty result means success; any other text is the error to report.
std::string Open(const ScenarioContext& context, const std::vector<std::string>& args) {
  if (args.size() != 1) return "open wants one document file";
  std::string error;
  if (!host::io::LoadDocumentFile(context.Resolve(args[0]), &error)) return error;
  return "";
}

// Writes <name>.json, then <name>.svg, into outDir. The SVG is not attempted when the JSON fails,
// and a written JSON stays when the SVG fails.
std::string Save(const ScenarioContext& context, const std::vector<std::string>& args) {
  if (args.size() != 1) return "save wants one name";
  const host::doc::Document* doc = host::doc::documents().current();
  if (!doc) return "save: no document is open";
  std::string error;
  if (!host::io::SaveDocumentFile(*doc, context.outDir / (args[0] + ".json"), &error)) return error;
  if (!host::io::ExportSvgFile(*doc, context.outDir / (args[0] + ".svg"), &error)) return error;
  return "";
}

// Runs during static initialization; && means "save" is registered only when registering "open"
// returned true.
const bool registered =
    host::RegisterScenarioCommand("open", Open) && host::RegisterScenarioCommand("save", Save);

}  // namespace
