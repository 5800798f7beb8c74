/*
 * Answers the host's file dialogs from a first-in, first-out queue filled ahead of time. Each
 * dialog is logged with the plug-in whose message asked for it. An empty queue means Cancel, and a
 * reset clears both the queue and the log.
 */
#include "host/core/FileDialogs.h"

#include <cstring>
#include <deque>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "host/core/Text.h"

namespace host {
namespace {

struct State {
  std::deque<std::optional<std::string>> answers;
  std::vector<FileDialogRecord> log;
};

State& S() {
  static State s;
  return s;
}

const bool registered = OnReset([] { S() = State{}; });

// Filter lists come from plug-ins; a list that never ends is cut at this size.
constexpr std::size_t kMaxFilterBytes = 64 * 1024;

}  // namespace

void AnswerFileDialog(std::optional<std::string> path) { S().answers.push_back(std::move(path)); }

std::size_t PendingFileDialogAnswers() { return S().answers.size(); }

std::optional<std::string> RunFileDialog(FileDialogRecord record) {
  const PluginInfo* asking = CurrentPlugin();
  record.plugin = asking != nullptr ? asking->name : "";
  // With no answer waiting, the dialog counts as cancelled. It is flagged unanswered so a test can
  // tell it from a queued Cancel.
  if (S().answers.empty()) {
    record.unanswered = true;
    record.answer.reset();
  } else {
    record.answer = S().answers.front();
    S().answers.pop_front();
  }
  S().log.push_back(record);
  return record.answer;
}

const std::vector<FileDialogRecord>& FileDialogLog() { return S().log; }

std::vector<std::pair<std::string, std::string>> SplitFilterList(const char* filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (filter == nullptr) return pairs;
  std::size_t at = 0;
  // Each pair is two NUL-ended texts, and the list ends at an empty description or at
  // kMaxFilterBytes. For example, "Text\0*.txt\0\0" gives one pair and then stops on the NUL at
  // offset 11. The cap is checked only at the start of each pair.
  while (at < kMaxFilterBytes && filter[at] != '\0') {
    std::string description = filter + at;
    at += description.size() + 1;
    std::string pattern = filter + at;
    at += pattern.size() + 1;
    pairs.emplace_back(PlatformToUtf8(description), PlatformToUtf8(pattern));
    // The pair with the empty pattern is still added before the loop stops.
    if (pattern.empty()) break;  // a description without pattern ends the list
  }
  return pairs;
}

}  // namespace host
