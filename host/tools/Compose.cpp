#include "host/tools/Compose.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/core/Scenario.h"
#include "host/tools/FileChecks.h"
#include "host/tools/Folix2Watch.h"
#include "host/tools/Targets.h"
#include "win/testing/RunnerFiles.h"

namespace folixhost {
namespace {

namespace fs = std::filesystem;

// A field reference of a target's script and the frame that holds it.
struct FieldReference {
  std::string name, frame;
};

std::string Quoted(const std::string& word) { return "\"" + word + "\""; }

// The reasons of FOLIX2's CSV alerts, in English beside the alert's own words.
std::string CsvReason(const std::string& alert) {
  static const std::pair<const char*, const char*> kReasons[] = {
      {"CSVファイルを開けません。", "the file cannot be opened"},
      {"CSVファイルの文字コードを判別できません。",
       "it is not text in Shift-JIS, JIS, EUC-JP or UTF-8 (or it holds NUL bytes or UTF-16)"},
      {"が長すぎます", "a record is too long"},
      {"メモリが足りません。", "there is not enough memory"},
  };
  for (const auto& [words, reason] : kReasons)
    if (alert.find(words) != std::string::npos) return reason;
  return "FOLIX2 refused it";
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Why the path names no file to compose from, or "".
std::string NoFile(const std::string& path) {
  std::string why;
  const std::optional<fs::file_type> kind = win::KindAt(path, &why);
  if (!kind) return why;
  switch (*kind) {
    case fs::file_type::regular:
      return "";
    case fs::file_type::not_found:
      return "no such file";
    case fs::file_type::directory:
      return "it is a folder";
    default:
      return "it is no file";
  }
}

void Warn(const std::string& text) { std::fprintf(stderr, "folix-host: warning: %s\n", text.c_str()); }

class Run {
 public:
  Run(const fs::path& working, const fs::path& out, RunReport& report) : report_(report) {
    context_ = {working, out,
                [this](const std::string&, const std::string& command) { report_.AfterLine(stage_, command); }};
  }

  // Plays the commands of one stage; "" or what went wrong, without the scenario's line.
  std::string Play(const std::string& stage, const std::string& text) {
    stage_ = stage;
    std::string error = host::RunScenario(text, context_, stage);
    // "<stage>:<line>: <text>": the line is one of ours, not the user's.
    if (error.rfind(stage + ":", 0) == 0) {
      const std::size_t colon = error.find(": ", stage.size());
      if (colon != std::string::npos) error = error.substr(colon + 2);
    }
    return error;
  }

  // The rows and column titles of FOLIX2's record list.
  void RecordList(int& rows, std::vector<std::string>& columns) {
    rows = 0;
    host::SetScenarioOutput([&](const std::string& line) {
      if (line.rfind("row ", 0) == 0) ++rows;
      if (line.rfind("columns: ", 0) != 0) return;
      // The first column is the record number.
      std::size_t start = line.find('\t');
      while (start != std::string::npos) {
        const std::size_t next = line.find('\t', start + 1);
        columns.push_back(line.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
        start = next;
      }
    });
    Play("import", "print-list FOLIX2\n");
    host::SetScenarioOutput(nullptr);
  }

 private:
  RunReport& report_;
  host::ScenarioContext context_;
  std::string stage_;
};

}  // namespace

std::string RunCompose(const ComposeJob& job, const fs::path& out, RunReport& report) {
  for (const std::string* path : {&job.document, &job.csv}) {
    if (const std::string why = NoFile(*path); !why.empty()) return *path + ": " + why;
    if (path->find('"') != std::string::npos) return *path + ": a path with a double quote cannot be given";
  }
  std::error_code ec;
  const fs::path working = fs::current_path(ec);
  if (ec) return "the working folder cannot be found: " + ec.message();
  const fs::path document = working / job.document, csv = working / job.csv;
  const std::string windowsCsv = "C:\\Users\\standin\\Documents\\" + fs::path(job.csv).filename().string();
  Run run(working, out, report);
  if (std::string error = run.Play("open", "open " + Quoted(document.string()) + "\n"); !error.empty()) {
    // The document is told by the user's name for it, as the other files are.
    if (const std::size_t at = error.find(document.string()); at != std::string::npos)
      error.replace(at, document.string().size(), job.document);
    return error;
  }
  const std::vector<Target> targets = Targets();
  std::vector<FieldReference> fields;
  for (const Target& target : targets)
    for (const ScriptedFrame& frame : target.frames)
      for (std::size_t open = frame.script.find('['); open != std::string::npos; open = frame.script.find('[', open + 1)) {
        const std::size_t close = frame.script.find(']', open + 1);
        if (close == std::string::npos) break;
        fields.push_back({frame.script.substr(open + 1, close - open - 1), frame.place});
      }

  // A refused file is told by the user's name for it, once: nothing is composed after it.
  report.HoldAlerts(true);
  std::string error = run.Play("import", "copy-in " + Quoted(csv.string()) + " " + Quoted(windowsCsv) + "\n" +
                                             "show-panel FOLIX2\n"
                                             "flyout FOLIX2 1\n" +
                                             "file-dialog " + Quoted(windowsCsv) + "\n" +
                                             "tick 12\n");
  report.HoldAlerts(false);
  const std::vector<std::string> refusals = report.TakeErrorAlerts();
  if (!refusals.empty()) {
    return job.csv + ": refused: " + CsvReason(refusals.front()) + " (FOLIX2: " + FirstLine(refusals.front()) + ")";
  }
  if (!error.empty()) return error;

  // Warnings leave the exit status alone: the document is composed as asked.
  if (const std::string quote = CheckCsvQuotes(windowsCsv, job.csv); !quote.empty()) Warn(quote);
  int records = 0;
  std::vector<std::string> columns;
  run.RecordList(records, columns);
  if (job.from > records) {
    return "--from " + std::to_string(job.from) + ": " + job.csv + " has " + std::to_string(records) +
           (records == 1 ? " record" : " records");
  }
  // What the compose loses is told after what the runner finds itself.
  std::vector<std::string> lost;
  Folix2Watch watch([&lost](const std::string& warning) { lost.push_back(warning); });
  error = run.Play("compose", "select-row FOLIX2 " + std::to_string(job.from - 1) + "\n" +
                                  "flyout FOLIX2 4\n"
                                  "tick 12\n");
  if (error.empty()) error = run.Play("save", "save " + Quoted(document.stem().string()) + "\n");
  if (!error.empty()) return error;

  // Each name that no column has, with the frames that refer to it.
  std::vector<std::pair<std::string, std::vector<std::string>>> unknown;
  for (const FieldReference& field : fields) {
    bool known = false;
    // A column without a title answers to @ and its number from 0.
    for (std::size_t c = 0; c < columns.size(); ++c)
      known = known || columns[c] == field.name || (columns[c].empty() && field.name == "@" + std::to_string(c));
    if (known) continue;
    auto seen = std::find_if(unknown.begin(), unknown.end(), [&](const auto& u) { return u.first == field.name; });
    if (seen == unknown.end()) seen = unknown.insert(unknown.end(), {field.name, {}});
    if (std::find(seen->second.begin(), seen->second.end(), field.frame) == seen->second.end())
      seen->second.push_back(field.frame);
  }
  if (!unknown.empty()) {
    std::vector<std::string> named;
    for (const auto& [name, frames] : unknown) named.push_back(name + " (in " + Joined(frames) + ")");
    // Quoted, so that a blank at the end of a title shows.
    std::vector<std::string> titles;
    for (const std::string& column : columns) titles.push_back(Quoted(column));
    Warn("no column of " + job.csv + " is named: " + Joined(named) + "; its column titles are " + Joined(titles));
  }
  const std::size_t left = records - job.from + 1;
  if (targets.size() > left) {
    // The targets listed first are filled last.
    std::vector<std::string> unfilled;
    for (std::size_t t = 0; t < targets.size() - left; ++t) unfilled.push_back(targets[t].place);
    Warn(std::to_string(unfilled.size()) + " of " + std::to_string(targets.size()) +
         " targets left unfilled, the records ran out: " + Joined(unfilled));
  }
  for (const std::string& line : lost) Warn(line);
  return "";
}

}  // namespace folixhost
