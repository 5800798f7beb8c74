// The command a user runs: the example scenario installs the built plug-ins into the host it
// finds, and the log shows the way through the pages, the boxes and a status per file.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CairnsetCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("cairnset-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  int Run(const std::string& scenario, const std::string& extra = "") {
    // A run that waited for ever would be ended here, and fail.
    std::string command = "timeout 60 " + std::string(CAIRNSET_RUNNER) + " --root '" + root_.string() + "' --scenario '" + scenario +
                          "' " + extra + " > '" + (root_ / "out.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
};

TEST_F(CairnsetCommandTest, ExampleInstallsTheBuiltPlugInsIntoTheFoundHost) {
  std::string scenario = std::string(FOLIX_SOURCE_DIR) + "/examples/installer/install.scenario";
  ASSERT_EQ(Run(scenario, "--plugins '" + std::string(FOLIX_PLUGIN_DIR) + "'"), 0) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  EXPECT_EQ(log, Read(root_ / "out.txt"));
  std::size_t at = 0;
  for (const char* step : {"page 4", "page 1", "page 2", "Install?\" answer ok", "page 3", "Install completed."}) {
    std::size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << " after " << at << " in\n" << log;
    at = found;
  }
  EXPECT_NE(log.find("end: WinMain returned 0\n"), std::string::npos) << log;

  // Attributes and times live in the runner's sandbox state: its log tells them.
  std::vector<fs::path> plugins;
  for (const auto& e : fs::directory_iterator(FOLIX_PLUGIN_DIR))
    if (e.path().extension() == ".aip") plugins.push_back(e.path());
  ASSERT_FALSE(plugins.empty());
  for (const fs::path& p : plugins) {
    std::string name = p.filename().string();
    std::string source = "D:\\SETUP\\PLUG\\" + name, target = "C:\\Apps\\Illustrator 17\\Plug-ins\\" + name;
    EXPECT_EQ(Read(root_ / "C" / "Apps" / "Illustrator 17" / "Plug-ins" / name), Read(p)) << name;
    std::string copied = "change copy " + source + " -> " + target + "\n  attributes 0x80, written ";
    std::size_t at = log.find(copied);
    ASSERT_NE(at, std::string::npos) << copied << " in\n" << log;
    EXPECT_EQ(log.substr(log.find('\n', at + copied.size()) - 14, 14), " as its source") << name;
    EXPECT_NE(log.find("status \"'PLUG\\" + name + "' to '" + target + "' copying...\""), std::string::npos) << name;
  }
  std::string registry = Read(root_ / "registry.json");
  EXPECT_NE(registry.find("\"FOLIX2\": {\n        \"@values\": {\n          \"Path\": {\"type\": \"REG_SZ\", "
                          "\"data\": \"C:\\\\Apps\\\\Illustrator 17\"}"),
            std::string::npos)
      << registry;
}

TEST_F(CairnsetCommandTest, PicturesOfEachPageAndBoxLeaveTheLogAsItWas) {
  std::string scenario = std::string(FOLIX_SOURCE_DIR) + "/examples/installer/install.scenario";
  std::string plugins = " --plugins '" + std::string(FOLIX_PLUGIN_DIR) + "'";
  ASSERT_EQ(Run(scenario, plugins), 0) << Read(root_ / "out.txt");
  std::string plain = Read(root_ / "out.txt");
  fs::remove_all(root_);  // the same machine again, as it was before the install
  fs::create_directories(root_);
  fs::path pictures = root_ / "pictures";
  ASSERT_EQ(Run(scenario, plugins + " --pictures '" + pictures.string() + "'"), 0) << Read(root_ / "out.txt");
  EXPECT_EQ(Read(root_ / "out.txt"), plain);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(pictures)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"box-1.svg", "box-2.svg", "page-1-agreement.svg", "page-2-set-up.svg",
                                             "page-3-options.svg", "page-4-progress-start.svg", "page-4-progress.svg"}));
  // What the question box and the set-up page said is drawn in their pictures.
  EXPECT_NE(Read(pictures / "box-1.svg").find(">Install?</text>"), std::string::npos);
  EXPECT_NE(Read(pictures / "page-2-set-up.svg").find(">Data-merge plug-ins</text>"), std::string::npos);
  // The progress page as it first appeared, before its first command, and as it was at the end.
  const std::string start = Read(pictures / "page-4-progress-start.svg"), end = Read(pictures / "page-4-progress.svg");
  EXPECT_NE(start.find(">Break</text>"), std::string::npos) << start;
  EXPECT_EQ(start.find("Directory.</text>"), std::string::npos) << start;
  EXPECT_EQ(start.find(">registry key close.</text>"), std::string::npos) << start;
  EXPECT_NE(end.find(">registry key close.</text>"), std::string::npos) << end;
}

