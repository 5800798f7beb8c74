#include "host/tools/Compose.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "engine/requests/FieldReferences.h"
#include "frame/FrameScript.h"
#include "host/core/Scenario.h"
#include "host/core/Text.h"
#include "host/doc/Document.h"
#include "host/tools/FileChecks.h"
#include "host/tools/ScriptCheck.h"

namespace folixhost {
namespace {

namespace fs = std::filesystem;

struct ScriptedFrame {
  std::string place, script;
};

// A group that the compose fills with one record, and its scripted text frames.
struct Target {
  std::string place;
  std::vector<ScriptedFrame> frames;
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

const host::doc::Tag* FindTag(const host::doc::Art& art, const std::string& name) {
  for (const auto& t : art.tags)
    if (t.name == name && t.type == "string") return &t;
  return nullptr;
}

// A text frame's script as the engine reads it: the tag pieces in order, else the comments of
// its text, else FXTag; "" for none.
std::string FrameScript(const host::doc::Art& frame) {
  if (const host::doc::Tag* first = FindTag(frame, kScriptTag)) {
    std::string script = first->value;
    for (int n = 1; n <= 9; ++n) {
      const host::doc::Tag* piece = FindTag(frame, kScriptTag + ("_" + std::to_string(n)));
      if (piece == nullptr) break;
      script += piece->value;
    }
    return script;
  }
  const std::u16string text = frame.text->thread && frame.text->thread->story ? frame.text->thread->story->text() : u"";
  if (text.find(u"<!--") != std::u16string::npos) return ConvertTagCommentsText(host::Utf16ToUtf8(text));
  if (const host::doc::Tag* old = FindTag(frame, kOldScriptTag)) return ConvertTagCommentsText(old->value);
  return "";
}

bool HasScript(const host::doc::Art& frame) {
  if (FindTag(frame, kScriptTag) || FindTag(frame, kOldScriptTag)) return true;
  return frame.text->thread && frame.text->thread->story &&
         frame.text->thread->story->text().find(u"<!--") != std::u16string::npos;
}

std::string Place(const std::string& parent, std::size_t index) {
  return parent + ".art[" + std::to_string(index) + "]";
}

// What makes a top-level group a target of the compose: an unlocked scripted text frame or an
// earlier composition inside it. Its scripted frames are collected on the way.
bool HoldsTargets(const host::doc::Art& group, const std::string& place, std::vector<ScriptedFrame>& frames) {
  bool found = false;
  for (std::size_t i = 0; i < group.children.size(); ++i) {
    const host::doc::Art* child = group.children[i];
    if (child->locked) continue;
    if (child->type == kGroupArt) {
      const host::doc::Tag* composed = FindTag(*child, "folix2_group");
      found = (composed && !composed->value.empty()) || HoldsTargets(*child, Place(place, i), frames) || found;
    } else if (child->type == kTextFrameArt && HasScript(*child)) {
      found = true;
      frames.push_back({Place(place, i), FrameScript(*child)});
    }
  }
  return found;
}

std::string LayerPlace(std::size_t layer) { return "layers[" + std::to_string(layer) + "]"; }

// The targets of the current document in the order FOLIX2 lists them (it fills them from the
// last listed to the first), named by their place in the document file.
std::vector<Target> Targets() {
  std::vector<Target> targets;
  const host::doc::Document* doc = host::doc::documents().current();
  if (doc == nullptr) return targets;
  for (std::size_t l = 0; l < doc->layers.size(); ++l) {
    const host::doc::Layer& layer = *doc->layers[l];
    if (!layer.visible || !layer.editable || layer.group == nullptr) continue;
    for (std::size_t a = 0; a < layer.group->children.size(); ++a) {
      const host::doc::Art& art = *layer.group->children[a];
      Target target{Place(LayerPlace(l), a), {}};
      if (art.type == kGroupArt && !art.locked && HoldsTargets(art, target.place, target.frames))
        targets.push_back(std::move(target));
    }
  }
  return targets;
}

// The text frames of a group at any depth, with their places.
void TextFrames(const host::doc::Art& group, const std::string& place,
                std::vector<std::pair<std::string, const host::doc::Art*>>& frames) {
  for (std::size_t i = 0; i < group.children.size(); ++i) {
    const host::doc::Art& child = *group.children[i];
    if (child.type == kGroupArt) TextFrames(child, Place(place, i), frames);
    if (child.type == kTextFrameArt) frames.push_back({Place(place, i), &child});
  }
}


std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// Why the current document has no target: its scripted text frames lie outside groups, or are
// locked away, or it has none and its frames hold other tags (a misspelt script tag).
std::string NothingComposed() {
  std::vector<std::string> loose, lockedAway, tags;
  const host::doc::Document* doc = host::doc::documents().current();
  for (std::size_t l = 0; doc != nullptr && l < doc->layers.size(); ++l) {
    if (doc->layers[l]->group == nullptr) continue;
    const host::doc::Art& top = *doc->layers[l]->group;
    std::vector<std::pair<std::string, const host::doc::Art*>> frames;
    TextFrames(top, LayerPlace(l), frames);
    for (const auto& [place, frame] : frames) {
      if (HasScript(*frame)) {
        const bool straight = std::find(top.children.begin(), top.children.end(), frame) != top.children.end();
        (straight ? loose : lockedAway).push_back(place);
      }
      for (const host::doc::Tag& tag : frame->tags)
        if (tag.type == "string" && std::find(tags.begin(), tags.end(), tag.name) == tags.end()) tags.push_back(tag.name);
    }
  }
  if (!loose.empty())
    return "the scripted text frames " + Joined(loose) + " lie straight on their layer: only a frame in a group is composed";
  if (!lockedAway.empty())
    return "the scripted text frames " + Joined(lockedAway) + " are locked, or in a locked group or on a hidden or locked layer";
  return "no text frame holds a script (the tag " + std::string(kScriptTag) + " or " + kOldScriptTag +
         ", or \"<!--\" in its text); the text frames hold " + (tags.empty() ? "no tags" : "the tags " + Joined(tags));
}

// What the scripts of the filled targets lose, read as the engine reads them once FOLIX2 has
// answered their fields from the CSV file: the last `filled` targets get the records from `from` on.
std::vector<std::string> ScriptWarnings(const std::vector<Target>& targets, std::size_t filled, int from,
                                        const std::string& windowsCsv) {
  std::vector<std::string> warnings;
  std::string text;
  datamerge::CsvError error = datamerge::CsvError::kNone;
  datamerge::CsvStore store;
  if (!datamerge::ReadCsvText(host::Utf8ToPlatform(windowsCsv).c_str(), text, error) || !store.Assign(std::move(text)))
    return warnings;
  for (std::size_t n = 0; n < filled && n < targets.size(); ++n) {
    const std::size_t record = static_cast<std::size_t>(from) + n;
    // FOLIX2's answer: the value of the column so titled, empty past the records, none for no such column.
    auto answer = [&store, record](const char* text) -> std::optional<std::string> {
      const std::string name = FieldNameAt(text);
      for (std::size_t c = 0;; ++c) {
        const std::optional<std::string> title = store.ReadCell(0, c);
        if (!title) return std::nullopt;
        if (*title == name) return store.ReadCell(record, c).value_or("");
      }
    };
    for (const ScriptedFrame& frame : targets[targets.size() - 1 - n].frames) {
      for (std::string& line : CheckFrameScript(frame.place, FillFieldReferences(frame.script, answer)))
        if (std::find(warnings.begin(), warnings.end(), line) == warnings.end()) warnings.push_back(std::move(line));
    }
  }
  return warnings;
}

void Warn(const std::string& text) { std::fprintf(stderr, "folix-host: warning: %s\n", text.c_str()); }

class Run {
 public:
  Run(const fs::path& out, RunReport& report) : report_(report) {
    context_ = {fs::current_path(), out,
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
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return *path + ": no such file";
    if (path->find('"') != std::string::npos) return *path + ": a path with a double quote cannot be given";
  }
  const fs::path document = fs::absolute(job.document);
  const std::string windowsCsv = "C:\\Users\\standin\\Documents\\" + fs::path(job.csv).filename().string();
  Run run(out, report);
  if (std::string error = run.Play("open", "open " + Quoted(document.string()) + "\n"); !error.empty()) return error;
  const std::vector<Target> targets = Targets();
  std::vector<std::string> fields;
  for (const Target& target : targets)
    for (const ScriptedFrame& frame : target.frames)
      for (std::size_t open = frame.script.find('['); open != std::string::npos; open = frame.script.find('[', open + 1)) {
        const std::size_t close = frame.script.find(']', open + 1);
        if (close == std::string::npos) break;
        fields.push_back(frame.script.substr(open + 1, close - open - 1));
      }

  // A refused file is told by the user's name for it, once: nothing is composed after it.
  report.HoldAlerts(true);
  std::string error = run.Play("import", "copy-in " + Quoted(fs::absolute(job.csv).string()) + " " +
                                             Quoted(windowsCsv) + "\n" +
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
  error = run.Play("compose", "select-row FOLIX2 " + std::to_string(job.from - 1) + "\n" +
                                  "flyout FOLIX2 4\n"
                                  "tick 12\n");
  if (error.empty()) error = run.Play("save", "save " + Quoted(document.stem().string()) + "\n");
  if (!error.empty()) return error;

  std::vector<std::string> unknown;
  for (const std::string& field : fields) {
    bool known = false;
    // A column without a title answers to @ and its number from 0.
    for (std::size_t c = 0; c < columns.size(); ++c)
      known = known || columns[c] == field || (columns[c].empty() && field == "@" + std::to_string(c));
    for (const std::string& seen : unknown) known = known || seen == field;
    if (!known) unknown.push_back(field);
  }
  if (!unknown.empty()) Warn("no column of " + job.csv + " is named: " + Joined(unknown));
  const std::size_t left = records - job.from + 1;
  if (targets.empty()) Warn("nothing was composed: " + NothingComposed());
  if (targets.size() > left) {
    // The targets listed first are filled last.
    std::vector<std::string> unfilled;
    for (std::size_t t = 0; t < targets.size() - left; ++t) unfilled.push_back(targets[t].place);
    Warn(std::to_string(unfilled.size()) + " of " + std::to_string(targets.size()) +
         " targets left unfilled, the records ran out: " + Joined(unfilled));
  }
  for (const std::string& line : ScriptWarnings(targets, left, job.from, windowsCsv)) Warn(line);
  return "";
}

}  // namespace folixhost
