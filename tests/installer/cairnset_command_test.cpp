// The command a user runs: the example scenario installs the built plug-ins into the host it
// finds, and the log shows the way through the pages, the boxes and a status per file.

#include <gtest/gtest.h>

#include <algorithm>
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
    std::string command = std::string(CAIRNSET_RUNNER) + " --root '" + root_.string() + "' --scenario '" + scenario +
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
                                             "page-3-options.svg", "page-4-progress.svg"}));
  // What the question box and the set-up page said is drawn in their pictures.
  EXPECT_NE(Read(pictures / "box-1.svg").find(">Install?</text>"), std::string::npos);
  EXPECT_NE(Read(pictures / "page-2-set-up.svg").find(">Data-merge plug-ins</text>"), std::string::npos);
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

TEST_F(CairnsetCommandTest, BadScenarioLineIsNamed) {
  std::ofstream(root_ / "s.scenario") << "drive C fixed 100\nfly away\n";
  EXPECT_EQ(Run((root_ / "s.scenario").string()), 2);
  EXPECT_NE(Read(root_ / "out.txt").find("s.scenario:2: cannot read the line: fly away"), std::string::npos);
}

}  // namespace