// Pictures asked for that cannot be written are each named in the log and fail the run; none is
// left cut short where it should stand.
TEST_F(CairnsetCommandTest, PicturesThatCannotBeWrittenAreNamedAndFailTheRun) {
  const std::string scenario = FOLIX_SOURCE_DIR "/docs/setup-script/install.scenario";
  const std::vector<std::string> all = {"box-1.svg", "box-2.svg", "page-1-set-up.svg", "page-2-progress-start.svg",
                                        "page-2-progress.svg"};
  const fs::path pictures = root_ / "pictures";
  struct Case {
    const char* name;
    fs::path folder;
    rlim_t fileSizeLimit;  // bytes; each picture is larger than 2 KB, the log smaller
    std::vector<std::string> lost;
    const char* end;
  } cases[] = {
      {"a full disk", pictures, 2048, all, "; 5 pictures could not be written\n"},
      {"a folder that takes no file", "/proc", RLIM_INFINITY, all, "; 5 pictures could not be written\n"},
      {"a picture's place held by a folder", pictures, RLIM_INFINITY, {"page-1-set-up.svg"},
       "; 1 picture could not be written\n"},
  };
  // A file past the limit fails its write, as on a full disk, instead of ending the runner.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(pictures);
    fs::remove_all(root_ / "C");
    if (c.lost.size() == 1) fs::create_directories(pictures / c.lost[0]);
    rlimit limit = old;
    limit.rlim_cur = std::min(c.fileSizeLimit, old.rlim_max);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int status = Run(scenario, "--pictures '" + c.folder.string() + "'");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    const std::string log = Read(root_ / "cairnset.log");
    EXPECT_EQ(status, 1) << log;
    EXPECT_NE(log.find("\"Install completed.\" answer ok\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nend: WinMain returned 0" + std::string(c.end)), std::string::npos) << log;
    for (const std::string& name : all) {
      const bool lost = std::find(c.lost.begin(), c.lost.end(), name) != c.lost.end();
      EXPECT_EQ(log.find("picture " + name + ": cannot write " + (c.folder / name).string() + "\n") != std::string::npos,
                lost)
          << name << " in\n" << log;
      if (c.folder != "/proc") {
        EXPECT_EQ(fs::is_regular_file(c.folder / name), !lost) << name;
      }
    }
  }
  std::signal(SIGXFSZ, oldHandler);
}

// The demo runs the example into out/setup, and the README has the user run it again there:
// the second run installs over the first without a question, and its pictures are the only
// ones in the folder (a file of the user's stays).
TEST_F(CairnsetCommandTest, TheExampleRunsAgainInTheSameRootAndLeavesOnlyItsOwnPictures) {
  std::string scenario = std::string(FOLIX_SOURCE_DIR) + "/examples/installer/install.scenario";
  fs::path pictures = root_ / "pictures";
  std::string options = "--plugins '" + std::string(FOLIX_PLUGIN_DIR) + "' --pictures '" + pictures.string() + "'";
  ASSERT_EQ(Run(scenario, options), 0) << Read(root_ / "out.txt");
  const std::string first = Read(root_ / "out.txt");
  std::ofstream(pictures / "box-3.svg") << "left by an older run";
  std::ofstream(pictures / "notes.txt") << "the user's";
  fs::create_directories(pictures / "page-9-kept.svg");  // not a picture file
  ASSERT_EQ(Run(scenario, options), 0) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "out.txt");
  EXPECT_EQ(log.find("box \"Message\" type 0x47"), std::string::npos) << log;  // no overwrite question
  EXPECT_NE(log.find("change delete C:\\Apps\\Illustrator 17\\Plug-ins\\FOLIX2.aip\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Install completed.\" answer ok"), std::string::npos) << log;
  EXPECT_EQ(first.find("change delete"), std::string::npos) << first;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(pictures)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"box-1.svg", "box-2.svg", "notes.txt", "page-1-agreement.svg",
                                             "page-2-set-up.svg", "page-3-options.svg", "page-4-progress-start.svg",
                                             "page-4-progress.svg", "page-9-kept.svg"}));
  for (const auto& e : fs::directory_iterator(FOLIX_PLUGIN_DIR)) {
    if (e.path().extension() == ".aip") {
      EXPECT_EQ(Read(root_ / "C" / "Apps" / "Illustrator 17" / "Plug-ins" / e.path().filename()), Read(e.path()));
    }
  }
}

TEST_F(CairnsetCommandTest, MissingAnswersAndUnusedInputFailTheRun) {
  std::ofstream(root_ / "s.scenario") << "drive C fixed 102400\n"
                                      << "copy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\n"
                                      << "key enter\nkey enter\nkey enter\nkey enter\nkey enter\n";
  std::ofstream(root_ / "CAIRNSET.INI") << "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Set,SI\n\n[INSTALL-SCRIPT]\nMKDIR $A\n";
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1);
  std::string log = Read(root_ / "cairnset.log");
  EXPECT_NE(log.find("answer missing: escape"), std::string::npos) << log;
  EXPECT_NE(log.find("actions unused"), std::string::npos) << log;
}

// The scenario: the set-up page, then "Install?" answered; the rest is up to the test.
void WriteRun(const fs::path& root, const std::string& script, const std::string& answers = "") {
  std::ofstream(root / "s.scenario") << "drive C fixed 102400\n"
                                     << "copy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\n"
                                     << "key enter\nbox ok\n"
                                     << answers;
  std::ofstream(root / "CAIRNSET.INI", std::ios::binary) << script;
}

const char kCommandGeneral[] = "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Set,SI\n\n";

