// folix-host: loads the plug-ins of a folder, starts them, plays a scenario, and shuts them down.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/core/Alerts.h"
#include "host/core/DocumentFiles.h"
#include "host/core/FileDialogs.h"
#include "host/core/Pictures.h"
#include "host/core/Plugins.h"
#include "host/core/Registry.h"
#include "host/core/Scenario.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"
#include "host/tools/Compose.h"
#include "host/tools/Folix2Watch.h"
#include "host/tools/RunReport.h"
#include "win/testing/RunnerFiles.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

// Printed unchanged when --help or -h appears anywhere among the arguments.
constexpr char kHelp[] = R"(usage: folix-host [--plugins <folder>] [--root <folder>] [--pictures <folder>]
                  --scenario <file> --out <folder>
       folix-host compose --document <doc.json> --csv <records.csv> [--from <record>] --out <folder>
                          [--plugins <folder>] [--root <folder>]

Loads every *.aip of the plug-in folder (by default the "plugins" folder beside the runner's
own folder) and of the stand-ins for outside plug-ins (barcode, code and object makers),
starts the plug-ins, plays the scenario and shuts them down. A scenario has one
command a line; "#" starts a comment, double quotes keep blanks inside one argument, relative
paths are taken from the scenario's folder. A command's numbers (rows, points, sizes, zooms)
lie within the range of an int; NaN and infinities are none.

compose opens the document, imports the CSV file through FOLIX2's panel, composes every target
(a group holding a scripted text frame) from the given record on (1: the first data record) as
one undo step, and writes <out>/<document name>.json and .svg. FOLIX2 imports and composes
on its timer, a fifth of a second after it is asked: compose lets that time pass by itself, so
it needs no ticks (in a scenario, "tick 12" after the import and after the compose does it).
It warns of field references that name no column of the CSV file (naming the frames that hold
them, the file's column titles quoted) and of targets left unfilled because the records ran out,
besides the warnings below.

compose and a scenario warn, naming the frame by its place in the document file, of what a
compose lost without a word, each target's script read with the record that FOLIX2 really gave
it: an IF, ELIF or ELSE never closed by </IF> (where it is false, all after it is dropped, or,
with nothing printable left, the frame is kept as it stands and shows its script; where it
holds, all after it is composed, an ELSE inside it too); tags the engine does not know (printed
as text, or inside the HTML part dropped alone, the text around them kept); a ^# reference that
swallowed the text after its value (up to the next parenthesis or angle bracket); barcodes of a
type no maker knows (nothing is drawn); picture files that are missing, picture names with a ".."
part, and sources without FILE:// that name no stored item of the art database (a red frame
as large as their WIDTH and HEIGHT stands in their place). They warn of script tags of a type
other than "string" (passed over), of a CSV record whose quote never closes (it swallows
the lines after it) once FOLIX2 has taken the file in, of rules of the replacement table
(QWG\QWGkumihan.ini) whose text is not UTF-8 (FOLIX2 composes in UTF-8, so a rule saved in
Shift-JIS never matches), and of a compose command of FOLIX2's panel
(compose-all, a drop) that found nothing to compose (naming the tags the text frames hold). compose prints "folix-host: warning: ..." once it has composed; a scenario prints
"<file>:<line>: warning: ..." on standard output with the line that caused it, as it prints
alerts. Warnings leave the exit code alone.

