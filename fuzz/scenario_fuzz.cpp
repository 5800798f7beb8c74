// The runner's scenario lines: word splitting and the argument readers of commands that only
// record answers (nothing is opened or written).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/Reset.h"
#include "host/core/Scenario.h"
#include "win/testing/WindowScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string line, script;
  std::vector<std::string> words;
  static const char* const kSafe[] = {"dialog ", "message-box ", "file-dialog ", "file-name ", "flyout ",
                                      "menu ", "view ", "resize-panel ", "select-row "};
  std::size_t n = 0;
  while (std::getline(in, line)) {
    host::SplitScenarioLine(line, &words);
    script += kSafe[n++ % (sizeof kSafe / sizeof kSafe[0])] + line.substr(0, 200) + "\n";
  }
  host::ScenarioContext context{"/nonexistent", "/nonexistent"};
  for (std::istringstream lines(script); std::getline(lines, line);) host::RunScenario(line, context, "fuzz");
  host::Reset();
  win::WindowScript::Reset();
  return 0;
}