// The machine's registry outlives a run: a second install adds to what the first made, and an
// uninstall deletes it without an error.
TEST_F(CairnsetCommandTest, TheRegistryARunLeftIsFoundByTheNextRunOnTheSameRoot) {
  const auto run = [&](const std::string& commands) {
    WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\n" + commands, "box ok\n");
    return Run((root_ / "s.scenario").string());
  };
  ASSERT_EQ(run("REGCREATE HKEY_CURRENT_USER Software\\\\Badge\nREGSETVALSZ Folder C:\\\\Badge\nREGCLOSE\n"), 0)
      << Read(root_ / "out.txt");
  ASSERT_EQ(run("REGCREATE HKEY_CURRENT_USER Software\\\\Stamp\nREGSETVALSZ Folder C:\\\\Stamp\nREGCLOSE\n"), 0)
      << Read(root_ / "out.txt");
  std::string registry = Read(root_ / "registry.json");
  EXPECT_NE(registry.find("\"Badge\": {"), std::string::npos) << registry;
  EXPECT_NE(registry.find("\"Stamp\": {"), std::string::npos) << registry;
  EXPECT_EQ(run("REGDELETE HKEY_CURRENT_USER Software\\\\Badge\n"), 0) << Read(root_ / "out.txt");
  EXPECT_NE(Read(root_ / "cairnset.log").find("change reg delete HKEY_CURRENT_USER\\Software\\Badge\n"),
            std::string::npos)
      << Read(root_ / "cairnset.log");
  registry = Read(root_ / "registry.json");
  EXPECT_EQ(registry.find("\"Badge\""), std::string::npos) << registry;
  EXPECT_NE(registry.find("\"Stamp\": {\n        \"@values\": {\n          \"Folder\": {\"type\": \"REG_SZ\", "
                          "\"data\": \"C:\\\\Stamp\"}"),
            std::string::npos)
      << registry;
}

// A damaged registry stops the run before anything of the folder changes: the file, the last
// run's log and its pictures stay for the user to look at and mend.
TEST_F(CairnsetCommandTest, ADamagedRegistryStopsTheRunAndStaysAsItWas) {
  const std::string damaged = "{\n  \"HKEY_CURRENT_USER\": {\n    \"Software\": {\n      \"Badge\": {\"@values\": {";
  std::ofstream(root_ / "registry.json", std::ios::binary) << damaged;
  std::ofstream(root_ / "cairnset.log") << "the last run's log\n";
  fs::create_directories(root_ / "pictures");
  std::ofstream(root_ / "pictures" / "box-1.svg") << "the last run's box";
  WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nREGCREATE HKEY_CURRENT_USER Software\\\\Badge\n",
           "box ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string(), "--pictures '" + (root_ / "pictures").string() + "'"), 1);
  EXPECT_EQ(Read(root_ / "out.txt"), "cairnset: the machine's registry is damaged; nothing was run: " +
                                         (root_ / "registry.json").string() +
                                         ":4:29: the file ends where a string in double quotes should stand (in "
                                         "HKEY_CURRENT_USER\\Software\\Badge)\n");
  EXPECT_EQ(Read(root_ / "registry.json"), damaged);
  EXPECT_EQ(Read(root_ / "cairnset.log"), "the last run's log\n");
  EXPECT_EQ(Read(root_ / "pictures" / "box-1.svg"), "the last run's box");
}

