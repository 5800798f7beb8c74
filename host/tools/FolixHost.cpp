// folix-host: loads the plug-ins of a folder, starts them, plays a scenario, and shuts them down.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/core/Alerts.h"
#include "host/core/DocumentFiles.h"
#include "host/core/Plugins.h"
#include "host/core/Registry.h"
#include "host/core/Scenario.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

namespace {

constexpr char kHelp[] = R"(usage: folix-host --plugins <folder> --scenario <file> --out <folder>

Loads every *.aip of the plug-in folder and of the stand-ins for outside plug-ins (barcode,
code and object makers), starts the plug-ins, plays the scenario and shuts them down. A scenario has one command a line; "#" starts a comment, double quotes keep blanks
inside one argument, relative paths are taken from the scenario's folder.

Documents
  open <file.json>              open a document and make it current
  save <name>                   write <out>/<name>.json and <out>/<name>.svg; a document
                                that a plug-in saves goes there too, by its file name
  view <l> <t> <r> <b> <zoom>   the current document's view (artwork points, y up)
Time and notifications
  tick <n>                      let n host ticks (1/60 s) pass; due timers fire
  notify <type>                 send a notification of that type
Menus and panels
  menu <name or text>           choose a menu item (after the menus' update)
  show-panel <title>            show a panel through its Window menu item
  flyout <panel> <n or text>    choose an item of a panel's flyout menu
  resize-panel <panel> <w> <h>  resize a panel as the user does
  select-row <panel> <row>      select a row (from 0; -1 for none) of the panel's list
  double-click <panel> <row> <column>
                                double-click a cell of the panel's list
  drag <panel> <row> <x> <y>    drag a row of the panel's list onto the artwork point (x, y)
                                of the current document and release it there
  select <x> <y> | none         select only the frontmost text frame at the artwork point
  type <panel> <text>           replace the text of the panel's edit box as typed (\r, \n)
Answers, given before the command that asks
  file-dialog <path>|cancel     the host's next open or save dialog (a Windows path)
  file-name <path>|cancel       the next system file dialog
  dialog <step>...              the next dialog: ok, cancel, click:<id>, text:<id>=<text>,
                                select:<id>=<index>, check:<id>=<0|1>, ticks:<n>;
                                a dialog its steps do not close ends as cancelled
  message-box <button>          the next message box: ok, cancel, yes, no, abort, retry, ignore
Stand-ins for outside plug-ins (Dotquarry_QRCode, Barquill_BarCode, ObjectMaker)
  standin <plug-in> normal|absent|nothing|two|fail [<code>]
                                how it answers from now on: as installed, as if it were
                                not, making nothing, making two objects, or failing
  standin-object shape|text <name> <width> <height>
                                the size the object maker answers for a named object
Files of the plug-ins' sandbox
  copy-in <file> <Windows path> put a file of the scenario's folder into the sandbox
  copy-out <Windows path> <file>
                                copy a sandbox file into the output folder
)";

// Every document the host's own save writes also goes to the output folder, by its file name.
void CopySavedDocuments(const std::filesystem::path& out) {
  host::SetDocumentSavedListener([out](const host::doc::Document& d) {
    const std::string name = std::filesystem::path(d.path).stem().string();
    std::string error;
    if (!host::io::SaveDocumentFile(d, out / (name + ".json"), &error) ||
        !host::io::ExportSvgFile(d, out / (name + ".svg"), &error))
      std::fprintf(stderr, "folix-host: %s\n", error.c_str());
  });
}

int Usage() {
  std::fputs(kHelp, stderr);
  return 2;
}

void PrintAlerts(std::size_t from) {
  const auto& alerts = host::Alerts();
  for (std::size_t i = from; i < alerts.size(); ++i)
    std::printf("%s: %s\n", alerts[i].kind == host::Alert::kError ? "error alert" : "message alert",
                alerts[i].text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugins, scenario, out;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    std::string* target = nullptr;
    if (std::strcmp(argv[i], "--plugins") == 0) target = &plugins;
    if (std::strcmp(argv[i], "--scenario") == 0) target = &scenario;
    if (std::strcmp(argv[i], "--out") == 0) target = &out;
    if (target == nullptr || i + 1 >= argc) return Usage();
    *target = argv[++i];
  }
  if (plugins.empty() || scenario.empty() || out.empty()) return Usage();

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "folix-host: %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  CopySavedDocuments(out);
  if (host::LoadPluginFolder(plugins) != kNoErr && host::PluginList().empty()) {
    for (const auto& fault : host::Faults()) std::fprintf(stderr, "folix-host: %s\n", fault.c_str());
    std::fprintf(stderr, "folix-host: no plug-in could be loaded from %s\n", plugins.c_str());
    return 1;
  }
#ifdef FOLIX_STANDIN_PLUGIN_DIR
  if (std::filesystem::is_directory(FOLIX_STANDIN_PLUGIN_DIR)) host::LoadPluginFolder(FOLIX_STANDIN_PLUGIN_DIR);
#endif
  if (HostErr err = host::StartPlugins(); err != kNoErr)
    std::fprintf(stderr, "folix-host: a plug-in failed to start (code %d)\n", static_cast<int>(err));
  std::string error = host::RunScenarioFile(scenario, out);
  PrintAlerts(0);
  std::size_t shown = host::Alerts().size();
  host::ShutdownPlugins();
  PrintAlerts(shown);
  for (const auto& fault : host::Faults()) std::fprintf(stderr, "folix-host: %s\n", fault.c_str());
  for (const auto& live : host::LiveAcquisitions()) std::fprintf(stderr, "folix-host: still acquired: %s\n", live.c_str());
  if (!error.empty()) {
    std::fprintf(stderr, "folix-host: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
