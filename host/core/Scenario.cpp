/*
 * Runs scenario text one line at a time. Each line is split into words, and the first word names a
 * command in a by-name registry. The built-ins are tick and notify, plus open and save, which only
 * report that document support is missing; other files add or replace commands through
 * RegisterScenarioCommand. RunScenario first scans the text for a "start" line. It then runs every
 * line, calling context.start once, either at that line or just before the first command. Commands
 * that print go through ScenarioPrint, to a sink a test installs or else to standard output.
 */
#include "host/core/Scenario.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "host/core/Clock.h"
#include "host/core/Notifiers.h"
#include "host/core/Plugins.h"

namespace host {
namespace {

std::map<std::string, ScenarioCommand>& Commands();

// Accepts only a whole string of decimal digits: "60" parses, while "60s", "-1" and "" fail,
// because from_chars must succeed and also consume every character.
bool ParseCount(const std::string& s, uint64_t* value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string Tick(const ScenarioContext&, const std::vector<std::string>& args) {
  uint64_t n = 0;
  if (args.size() != 1 || !ParseCount(args[0], &n)) return "tick wants one tick count";
  // An over-large count is refused before any tick passes, so a bad line leaves the clock
  // untouched.
  if (n > kMaxScenarioTicks) return "tick wants at most " + std::to_string(kMaxScenarioTicks) + " ticks (an hour)";
  host::Tick(n);
  return "";
}

std::string NotifyCommand(const ScenarioContext&, const std::vector<std::string>& args) {
  if (args.size() != 1) return "notify wants one notifier type";
  // The notification is sent with no data; any code other than kNoErr becomes the line's error.
  HostErr err = Notify(args[0].c_str(), nullptr);
  return err == kNoErr ? "" : "notify " + args[0] + " failed with code " + std::to_string(err);
}

std::string NotBuilt(const ScenarioContext&, const std::vector<std::string>&) {
  return "documents cannot be opened or saved: the host was built without its document support";
}

// Commands are registered from other files during static initialisation, so the map is a
// function-local static, built on its first use whichever file asks first.
std::map<std::string, ScenarioCommand>& Commands() {
  static std::map<std::string, ScenarioCommand> commands = {
      {"tick", Tick},
      {"notify", NotifyCommand},
      // The document side of the host registers the real ones.
      {"open", NotBuilt},
      {"save", NotBuilt},
  };
  return commands;
}

std::function<void(const std::string&)>& Output() {
  static std::function<void(const std::string&)> output;
  return output;
}

}  // namespace

void ScenarioPrint(const std::string& line) {
  // An empty sink means no test has taken the output, so lines go to standard output.
  if (Output()) {
    Output()(line);
  } else {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
}

void SetScenarioOutput(std::function<void(const std::string& line)> output) { Output() = std::move(output); }

std::filesystem::path ScenarioContext::Resolve(const std::string& path) const {
  std::filesystem::path p(path);
  // Absolute paths are kept; a relative one is joined to the scenario's folder, so with baseDir
  // "/s", "doc.json" becomes "/s/doc.json".
  return p.is_absolute() ? p : baseDir / p;
}

bool RegisterScenarioCommand(const std::string& name, ScenarioCommand command) {
  Commands()[name] = std::move(command);
  return true;
}

bool SplitScenarioLine(const std::string& line, std::vector<std::string>* words) {
  words->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // '#' starts a comment only in first-word position; later on the line it is read as an
    // ordinary word or part of one.
    if (c == '#' && words->empty()) break;
    std::string word;
    // Quoted text is taken verbatim up to the next quote, blanks included and without escapes; ""
    // gives an empty word. A quote in the middle of a word stays as a literal character.
    if (c == '"') {
      std::size_t close = line.find('"', i + 1);
      // With no closing quote the whole line is rejected rather than read up to its end.
      if (close == std::string::npos) return false;
      word = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
    }
    words->push_back(std::move(word));
  }
  return true;
}

std::string RunScenario(const std::string& text, const ScenarioContext& context, const std::string& name) {
  // A "start" line holds the plug-ins back until it: the files copied in before it are there when
  // they start, as a user's settings are before the host starts.
  bool startLine = false;
  {
    std::istringstream scan(text);
    std::string line;
    std::vector<std::string> words;
    // The pre-scan stops at the first line whose first word is "start". A line with an unclosed
    // quote never counts as one.
    while (!startLine && std::getline(scan, line))
      startLine = SplitScenarioLine(line, &words) && !words.empty() && words[0] == "start";
  }
  // A null start means the plug-ins were already running, so no line waits for them.
  bool started = !context.start;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string where = name + ":" + std::to_string(number) + ": ";
    std::vector<std::string> words;
    if (!SplitScenarioLine(line, &words)) return where + "unclosed quote";
    if (words.empty()) continue;
    const bool isStart = words[0] == "start";
    if (isStart && words.size() != 1) return where + "start wants nothing after it";
    // This catches a second start line, and also a start line when the context gave no start
    // function.
    if (isStart && started) return where + "start comes once, before the plug-ins have started";
    // While a start line is still ahead, only copy-in may run, so files are in place before the
    // plug-ins start.
    if (!started && startLine && !isStart && words[0] != "copy-in")
      return where + words[0] + " before start: only copy-in comes before the plug-ins start";
    // Plug-ins start at the start line itself or, if the scenario has none, just before its first
    // command.
    if (!started && (isStart || !startLine)) {
      started = true;
      if (std::string error = context.start(); !error.empty()) return where + error;
    }
    if (isStart) {
      // The start line is reported to afterLine like a command, though it goes through no command
      // lookup.
      if (context.afterLine) context.afterLine(name + ":" + std::to_string(number), words[0]);
      continue;
    }
    auto it = Commands().find(words[0]);
    if (it == Commands().end()) return where + "unknown command '" + words[0] + "'";
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (std::string error = it->second(context, args); !error.empty()) return where + error;
    if (context.afterLine) context.afterLine(name + ":" + std::to_string(number), words[0]);
  }
  // If no command ever ran (only blanks and comments), the plug-ins are still started here, and
  // any error comes back without a file and line prefix.
  if (!started) return context.start();
  return "";
}

std::string RunScenarioFile(const std::filesystem::path& file, const std::filesystem::path& outDir,
                            std::function<void(const std::string&, const std::string&)> afterLine,
                            std::function<std::string()> start) {
  // Binary mode keeps the bytes as written; a '\r' left by Windows line ends is skipped by the
  // splitter as a blank.
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  std::stringstream text;
  text << in.rdbuf();
  ScenarioContext context{file.parent_path(), outDir, std::move(afterLine), std::move(start)};
  return RunScenario(text.str(), context, file.string());
}

}  // namespace host
