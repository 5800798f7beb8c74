#pragma once
// Scenarios of the runner: a small text file of commands, one a line.
//
//   # comment
//   open document.json        relative paths resolve against the scenario's folder
//   notify "AI Some Notifier"
//   tick 60
//   save demo                 <out>/demo.json and <out>/demo.svg
//
// The runner's --help lists every command.
// Arguments are separated by blanks; double quotes keep blanks inside one argument.
// Commands are registered by name, so that later parts of the host add their own.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct ScenarioContext {
  std::filesystem::path baseDir;  // the scenario's folder
  std::filesystem::path outDir;   // --out
  // Called after each command that ran without error, with "<file>:<line>" and its name.
  std::function<void(const std::string& where, const std::string& command)> afterLine;
  // Starts the plug-ins, "" or the error; null when they started before the scenario. Called at
  // the scenario's "start" line, else before its first command.
  std::function<std::string()> start = nullptr;
  std::filesystem::path Resolve(const std::string& path) const;
};

// What the commands that look (print-list, ...) write: one line at a time, to standard output
// unless a test takes it.
void ScenarioPrint(const std::string& line);
void SetScenarioOutput(std::function<void(const std::string& line)> output);

// Ticks pass one by one; an hour of host time is more than any scenario needs, of a tick line
// or of a dialog's ticks step.
inline constexpr int kMaxScenarioTicks = 60 * 60 * 60;

// Returns "" on success, else the error text.
using ScenarioCommand =
    std::function<std::string(const ScenarioContext& context, const std::vector<std::string>& args)>;

// Replaces an earlier command of the same name.
bool RegisterScenarioCommand(const std::string& name, ScenarioCommand command);

// Splits one line into words; "" for a blank or comment line. False on an unclosed quote.
bool SplitScenarioLine(const std::string& line, std::vector<std::string>* words);

// Runs every line; stops at the first error, which it returns as "<file>:<line>: <text>".
std::string RunScenario(const std::string& text, const ScenarioContext& context, const std::string& name);
std::string RunScenarioFile(const std::filesystem::path& file, const std::filesystem::path& outDir,
                            std::function<void(const std::string&, const std::string&)> afterLine = nullptr,
                            std::function<std::string()> start = nullptr);

}  // namespace host
