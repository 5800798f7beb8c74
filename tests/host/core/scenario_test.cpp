// The runner's scenario language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/Clock.h"
#include "host/core/Scenario.h"
#include "host/testing/HostFixture.h"

namespace host {
namespace {

using ScenarioTest = HostFixture;

// Spaces, tabs and a trailing CR separate words. Quotes group words, and "" gives an empty word. A
// line that starts with # is a comment, while a # inside a word is kept. An unclosed quote makes
// the split fail.
TEST_F(ScenarioTest, LinesSplitIntoWords) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"open document.json", {"open", "document.json"}},
      {"  tick\t12 \r", {"tick", "12"}},
      {"notify \"AI Application Started Notifier\"", {"notify", "AI Application Started Notifier"}},
      {"save \"\"", {"save", ""}},
      {"# a comment", {}},
      {"", {}},
      {"open a#b", {"open", "a#b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    EXPECT_TRUE(SplitScenarioLine(c.line, &words)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  EXPECT_FALSE(SplitScenarioLine("open \"unclosed", &words));
}

TEST_F(ScenarioTest, CommandsRunInOrderWithResolvedPaths) {
  // Static so the capture-free lambda can reach it; the registered command stays registered after
  // the test returns.
  static std::vector<std::string> seen;  // the command outlives the test
  seen.clear();
  RegisterScenarioCommand("probe", [](const ScenarioContext& c, const std::vector<std::string>& args) {
    seen.push_back(c.Resolve(args.at(0)).string() + "@" + std::to_string(Ticks()));
    return std::string();
  });
  ScenarioContext context{"/base", "/out", {}};
  // A relative path resolves against "/base", and an absolute one is kept. Blank and comment lines
  // are skipped, and the tick moves the clock, so the second probe sees 12.
  EXPECT_EQ(RunScenario("probe a.json\ntick 12\n\n# x\nprobe /abs/b.json\n", context, "s.txt"), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"/base/a.json@0", "/abs/b.json@12"}));
}

// Each error reads "file:line: message", with lines counted from 1.
TEST_F(ScenarioTest, ErrorsNameTheLineAndStopTheRun) {
  ScenarioContext context{"/base", "/out", {}};
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"tick 1\nfrobnicate x\ntick 5", "s.txt:2: unknown command 'frobnicate'"},
      {"tick many", "s.txt:1: tick wants one tick count"},
      {"tick -1", "s.txt:1: tick wants one tick count"},
      {"tick 99999999999", "s.txt:1: tick wants at most 216000 ticks (an hour)"},
      {"notify \"open", "s.txt:1: unclosed quote"},
  };
  // Reset restarts the clock between cases. A tick count of at most 1 shows the run stopped at the
  // bad line, as in the first case, where only "tick 1" ran.
  for (const auto& c : cases) {
    host::Reset();
    EXPECT_EQ(RunScenario(c.text, context, "s.txt"), c.error);
    EXPECT_LE(Ticks(), 1u) << "the run went on after the error";
  }
  // A scenario file that cannot be read gives an error text rather than running.
  EXPECT_NE(RunScenarioFile("/no/such/scenario.txt", "/out").find("cannot be read"), std::string::npos);
}

// The plug-ins start before the first command, or at a "start" line when the scenario has one:
// only copy-in comes before it, so that the files that the plug-ins read as they start are there.
TEST_F(ScenarioTest, PlugInsStartAtTheStartLineAfterTheFilesCopiedIn) {
  static std::vector<std::string> seen;
  RegisterScenarioCommand("probe", [](const ScenarioContext&, const std::vector<std::string>& args) {
    seen.push_back(args.at(0));
    return std::string();
  });
  // A file of this process's own: other runs share the temporary folder.
  const std::filesystem::path file =
      std::filesystem::path(testing::TempDir()) / ("start-settings-" + std::to_string(::getpid()) + ".ini");
  // A small settings file for the copy-in lines below to copy.
  std::ofstream(file) << "[CONFIG]\n";
  const std::string settings = "C:\\Users\\standin\\Documents\\settings.ini";
  // copy-in places the file at the Windows-style path. The start callback then checks whether it
  // is there, through HostPath.
  const std::string copyIn = "copy-in " + file.string() + " " + settings + "\n";
  struct Case {
    std::string text;
    std::string error;
    std::vector<std::string> seen;
  } cases[] = {
      {"probe a\nprobe b", "", {"start", "a", "b"}},
      {"", "", {"start"}},
      {"# settings first\n" + copyIn + "start\nprobe a", "", {"start with the settings", "a"}},
      {copyIn + "probe a\nstart", "s.txt:2: probe before start: only copy-in comes before the plug-ins start", {}},
      {"start\nprobe a\nstart", "s.txt:3: start comes once, before the plug-ins have started", {"start", "a"}},
      {"start now", "s.txt:1: start wants nothing after it", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from reset host state, with an empty log.
    ResetAll();
    seen.clear();
    ScenarioContext context{"/base", "/out", {}, [&settings] {
                              // Records whether the copied settings file exists at the moment the
                              // plug-ins start.
                              seen.push_back(std::filesystem::exists(win::WinScript::HostPath(settings))
                                                 ? "start with the settings"
                                                 : "start");
                              return std::string();
                            }};
    EXPECT_EQ(RunScenario(c.text, context, "s.txt"), c.error);
    EXPECT_EQ(seen, c.seen);
  }
  // A start that fails stops the run there; without a start to call, the plug-ins have started.
  ScenarioContext failing{"/base", "/out", {}, [] { return std::string("the plug-ins did not start"); }};
  EXPECT_EQ(RunScenario("tick 1\ntick 1", failing, "s.txt"), "s.txt:1: the plug-ins did not start");
  EXPECT_EQ(Ticks(), 0u);
  // With no start callback, the plug-ins count as started, so a start line is refused.
  EXPECT_EQ(RunScenario("start", ScenarioContext{"/base", "/out", {}}, "s.txt"),
            "s.txt:1: start comes once, before the plug-ins have started");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace host