The plug-ins see a Windows file system kept in a sandbox folder: a fresh temporary one, or with
--root that folder (made when missing and kept between runs, like a user's profile). In it the
Documents folder is <root>/C/Users/standin/Documents and the engine's settings folder
<root>/C/Users/standin/Documents/Adobe/Illustrator/Prefs.

With --pictures, the command picture and the dialog step picture:<name> draw the plug-ins'
windows into that folder as SVG (open them in a browser); without it they draw nothing.

Alerts are printed with the scenario line that caused them; after the engine's alert of a
damaged record file of the art database, a line names the file and its damage. The exit code
is 1 when a command
fails, an error alert was shown, an answer was left unused, or a dialog ended cancelled because
nothing answered it (each reported with its line); 2 for a wrong command line or a scenario file
that cannot be read (a folder, a missing file).

Documents
  open <file.json>              open a document and make it current
  save <name>                   write <out>/<name>.json and <out>/<name>.svg; a document
                                that a plug-in saves goes there too, by its file name
  view <l> <t> <r> <b> <zoom>   the current document's view (artwork points, y up)
Time and notifications
  tick <n>                      let n host ticks (1/60 s) pass; due timers fire. FOLIX2's
                                import, export and compose from its panel act on its next timer
                                tick: give "tick 12" after choosing them
  notify <type>                 send a notification of that type
Menus and panels
  menu <name or text>           choose a menu item (after the menus' update)
  show-panel <title>            show a panel through its Window menu item
  flyout <panel> <n or text>    choose an item of a panel's flyout menu
  resize-panel <panel> <w> <h>  resize a panel as the user does (from its minimum size to
                                32767 pixels a side)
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
                                select:<id>=<index>, check:<id>=<0|1>, ticks:<n> (n at most an hour's),
                                picture:<name> (the dialog as it is then, as <name>.svg);
                                a dialog its steps do not close ends as cancelled; a
                                select: step on a control that is no combo box, or a check:
                                step on one that is no button, is refused and fails the run
  message-box <button>          the next message box: ok, cancel, yes, no, abort, retry, ignore
Stand-ins for outside plug-ins (Dotquarry_QRCode, Barquill_BarCode, ObjectMaker)
  standin <plug-in> normal|absent|nothing|two|fail [<code>]
                                how it answers from now on: as installed, as if it were
                                not, making nothing, making two objects, or failing
  standin-object shape|text <name> <width> <height>
                                the size the object maker answers for a named object
Files of the plug-ins' sandbox
  copy-in <file> <Windows path> put a file of the scenario's folder into the sandbox
  start                         start the plug-ins here, not before the first line: only
                                copy-in comes before it, for the files that the plug-ins
                                read as they start (the engine's settings in Prefs)
  copy-out <Windows path> <file>
                                copy a sandbox file into the output folder
Looking, one line each on standard output
  print-list <panel>            the columns and rows of the panel's list
  print-undo                    the undo steps' texts
  print-menu                    every menu item: group, text, name, enabled, checked
  print-dialog                  the last dialog shown: template, caption, result, control texts
  picture <panel> [<name>]      draw the panel as it is now into <pictures>/<name>.svg (by
                                default the panel's name)
)";

// Every document the host's own save writes also goes to the output folder, by its file name.
void CopySavedDocuments(const std::filesystem::path& out) {
  // out is captured by value, because the listener outlives this call. SaveDocumentFile failing
  // skips the SVG, since || stops at the first failure. Either error goes to stderr and leaves the
  // exit code alone.
  host::SetDocumentSavedListener([out](const host::doc::Document& d) {
    const std::string name = std::filesystem::path(d.path).stem().string();
    std::string error;
    if (!host::io::SaveDocumentFile(d, out / (name + ".json"), &error) ||
        !host::io::ExportSvgFile(d, out / (name + ".svg"), &error))
      std::fprintf(stderr, "folix-host: %s\n", error.c_str());
  });
}

// Filled by ParseOptions; compose decides which of the fields may be given on the command line.
struct Options {
  std::string plugins, scenario, out, root, pictures;
  folixhost::ComposeJob job;
  bool compose = false;
};

// "" or what is wrong with the command line, in one line.
std::string ParseOptions(int argc, char** argv, Options& o) {
  // This first pass settles compose mode before any flag is read, so which flags are allowed does
  // not depend on where the word appears. A "compose" counts only as the first argument or after a
  // word that is not a flag, so in --out compose it is the output folder.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "compose") == 0 && (i == 1 || argv[i - 1][0] != '-')) o.compose = true;
  // --from is kept as text and parsed once, after the loop; it defaults to "1".
  std::string from = "1";
  for (int i = 1; i < argc; ++i) {
    std::string* target = nullptr;
    const std::string flag = argv[i];
    // A "compose" given as a flag's value never reaches this test, because ++i below consumes it.
    if (flag == "compose" && o.compose) continue;
    if (flag == "--plugins") target = &o.plugins;
    if (flag == "--out") target = &o.out;
    if (flag == "--root") target = &o.root;
    // --pictures and --scenario are taken only outside compose, and --document, --csv and --from
    // only inside it; any other pairing falls through to the messages below.
    if (!o.compose && flag == "--pictures") target = &o.pictures;
    if (!o.compose && flag == "--scenario") target = &o.scenario;
    if (o.compose && flag == "--document") target = &o.job.document;
    if (o.compose && flag == "--csv") target = &o.job.csv;
    if (o.compose && flag == "--from") target = &from;
    if (target == nullptr) {
      // Checked first, so a stray word is reported as unexpected rather than as an unknown option.
      if (flag.rfind("-", 0) != 0) return "unexpected word \"" + flag + "\"";
      if (!o.compose && (flag == "--document" || flag == "--csv" || flag == "--from"))
        return flag + " belongs to compose: folix-host compose " + flag + " ...";
      if (o.compose && flag == "--scenario") return "--scenario does not go with compose";
      return "unknown option " + flag;
    }
    // A flag given twice keeps its later value.
    if (i + 1 >= argc) return flag + " wants a value";
    *target = argv[++i];
  }
  if (o.compose) {
    if (o.job.document.empty()) return "compose wants --document <doc.json>";
    if (o.job.csv.empty()) return "compose wants --csv <records.csv>";
    // from_chars must consume the whole text and give at least 1, so "2x", "+3", "0", "-3" and
    // numbers beyond an int are all refused.
    auto [end, ec] = std::from_chars(from.data(), from.data() + from.size(), o.job.from);
    if (ec != std::errc() || end != from.data() + from.size() || o.job.from < 1)
      return "--from " + from + ": a record number from 1 is wanted";
  } else if (o.scenario.empty()) {
    return "give --scenario <file>, or compose";
  }
  // Checked after the mode's own needs, so a missing --document is told before a missing --out.
  if (o.out.empty()) return "--out <folder> is wanted";
  return "";
}

std::string DefaultPlugins(const char* self) {
  std::error_code ec;
  // The plug-in folder lies beside the runner's own folder: /opt/f/bin/folix-host gives
  // /opt/f/plugins.
  std::filesystem::path runner = std::filesystem::canonical("/proc/self/exe", ec);
  // Where /proc/self/exe cannot be resolved, argv[0] made absolute is used instead, and failing
  // that argv[0] as given.
  if (ec) runner = std::filesystem::absolute(self, ec);
  if (ec) runner = self;
  return (runner.parent_path().parent_path() / "plugins").string();
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for before parsing, so it wins over any other argument, even a wrong one, and
  // exits 0.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  Options o;
  if (const std::string wrong = ParseOptions(argc, argv, o); !wrong.empty()) {
    std::fprintf(stderr, "folix-host: %s; see --help\n", wrong.c_str());
    // Exit code 2 marks a wrong command line.
    return 2;
  }
  // Every path the user gave is handed over, and a reason it returns ends the run with 1 before
  // any folder is made.
  if (const std::string why = win::LeaveRemovedWorkingFolder(
          {o.plugins, o.scenario, o.out, o.root, o.pictures, o.job.document, o.job.csv});
      !why.empty()) {
    std::fprintf(stderr, "folix-host: %s\n", why.c_str());
    return 1;
  }
  // A folder opens as a file that holds nothing.
  if (!o.compose)
    if (const std::string why = win::UnplayableFile(o.scenario); !why.empty()) {
      // Exit code 2 also marks a scenario that cannot be read; compose has no scenario to check.
      std::fprintf(stderr, "folix-host: %s: cannot be read: %s\n", o.scenario.c_str(), why.c_str());
      return 2;
    }
  if (o.plugins.empty()) o.plugins = DefaultPlugins(argv[0]);
  // Holds the compose's or the scenario's error; staying empty means neither failed.
  std::string error;
  // The output folder is made before the save listener or anything else can write into it.
  if (const std::string why = win::MakeFolder(o.out); !why.empty()) {
    std::fprintf(stderr, "folix-host: %s: %s\n", o.out.c_str(), why.c_str());
    return 1;
  }
  // Set before any plug-in is loaded, so a save made by any of them, start-up included, is copied
  // too.
  CopySavedDocuments(o.out);
  host::SetPicturesFolder(o.pictures);
  // Without --root the sandbox root is left as WinScript has it.
  if (!o.root.empty()) {
    if (const std::string why = win::MakeMachineFolder(o.root); !why.empty()) {
      std::fprintf(stderr, "folix-host: %s: %s\n", o.root.c_str(), why.c_str());
      return 1;
    }
    std::error_code ec;
    // The root is made absolute where possible; on an error the path is used as given.
    std::filesystem::path root = std::filesystem::absolute(o.root, ec);
    if (ec) root = o.root;
    // A refusal stops the run with 1 before any plug-in is loaded.
    if (const std::string refused = win::WinScript::SetSandboxRoot(root); !refused.empty()) {
      std::fprintf(stderr, "folix-host: the sandbox's registry is damaged; nothing was run: %s\n", refused.c_str());
      return 1;
    }
  }
  // The run stops only when loading reported an error and no plug-in was loaded at all; after a
  // partial load it goes on, and the Faults() lines are printed at the end.
  if (host::LoadPluginFolder(o.plugins) != kNoErr && host::PluginList().empty()) {
    for (const auto& fault : host::Faults()) std::fprintf(stderr, "folix-host: %s\n", fault.c_str());
    std::fprintf(stderr, "folix-host: no plug-in could be loaded from %s\n", o.plugins.c_str());
    return 1;
  }
#ifdef FOLIX_STANDIN_PLUGIN_DIR
  // Absent where the runner was installed without them; one that cannot be looked at is told.
  std::string why;
  // A directory is loaded; a kind that cannot be found is told; any other existing kind is passed
  // over without a word. What this load returns is not looked at.
  if (const auto kind = win::KindAt(FOLIX_STANDIN_PLUGIN_DIR, &why); kind == std::filesystem::file_type::directory)
    host::LoadPluginFolder(FOLIX_STANDIN_PLUGIN_DIR);
  else if (!kind)
    std::fprintf(stderr, "folix-host: %s: %s: the stand-ins for outside plug-ins are not loaded\n",
                 FOLIX_STANDIN_PLUGIN_DIR, why.c_str());
#endif
  // Gathers the alerts, warnings and failures of the whole run and decides the exit code at the
  // end.
  folixhost::RunReport report;
  // start always returns "", so a plug-in that fails to start is printed but does not stop the run
  // by itself. Its alerts are printed under "start-up". Compose calls it at once, while a scenario
  // calls it through RunScenarioFile, at its start command or before its first line.
  auto start = [&report] {
    if (HostErr err = host::StartPlugins(); err != kNoErr)
      std::fprintf(stderr, "folix-host: a plug-in failed to start (code %d)\n", static_cast<int>(err));
    report.PrintAlerts("start-up");
    return std::string();
  };
  if (o.compose) {
    start();
    error = folixhost::RunCompose(o.job, o.out, report);
    report.Finish("compose");
  } else {
    // The watch lives only while the scenario plays, and its destructor removes the host's
    // observers before the plug-ins shut down; compose runs without it here.
    folixhost::Folix2Watch watch([&report](const std::string& warning) { report.Warn(warning); });
    auto afterLine = [&report, &watch](const std::string& where, const std::string& command) {
      // The watch goes first, so the warnings it tells for a line's files reach the report before
      // the report's AfterLine for the same line.
      watch.AfterLine();
      report.AfterLine(where, command);
    };
    error = host::RunScenarioFile(o.scenario, o.out, afterLine, start);
    report.Finish(o.scenario + ": end");
  }
  // Shutdown follows either mode, and the alerts it raises are printed under "shut-down".
  host::ShutdownPlugins();
  report.PrintAlerts("shut-down");
  // These lines are informative only and leave the exit code alone.
  for (const auto& fault : host::Faults()) std::fprintf(stderr, "folix-host: %s\n", fault.c_str());
  for (const auto& live : host::LiveAcquisitions()) std::fprintf(stderr, "folix-host: still acquired: %s\n", live.c_str());
  // A compose or scenario error gives 1, and so does a failure the report recorded; otherwise the
  // exit code is 0.
  if (!error.empty()) {
    std::fprintf(stderr, "folix-host: %s\n", error.c_str());
    return 1;
  }
  return report.Failed() ? 1 : 0;
}
