// cairnset given what it cannot use: a machine folder that cannot be made, a folder as its
// scenario, scenario lines whose places the stand-in cannot hold or whose sources cannot be
// looked at, an action aimed at the wrong kind of control, a working folder that has been
// removed. Each is told with its name (a scenario line with its number) and exit status 2;
// none ends the runner by a signal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "HostFile.h"
#include "UnusableFolders.h"

namespace {

namespace fs = std::filesystem;

class CairnsetBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cairnset-bad-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : {"CAIRNSET.INI", "CONFIRM.TXT"})
      fs::copy_file(FOLIX_SOURCE_DIR "/examples/installer/" + std::string(name), dir_ / name);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The runner's exit status (-1 when a signal ended it), its output and errors in out_. The
  // shell first does what `before` says (in the test's folder).
  int Run(const std::string& arguments, const std::string& before = "") {
    const std::string command = "cd '" + dir_.string() + "' && " + before + "timeout 60 " CAIRNSET_RUNNER " " +
                                arguments + " > '" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    out_ = ReadHostFile(dir_ / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs the scenario text on a machine of its own.
  int RunScenario(const std::string& text) {
    std::ofstream(dir_ / "s.scenario", std::ios::binary) << text;
    return Run("--root '" + (dir_ / "machine").string() + "' --scenario '" + (dir_ / "s.scenario").string() +
               "' --plugins '" FOLIX_PLUGIN_DIR "'");
  }

  fs::path dir_;
  std::string out_;
};

TEST_F(CairnsetBadInputTest, AMachineFolderThatCannotBeMadeIsToldAndNothingRuns) {
  const std::string scenario = FOLIX_SOURCE_DIR "/examples/installer/install.scenario";
  for (const UnusableFolder& root : UnusableFolders(dir_)) {
    SCOPED_TRACE(root.name);
    EXPECT_EQ(Run("--root '" + root.path.string() + "' --scenario '" + scenario + "'"), 2);
    EXPECT_EQ(out_, "cairnset: " + root.path.string() + ": " + root.why + "\n");
  }
}

// A FIFO in the registry file's place is refused as a damaged registry, not waited on.
TEST_F(CairnsetBadInputTest, AMachineWhoseRegistryFileIsAFifoIsRefused) {
  fs::create_directories(dir_ / "machine");
  ASSERT_EQ(::mkfifo((dir_ / "machine" / "registry.json").c_str(), 0600), 0);
  EXPECT_EQ(Run("--root machine --scenario '" FOLIX_SOURCE_DIR "/examples/installer/install.scenario'"), 1);
  EXPECT_EQ(out_, "cairnset: the machine's registry is damaged; nothing was run: machine/registry.json: cannot be "
                  "read as the registry's file\n");
}

TEST_F(CairnsetBadInputTest, AFolderGivenAsTheScenarioIsRefusedAsAFileThatCannotBeRead) {
  fs::create_directories(dir_ / "scenarios");
  EXPECT_EQ(Run("--root machine --scenario scenarios"), 2);
  EXPECT_EQ(out_, "cairnset: cannot read \"scenarios\": it is a folder\n");
  EXPECT_FALSE(fs::exists(dir_ / "machine")) << "nothing ran";
}

// A place the stand-in cannot hold (a character no name may hold, more than 259 characters), a
// file standing at or above it, a source that cannot be looked at: each line is told with its
// number, as a line that cannot be read is, and nothing after it runs.
TEST_F(CairnsetBadInputTest, ScenarioLinesWhosePlacesOrSourcesCannotBeUsedAreNamed) {
  const std::string longName = "C:\\" + std::string(270, 'x');
  std::string deep;
  while (deep.size() <= 4096) deep += std::string(200, 'd') + "/";
  fs::create_symlink("self", dir_ / "self");
  const std::string invalid = "is no path of the sandbox: a name holds one of < > : \" | ? *, a control character or "
                              "a byte of no character, or it is a network path";
  const std::string tooLong = "is no path of the sandbox: it is longer than 259 characters";
  const struct {
    std::string line, error;
  } cases[] = {
      {"copy-plugins D:\\a<b", "copy-plugins: 'D:\\a<b' " + invalid},
      {"copy-plugins " + longName, "copy-plugins: '" + longName + "' " + tooLong},
      {"copy-plugins D:\\SETUP\\CONFIRM.TXT", "copy-plugins: Not a directory"},
      {"copy-plugins D:\\SETUP\\CONFIRM.TXT\\PLUG", "copy-plugins: Not a directory"},
      {"host-program \"D:\\a<b.exe\" 17.0 64", "host-program: 'D:\\a<b.exe' " + invalid},
      {"host-program \"" + longName + "\" 17.0 64", "host-program: '" + longName + "' " + tooLong},
      {"host-program \"D:\\SETUP\\CONFIRM.TXT\\X.EXE\" 17.0 64",
       "host-program: 'D:\\SETUP\\CONFIRM.TXT\\X.EXE': Not a directory"},
      {"host-program D:\\SETUP 17.0 64", "host-program: 'D:\\SETUP' cannot be written: Is a directory"},
      {"copy-in CONFIRM.TXT D:\\a<b", "copy-in: 'D:\\a<b' " + invalid},
      {"copy-in self D:\\X.TXT", "copy-in: Too many levels of symbolic links"},
      {"copy-in " + std::string(300, 'a') + " D:\\X.TXT", "copy-in: File name too long"},
      {"copy-in " + deep + "x D:\\X.TXT", "copy-in: File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove_all(dir_ / "machine");
    EXPECT_EQ(RunScenario("copy-in CONFIRM.TXT D:\\SETUP\\CONFIRM.TXT\n" + c.line + "\nkey enter\n"), 2);
    EXPECT_EQ(out_, (dir_ / "s.scenario").string() + ":2: " + c.error + ": " + c.line + "\n");
  }
}

// The machine is Japanese (932) or Korean (949), and its code page comes before everything it
// holds: a line naming another, or standing after another line, is refused with its number.
TEST_F(CairnsetBadInputTest, ACodePageLineOtherThan932Or949OrAfterAnotherLineIsRefused) {
  const struct {
    std::string scenario;
    int line;
    std::string text, error;  // of the line refused
  } cases[] = {
      {"code-page 950\n", 1, "code-page 950", "code-page: 932 (Japanese) or 949 (Korean), not '950'"},
      {"# a Korean machine\n\ncode-page utf-8\n", 3, "code-page utf-8",
       "code-page: 932 (Japanese) or 949 (Korean), not 'utf-8'"},
      {"code-page\n", 1, "code-page", "cannot read the line"},
      {"drive C fixed 102400\ncode-page 949\n", 2, "code-page 949", "code-page: it comes before every other line"},
      {"code-page 949\ncode-page 949\n", 2, "code-page 949", "code-page: it comes before every other line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    fs::remove_all(dir_ / "machine");
    EXPECT_EQ(RunScenario(c.scenario + "key enter\n"), 2);
    EXPECT_EQ(out_, (dir_ / "s.scenario").string() + ":" + std::to_string(c.line) + ": " + c.error + ": " + c.text + "\n");
  }
}

// A person cannot pick an entry of a button: the run stops at that line, which the log's end
// and the error name; the scenario's later actions are left.
TEST_F(CairnsetBadInputTest, ASelectionAimedAtAControlThatIsNoDropDownListEndsTheRunThere) {
  EXPECT_EQ(RunScenario("drive C fixed 102400\ndrive D cdrom\ncopy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\n"
                        "copy-in CONFIRM.TXT D:\\SETUP\\CONFIRM.TXT\nselect-item 1 2\nkey enter\n"),
            2);
  const std::string log = ReadHostFile(dir_ / "machine" / "cairnset.log");
  const std::string why = "select-item: control 1 is no drop-down list: its class is BUTTON, not COMBOBOX";
  EXPECT_NE(log.find("> select-item 1 2\nend: stopped at scenario line 5, which cannot be played there: " + why +
                     "; 1 action unused\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(out_, log + (dir_ / "s.scenario").string() + ":5: " + why + ": select-item 1 2\n");
}

// Started in a folder that has since been removed: absolute paths lead where they did, a
// relative one is told.
TEST_F(CairnsetBadInputTest, AWorkingFolderRemovedServesAbsolutePathsAndRefusesRelativeOnes) {
  const std::string removed = "mkdir gone && cd gone && rmdir ../gone && ";
  const std::string scenario = " --scenario '" FOLIX_SOURCE_DIR "/examples/installer/install.scenario'";
  const std::string plugins = " --plugins '" FOLIX_PLUGIN_DIR "'";
  EXPECT_EQ(Run("--root '" + (dir_ / "machine").string() + "'" + scenario + plugins, removed), 0) << out_;
  EXPECT_NE(out_.find("\nend: WinMain returned 0\n"), std::string::npos) << out_;
  EXPECT_EQ(Run("--root machine" + scenario + plugins, removed), 2);
  EXPECT_EQ(out_, "cairnset: machine: a relative path, but the working folder cannot be found: No such file or "
                  "directory\n");
}

}  // namespace
