#pragma once
// The host's open and save dialogs, answered from a queue that tests and the runner fill.
// A dialog with no answer waiting ends as cancelled (and is recorded so).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// A path (UTF-8, a Windows path as the plug-ins see it), or nullopt for Cancel.
void AnswerFileDialog(std::optional<std::string> path);
std::size_t PendingFileDialogAnswers();

struct FileDialogRecord {
  bool save = false;
  std::string title;        // UTF-8
  std::vector<std::pair<std::string, std::string>> filters;  // (description, pattern), UTF-8
  std::string defaultName;  // UTF-8
  std::optional<std::string> answer;  // nullopt: cancelled
  bool unanswered = false;  // no answer was waiting
  std::string plugin;       // the plug-in whose message asked; "" outside any message
};

// Takes the next answer for a dialog described by record (whose answer and plug-in it fills).
std::optional<std::string> RunFileDialog(FileDialogRecord record);
const std::vector<FileDialogRecord>& FileDialogLog();

// The pairs of a filter list in platform form (texts ended by NUL, a NUL after the last pair).
std::vector<std::pair<std::string, std::string>> SplitFilterList(const char* filter);

}  // namespace host