// A retry box that no answer is left for would lead back to itself for ever.
TEST_F(CairnsetCommandTest, ARetryBoxWithoutAnAnswerEndsTheRunNamingTheBoxAndTheLine) {
  WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\A\nMKDIR C:\\\\No\\\\Such\\\\Folder\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1);
  std::string log = Read(root_ / "cairnset.log");
  EXPECT_NE(log.find("Create 'C:\\No\\Such\\Folder' Directory is Failed.\\nAccess is denied or directory name is "
                     "invalid.\" answer missing: escape"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Abort?\" answer missing: the run stops at script line 7 \"MKDIR C:\\\\No\\\\Such\\\\Folder\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("change mkdir C:\\A\n"), std::string::npos) << log;
  EXPECT_NE(log.find("end: stopped at a box without an answer"), std::string::npos) << log;
  EXPECT_EQ(log, Read(root_ / "out.txt"));
}

// Commands passed over stay passed over, but the log names each with its line; a script that
// installs nothing, or was cut, fails the run.
TEST_F(CairnsetCommandTest, SkippedLinesAreLoggedAndAnIncompleteInstallationFails) {
  WriteRun(root_, std::string(kCommandGeneral) +
                      "[INSTALL-SCRIPT]\nmkdir C:\\\\lower\nFLCOPY NOSUCH\\\\*.AIP C:\\\\\nMKDIR C:\\\\Made\n"
                      "FLMOVE NOSUCH\\\\*.TXT C:\\\\\nREGSETVALSZ\nRegClose\n",
           "box ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  for (const char* line : {"skipped script line 6 \"mkdir C:\\\\lower\": no command of that name",
                           "skipped script line 7 \"FLCOPY NOSUCH\\\\*.AIP C:\\\\\": no file matches NOSUCH\\*.AIP",
                           "skipped script line 9 \"FLMOVE NOSUCH\\\\*.TXT C:\\\\\": no file matches NOSUCH\\*.TXT",
                           "skipped script line 10 \"REGSETVALSZ\": its arguments are missing, malformed or too long",
                           "skipped script line 11 \"RegClose\": no command of that name\nbox"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  EXPECT_NE(log.find("change mkdir C:\\Made"), std::string::npos) << log;

  struct Case {
    const char* name;
    std::string script;
    const char* note;
  } cases[] = {
      {"no section", std::string(kCommandGeneral) + "[INSTALL-SCRIPT\nMKDIR C:\\\\X\n",
       "incomplete: the setup script has no [INSTALL-SCRIPT] section: nothing was run"},
      {"longer than the buffer",
       std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\n" + std::string(70000, '\n') + "MKDIR C:\\\\X\n",
       "incomplete: the setup script is longer than 64000 bytes: it was cut at line"},
      {"no command in the section", std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nMKDIRS C:\\\\X\n",
       "skipped script line 6 \"MKDIRS C:\\\\X\": no command of that name\n"
       "incomplete: the [INSTALL-SCRIPT] section holds no command: nothing was run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRun(root_, c.script, "box ok\n");
    EXPECT_EQ(Run((root_ / "s.scenario").string()), 1);
    log = Read(root_ / "cairnset.log");
    EXPECT_NE(log.find(c.note), std::string::npos) << log;
    EXPECT_EQ(log.find("Install completed."), std::string::npos) << log;
    EXPECT_NE(log.find("; the installation is incomplete"), std::string::npos) << log;
  }
}

// A command the system refuses is told with its line and fails the run; there is no box for a
// single file, but the closing box says that the installation did not complete.
TEST_F(CairnsetCommandTest, AFailedCommandIsLoggedWithItsLineAndFailsTheRun) {
  std::ofstream(root_ / "A.AIP") << "the only plug-in";
  WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nFLCOPY A.AIP C:\\\\Host\\\\Plug-ins\\\\\n",
           "copy-in A.AIP D:\\SETUP\\A.AIP\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  EXPECT_NE(log.find("failed script line 6 \"FLCOPY A.AIP C:\\\\Host\\\\Plug-ins\\\\\": copying A.AIP to "
                     "C:\\Host\\Plug-ins\\A.AIP failed: the folder does not exist\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("box \"Message\" type 0x30 \"The installation did not complete.\\nCommands that failed: 1.\" "
                     "answer ok\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Install completed."), std::string::npos) << log;
  EXPECT_NE(log.find("end: WinMain returned 0; 1 command failed\n"), std::string::npos) << log;
}

// A tree copy into a folder inside its source would copy its own output until a path grew too
// long: it is refused before anything is made, and fails the run as a command the system refused.
TEST_F(CairnsetCommandTest, ATreeCopiedIntoItselfIsRefusedAndFailsTheRun) {
  std::ofstream(root_ / "F.TXT") << "f";
  WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nXFLCOPY C:\\\\A C:\\\\A\\\\B\n",
           "copy-in F.TXT C:\\A\\F.TXT\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  const std::string log = Read(root_ / "cairnset.log");
  EXPECT_NE(log.find("failed script line 6 \"XFLCOPY C:\\\\A C:\\\\A\\\\B\": the destination C:\\A\\B lies inside the "
                     "source C:\\A: a tree is never copied into itself\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\"The installation did not complete.\\nCommands that failed: 1.\" answer ok\n"), std::string::npos)
      << log;
  EXPECT_FALSE(fs::exists(root_ / "C" / "A" / "B"));
}

// A script whose paths part their folders with "/" installs as with backslashes. The report of a
// copy is read at the end of the run: a copy that a later command moved is told gone, and so is
// the source of a copy that was moved after it.
TEST_F(CairnsetCommandTest, PathsWithSlashesInstallAndTheCopiesReportWhatBecameOfThem) {
  std::ofstream(root_ / "R1.TXT") << "r1";
  std::ofstream(root_ / "R2.TXT") << "r2";
  WriteRun(root_,
           std::string(kCommandGeneral) +
               "[INSTALL-SCRIPT]\nMKDIR C:/Badge\nMKDIR C:/Badge/Sub\nMKDIR C:/Badge/Copy\nFLCOPY R*.TXT C:/Badge/Sub/\n"
               "FLCOPY C:/Badge/Sub/*.TXT C:/Badge/Copy/*.BAK\nFLMOVE C:/Badge/Sub/R1.TXT C:\\\\Badge\\\\R1.TXT\n"
               "REMOVE C:/Badge/Copy/R2.BAK\n",
           "copy-in R1.TXT D:\\SETUP\\R1.TXT\ncopy-in R2.TXT D:\\SETUP\\R2.TXT\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
  const std::string log = Read(root_ / "cairnset.log");
  EXPECT_EQ(Read(root_ / "C" / "Badge" / "R1.TXT"), "r1");
  EXPECT_EQ(Read(root_ / "C" / "Badge" / "Sub" / "R2.TXT"), "r2");
  EXPECT_EQ(Read(root_ / "C" / "Badge" / "Copy" / "R1.BAK"), "r1");
  EXPECT_FALSE(fs::exists(root_ / "C" / "Badge" / "Sub" / "R1.TXT"));
  EXPECT_FALSE(fs::exists(root_ / "C" / "Badge" / "Copy" / "R2.BAK"));
  for (const char* told : {"change copy D:\\SETUP\\R1.TXT -> C:\\Badge\\Sub\\R1.TXT\n  gone by the end of the run\n",
                           "change copy C:\\Badge\\Sub\\R2.TXT -> C:\\Badge\\Copy\\R2.BAK\n  gone by the end of the run\n",
                           "change copy C:\\Badge\\Sub\\R1.TXT -> C:\\Badge\\Copy\\R1.BAK\n  attributes 0x80, written ",
                           "end: WinMain returned 0\n"})
    EXPECT_NE(log.find(told), std::string::npos) << told << " in\n" << log;
  const std::size_t moved = log.find("-> C:\\Badge\\Copy\\R1.BAK\n");
  ASSERT_NE(moved, std::string::npos) << log;
  const std::size_t end = log.find('\n', log.find('\n', moved) + 1);
  const std::string tail = ", its source gone by the end of the run";
  EXPECT_EQ(log.substr(end - tail.size(), tail.size()), tail) << log;
}

// A file the script names that the set-up disk lacks, and a registration that fails, are failed
// commands: the person installing is told so at the end, and the run fails. A pattern that
// matches nothing is passed over.
TEST_F(CairnsetCommandTest, AMissingNamedFileAndAFailedRegistrationFailTheRun) {
  WriteRun(root_,
           "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Set,SI\nINSTALLDIR=C:\\\\NameCard\n\n[INSTALL-SCRIPT]\nMKDIR $A\n"
           "FLCOPY NAMECARD.DLL $A\\\\\nFLCOPY EXTRAS\\\\*.DLL $A\\\\\nREGSVR $A\\\\NAMECARD.DLL\n",
           "launch REGSVR32 4\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  for (const char* line :
       {"failed script line 8 \"FLCOPY NAMECARD.DLL $A\\\\\": there is no file NAMECARD.DLL\n",
        "skipped script line 9 \"FLCOPY EXTRAS\\\\*.DLL $A\\\\\": no file matches EXTRAS\\*.DLL\n",
        "failed script line 10 \"REGSVR $A\\\\NAMECARD.DLL\": C:\\WINDOWS\\SYSTEM32\\REGSVR32 /s "
        "\"C:\\NameCard\\NAMECARD.DLL\" ended with exit code 4\n",
        "box \"Message\" type 0x30 \"The installation did not complete.\\nCommands that failed: 2.\" answer ok\n",
        "end: WinMain returned 0; 2 commands failed\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

// Lines passed over by their condition and lines read otherwise than they were likely meant are
// told with their line, but the run stays a success; so does a section with nothing in it.
TEST_F(CairnsetCommandTest, ConditionsAndDoubtfulReadingsAreToldAndLeaveTheExitStatus) {
  WriteRun(root_,
           std::string(kCommandGeneral) +
               "[INSTALL-SCRIPT]\nMKDIR C:\\\\Program Files\nREGSETVALDW Sheets 16\nMKDIR C:\\Data\n\n[DELETE-SCRIPT]\n",
           "box ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  for (const char* line :
       {"warning for script line 6 \"MKDIR C:\\\\Program Files\": \"Files\" after its arguments is not read: an "
        "argument with blanks is written in double quotes\n",
        "skipped script line 7 \"REGSETVALDW Sheets 16\": it runs only when option row 16 is checked, and there is "
        "no option row 16 (a number at the end of a line is a condition)\n",
        "warning for script line 8 \"MKDIR C:\\Data\": \\D read as nothing: a backslash is written \\\\ in a script\n",
        "\"Install completed.\" answer ok\n", "change mkdir C:\\Program\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;

  for (const char* section : {"[INSTALL-SCRIPT]\n\n\n[DELETE-SCRIPT]\nMKDIR C:\\\\X\n", "[INSTALL-SCRIPT]\n"}) {
    SCOPED_TRACE(section);
    WriteRun(root_, std::string(kCommandGeneral) + section, "box ok\n");
    EXPECT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
    log = Read(root_ / "cairnset.log");
    EXPECT_NE(log.find("\"Install completed.\" answer ok\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("incomplete"), std::string::npos) << log;
  }
}

// Shortcuts go into the machine's shell folders, which a scenario line may move or take away;
// a command whose macro gave nothing is logged and fails the run.
TEST_F(CairnsetCommandTest, ShortcutsLandInTheShellFoldersAndAnEmptyMacroIsLogged) {
  std::ofstream(root_ / "BADGE.EXE") << "MZ";
  const std::string script = std::string(kCommandGeneral) +
                             "[INSTALL-SCRIPT]\nFLCOPY BADGE.EXE C:\\\\\nALIASFILE C:\\\\BADGE.EXE $2\\\\BadgeTool.lnk\n"
                             "ALIASFILE C:\\\\BADGE.EXE $W\\\\BadgeTool.lnk\nALIASFILE C:\\\\BADGE.EXE $L\\\\BadgeTool.lnk\n";
  WriteRun(root_, script, "copy-in BADGE.EXE D:\\SETUP\\BADGE.EXE\nbox ok\n");
  ASSERT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
  const fs::path programs = root_ / "C" / "Users" / "standin" / "AppData" / "Roaming" / "Microsoft" / "Windows" /
                            "Start Menu" / "Programs";
  EXPECT_EQ(Read(programs / "BadgeTool.lnk"), "target=C:\\BADGE.EXE");
  EXPECT_EQ(Read(root_ / "C" / "WINDOWS" / "BadgeTool.lnk"), "target=C:\\BADGE.EXE");
  EXPECT_EQ(Read(root_ / "C" / "Users" / "standin" / "AppData" / "Local" / "BadgeTool.lnk"), "target=C:\\BADGE.EXE");

  fs::remove_all(root_ / "C");
  WriteRun(root_, script,
           "copy-in BADGE.EXE D:\\SETUP\\BADGE.EXE\nshell-folder 2 \"E:\\Start Menu\"\nshell-folder 28 none\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  EXPECT_EQ(Read(root_ / "E" / "Start Menu" / "BadgeTool.lnk"), "target=C:\\BADGE.EXE");
  EXPECT_NE(log.find("empty macro in script line 9 \"ALIASFILE C:\\\\BADGE.EXE $L\\\\BadgeTool.lnk\": $L expanded "
                     "to nothing\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("change create D:\\BadgeTool.lnk\n"), std::string::npos) << log;
  EXPECT_NE(log.find("; 1 command had a macro that expanded to nothing\n"), std::string::npos) << log;
}

// A launch line answers the starts of the program it names, whatever the order of the lines;
// a start that no line names starts and ends well, and a line that no start took fails the run.
TEST_F(CairnsetCommandTest, ALaunchLineAnswersTheStartsOfTheProgramItNames) {
  const std::string script = std::string(kCommandGeneral) +
                             "[INSTALL-SCRIPT]\nWINEXEC \"C:\\\\Tools\\\\MAKER.EXE /q\" HIDE\n"
                             "WINEXEC \"viewer a.txt\" SHOWNORMAL\nWINEXEC \"viewer b.txt\" SHOWNORMAL\n"
                             "WINEXECSYNC \"C:\\\\Tools\\\\FIX.EXE\" HIDE\n";
  WriteRun(root_, script,
           "launch c:\\tools\\fix 0\nlaunch VIEWER.EXE 2\nlaunch viewer 33\nlaunch NOTEPAD 2\nbox ok\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  EXPECT_EQ(log.find("failed script line 6"), std::string::npos) << log;
  EXPECT_NE(log.find("failed script line 7 \"WINEXEC \"viewer a.txt\" SHOWNORMAL\": viewer a.txt failed with error 2\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("failed script line 8"), std::string::npos) << log;
  EXPECT_NE(log.find("change run C:\\Tools\\FIX.EXE show 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\"The installation did not complete.\\nCommands that failed: 1.\" answer ok"), std::string::npos)
      << log;
  EXPECT_NE(log.find("end: WinMain returned 0; 1 command failed; 1 launch answer unused (NOTEPAD)\n"),
            std::string::npos)
      << log;
}

// A drive's free space is what the program's writes may take: an edit of a start-up file, a
// merge and a copy that do not fit are each a failed command, and each leaves what was there.
TEST_F(CairnsetCommandTest, ADiskThatFillsFailsTheCommandsAndLosesNothing) {
  std::string autoexec = "@ECHO OFF\r\nPATH C:\\WINDOWS\r\n";
  while (autoexec.size() < 220035) autoexec += "REM " + std::string(60, 'x') + "\r\n";
  const std::string part1(85 << 10, '1'), part2(90 << 10, '2'), plugin(200 << 10, 'p');
  std::ofstream(root_ / "AUTOEXEC.BAT", std::ios::binary) << autoexec;
  std::ofstream(root_ / "PART1.CSV", std::ios::binary) << part1;
  std::ofstream(root_ / "PART2.CSV", std::ios::binary) << part2;
  std::ofstream(root_ / "BIG.AIP", std::ios::binary) << plugin;
  std::ofstream(root_ / "CAIRNSET.INI", std::ios::binary)
      << kCommandGeneral
      << "[INSTALL-SCRIPT]\nADDPATH \"C:\\\\BadgeTool\"\nMERGE C:\\\\Data\\\\NAMES.CSV C:\\\\Data\\\\PART1.CSV "
         "C:\\\\Data\\\\PART2.CSV\nMKDIR C:\\\\Plug\nFLCOPY BIG.AIP C:\\\\Plug\\\\\n";
  std::ofstream(root_ / "s.scenario") << "drive C fixed 150\ndrive D cdrom\n"
                                      << "copy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\n"
                                      << "copy-in BIG.AIP D:\\SETUP\\BIG.AIP\n"
                                      << "copy-in AUTOEXEC.BAT C:\\AUTOEXEC.BAT\n"
                                      << "copy-in PART1.CSV C:\\Data\\PART1.CSV\n"
                                      << "copy-in PART2.CSV C:\\Data\\PART2.CSV\n"
                                      << "key enter\nbox ok\nbox ok\nbox ok\n";
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  const std::string log = Read(root_ / "cairnset.log");
  for (const char* line :
       {"failed script line 6 \"ADDPATH \"C:\\\\BadgeTool\"\": C:\\AUTOEXEC.BAT could not be written: it stays as it "
        "was\n",
        "failed script line 7 \"MERGE C:\\\\Data\\\\NAMES.CSV C:\\\\Data\\\\PART1.CSV C:\\\\Data\\\\PART2.CSV\": "
        "merging into C:\\Data\\NAMES.CSV failed: the disk is full; it and its sources stay as they were\n",
        "failed script line 9 \"FLCOPY BIG.AIP C:\\\\Plug\\\\\": copying BIG.AIP to C:\\Plug\\BIG.AIP failed: the disk "
        "is full\n",
        "; 3 commands failed"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  auto holds = [](const fs::path& path, const std::string& bytes) {
    const std::string held = Read(path);
    EXPECT_TRUE(held == bytes) << path << " holds " << held.size() << " bytes";
  };
  holds(root_ / "C" / "AUTOEXEC.BAT", autoexec);
  holds(root_ / "C" / "Data" / "PART1.CSV", part1);
  holds(root_ / "C" / "Data" / "PART2.CSV", part2);
  EXPECT_FALSE(fs::exists(root_ / "C" / "Data" / "NAMES.CSV"));
  EXPECT_TRUE(fs::is_empty(root_ / "C" / "Plug"));
  for (const auto& e : fs::recursive_directory_iterator(root_ / "C"))
    EXPECT_EQ(e.path().filename().string().rfind("~CS", 0), std::string::npos) << e.path();  // nothing left beside
}

// An installation the user aborts (Break on the progress page, Abort at the overwrite question)
// stops with part of its files installed: the log says so, and the run fails.
TEST_F(CairnsetCommandTest, AnAbortedInstallationIsIncompleteAndFailsTheRun) {
  struct Case {
    const char* name;
    const char* machine;  // scenario lines before the start
    const char* answers;  // after "Install?"
    const char* incomplete;
  } cases[] = {
      {"Break on the progress page", "", "tick 2\nclick 3\nbox yes\n",
       "incomplete: the installation was aborted after script line 7 \"FLCOPY README.TXT C:\\\\Badge\\\\\": the "
       "commands after it did not run\n"},
      {"Abort at the overwrite question", "copy-in BADGE.EXE C:\\Badge\\BADGE.EXE\n", "box abort\nbox yes\n",
       "incomplete: the installation was aborted in script line 8 \"FLCOPY BADGE.EXE C:\\\\Badge\\\\\": that command "
       "did not run to its end, and the commands after it did not run\n"},
  };
  std::ofstream(root_ / "BADGE.EXE") << "MZ";
  std::ofstream(root_ / "README.TXT") << "read me";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRun(root_,
             std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\Badge\nFLCOPY README.TXT C:\\\\Badge\\\\\n"
                                            "FLCOPY BADGE.EXE C:\\\\Badge\\\\\nMKDIR C:\\\\After\n",
             std::string("copy-in BADGE.EXE D:\\SETUP\\BADGE.EXE\ncopy-in README.TXT D:\\SETUP\\README.TXT\n") + c.machine +
                 c.answers);
    EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
    const std::string log = Read(root_ / "cairnset.log");
    EXPECT_NE(log.find(c.incomplete), std::string::npos) << log;
    EXPECT_NE(log.find("change copy D:\\SETUP\\README.TXT -> C:\\Badge\\README.TXT\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("change mkdir C:\\After"), std::string::npos) << log;
    EXPECT_EQ(log.find("Install completed."), std::string::npos) << log;
    EXPECT_NE(log.find("end: WinMain returned 0; the installation is incomplete\n"), std::string::npos) << log;
    fs::remove_all(root_ / "C");
  }
}

// Break after the last command had run stops nothing of the installation but its closing box:
// the run is complete.
TEST_F(CairnsetCommandTest, AnAbortAfterTheLastCommandLeavesTheInstallationComplete) {
  std::ofstream(root_ / "README.TXT") << "read me";
  WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\Badge\nFLCOPY README.TXT C:\\\\Badge\\\\\n",
           "copy-in README.TXT D:\\SETUP\\README.TXT\ntick 2\nclick 3\nbox yes\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
  const std::string log = Read(root_ / "cairnset.log");
  EXPECT_NE(log.find("change copy D:\\SETUP\\README.TXT -> C:\\Badge\\README.TXT\n"), std::string::npos) << log;
  EXPECT_NE(log.find("> click 3\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("incomplete"), std::string::npos) << log;
  EXPECT_NE(log.find("end: WinMain returned 0\n"), std::string::npos) << log;
}

// A registry command whose root is misspelt opens nothing, as before, but it is a failed
// command: named with the root, counted in the closing box, and the run fails.
TEST_F(CairnsetCommandTest, ARegistryCommandWithAMisspeltRootIsAFailedCommand) {
  const std::string general = "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=Install,SI\nINSTALLSET2=Remove,SD\n\n";
  const std::string roots = "HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS\n";
  WriteRun(root_, general + "[INSTALL-SCRIPT]\nREGCREATE HKEY_CURRENT_USER Software\\\\NameCard\nREGSETVALSZ Folder C:\\\\NC\n",
           "box ok\n");
  ASSERT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");

  std::ofstream(root_ / "s.scenario") << "drive C fixed 102400\ncopy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\n"
                                      << "select-item 1603 1\nkey enter\nbox ok\nbox ok\n";
  std::ofstream(root_ / "CAIRNSET.INI", std::ios::binary)
      << general << "[DELETE-SCRIPT]\nREGDELETE HKEY_CURRENT_USR Software\\\\NameCard\n";
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  std::string log = Read(root_ / "cairnset.log");
  for (const std::string& line :
       {"failed script line 7 \"REGDELETE HKEY_CURRENT_USR Software\\\\NameCard\": HKEY_CURRENT_USR is no registry "
        "root: the roots are " + roots,
        std::string("\"The uninstallation did not complete.\\nCommands that failed: 1.\" answer ok\n"),
        std::string("end: WinMain returned 0; 1 command failed\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  EXPECT_EQ(log.find("Uninstall completed."), std::string::npos) << log;
  EXPECT_NE(Read(root_ / "registry.json").find("\"NameCard\": {"), std::string::npos);

  // A key that is never opened: the command that names the root fails, then the value.
  WriteRun(root_, general + "[INSTALL-SCRIPT]\nREGCREATE HKEY_CURRENT_USR Software\\\\Stamp\nREGSETVALSZ Folder C:\\\\S\n",
           "box ok\nbox ok\n");
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
  log = Read(root_ / "cairnset.log");
  for (const std::string& line :
       {"failed script line 7 \"REGCREATE HKEY_CURRENT_USR Software\\\\Stamp\": HKEY_CURRENT_USR is no registry root: "
        "the roots are " + roots,
        std::string("failed script line 8 \"REGSETVALSZ Folder C:\\\\S\": RegSetValueEx failed with error 6\n"),
        std::string("end: WinMain returned 0; 2 commands failed\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

// A scenario's answer must be one a person could give: a button the box shows, or a new medium
// at a disk prompt. Another ends the run at that box, naming the scenario line and the buttons.
TEST_F(CairnsetCommandTest, AnAnswerTheBoxCannotTakeEndsTheRunThere) {
  struct Case {
    const char* name;
    const char* answers;  // from scenario line 4
    const char* refused;
  } cases[] = {
      {"ok to abort, retry and ignore", "box ok\nbox ok\nbox yes\n",
       "\"Cannot find 'NOSUCH.TXT' file.\\nPlease check disk and Press Enter.\" answer ok (scenario line 5) refused: "
       "the box has abort, retry and ignore; the run stops at script line 6 \"MERGE C:\\\\ALL.TXT NOSUCH.TXT\"\n"},
      {"retry to OK and Cancel", "box retry\n",
       "Install?\" answer retry (scenario line 4) refused: the box has ok and cancel; the run stops outside the "
       "script's commands\n"},
      {"a button by a number the box lacks", "box 1702\n",
       "Install?\" answer 1702 (scenario line 4) refused: the box has ok and cancel; the run stops outside the script's "
       "commands\n"},
      {"a medium to a box that is no disk prompt", "box media\n",
       "Install?\" answer media (scenario line 4) refused: a new medium ends a disk prompt only, and this box has ok "
       "and cancel; the run stops outside the script's commands\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(root_ / "s.scenario") << "drive C fixed 102400\ncopy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\n"
                                        << "key enter\n" << c.answers;
    std::ofstream(root_ / "CAIRNSET.INI", std::ios::binary)
        << kCommandGeneral << "[INSTALL-SCRIPT]\nMERGE C:\\\\ALL.TXT NOSUCH.TXT\nMKDIR C:\\\\After\n";
    EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
    const std::string log = Read(root_ / "cairnset.log");
    EXPECT_NE(log.find(c.refused), std::string::npos) << log;
    EXPECT_EQ(log.find("change mkdir C:\\After"), std::string::npos) << log;
    EXPECT_NE(log.find("end: stopped at a box that could not take its answer"), std::string::npos) << log;
  }
}

// What a setup script says otherwise than its writer likely meant is warned of with its line,
// and the installation runs as read: a UTF-8 script, an agreement page without its file, an
// attribute word that is none.
TEST_F(CairnsetCommandTest, WarningsOfTheScriptAndItsSettingsLeaveTheExitStatus) {
  std::ofstream(root_ / "README.TXT") << "read me";
  WriteRun(root_,
           "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=名刺プラグイン,SI\nINSTALLDIR=C:\\\\NameCard\nCONFIRM=TRUE\n\n"
           "[INSTALL-SCRIPT]\nMKDIR $A\nFLCOPY README.TXT $A\\\\\nSETATTRIBUTE $A\\\\README.TXT READONLY+HIDEN\n",
           "copy-in README.TXT D:\\SETUP\\README.TXT\nbox ok\n");
  // The agreement page first: Enter agrees.
  std::string scenario = Read(root_ / "s.scenario");
  scenario.replace(scenario.find("key enter\n"), 0, "key enter\n");
  std::ofstream(root_ / "s.scenario") << scenario;
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 0) << Read(root_ / "out.txt");
  const std::string log = Read(root_ / "cairnset.log");
  for (const char* line :
       {"warning for script line 3 \"INSTALLSET1=",
        "\": the setup script looks like UTF-8, but it is read in the system code page (932), where its text reads "
        "otherwise: save it in that code page\n",
        "warning for script line 5 \"CONFIRM=TRUE\": there is no CONFIRM.TXT beside the setup script: the agreement "
        "page shows nothing\n",
        "page 4\n",
        "warning for script line 10 \"SETATTRIBUTE $A\\\\README.TXT READONLY+HIDEN\": \"HIDEN\" is no attribute word and "
        "sets nothing: the words are ARCHIVE, HIDDEN, NORMAL, READONLY, SYSTEM and TEMPORARY\n",
        "change attributes C:\\NameCard\\README.TXT 0x1\n", "\"Install completed.\" answer ok\n",
        "end: WinMain returned 0\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

// The end line counts what was left over: one of a kind is told as one.
TEST_F(CairnsetCommandTest, CountsOfOneAreToldInTheSingular) {
  struct Case {
    const char* answers;
    const char* end;
  } cases[] = {
      {"box ok\nbox ok\n", "end: WinMain returned 0; 1 box answer unused\n"},
      {"", "end: WinMain returned 0; 1 box had no answer\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    WriteRun(root_, std::string(kCommandGeneral) + "[INSTALL-SCRIPT]\nMKDIR C:\\\\A\n", c.answers);
    EXPECT_EQ(Run((root_ / "s.scenario").string()), 1) << Read(root_ / "out.txt");
    const std::string log = Read(root_ / "cairnset.log");
    EXPECT_NE(log.find(c.end), std::string::npos) << log;
  }
}

TEST_F(CairnsetCommandTest, BadScenarioLineIsNamed) {
  std::ofstream(root_ / "s.scenario") << "drive C fixed 100\nfly away\n";
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 2);
  EXPECT_NE(Read(root_ / "out.txt").find("s.scenario:2: cannot read the line: fly away"), std::string::npos);
  std::ofstream(root_ / "s.scenario") << "shell-folder 0x2 C:\\Menu\n";
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 2);
  EXPECT_NE(Read(root_ / "out.txt").find("s.scenario:1: shell-folder: the folder is a number from 0 to 99"),
            std::string::npos);
}

}  // namespace
