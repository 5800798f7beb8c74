// The runner's scenario lines: word splitting and the argument readers of commands that only
// record answers (nothing is opened or written).
// Checked: the words of a line, written again with quotes where a word needs them, split into
// the same words; an error names the line it comes from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/Reset.h"
#include "host/core/Scenario.h"
#include "win/testing/WindowScript.h"

namespace {

// The words as one line that splits into them again.
std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool quoted = w.empty() || w.find_first_of(" \t\r") != std::string::npos || w[0] == '"' ||
                        (i == 0 && w[0] == '#');
    // A word read in quotes holds no quote; one read without needs none.
    if (quoted && w.find('"') != std::string::npos) std::abort();
    if (i > 0) line += ' ';
    line += quoted ? '"' + w + '"' : w;
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string line, script;
  std::vector<std::string> words;
  static const char* const kSafe[] = {"dialog ", "message-box ", "file-dialog ", "file-name ", "flyout ",
                                      "menu ", "view ", "resize-panel ", "select-row "};
  std::size_t n = 0;
  while (std::getline(in, line)) {
    if (host::SplitScenarioLine(line, &words)) {
      std::vector<std::string> again;
      if (!host::SplitScenarioLine(Joined(words), &again) || again != words) std::abort();
    }
    script += kSafe[n++ % (sizeof kSafe / sizeof kSafe[0])] + line.substr(0, 200) + "\n";
  }
  host::ScenarioContext context{"/nonexistent", "/nonexistent", {}};
  for (std::istringstream lines(script); std::getline(lines, line);) {
    const std::string error = host::RunScenario(line, context, "fuzz");
    if (!error.empty() && error.rfind("fuzz:1: ", 0) != 0) std::abort();
  }
  host::Reset();
  win::WindowScript::Reset();
  return 0;
}
