// The project's scripts take no arguments: --help or -h tells what a script does and any other
// argument is refused with its usage line, before it runs anything. The commands the scripts
// would run (the package tools, cmake, ctest) are stand-ins on PATH that only leave a mark, so a
// script that went on would fail here without building or installing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("folix-scripts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    for (const char* command : {"cmake", "ctest", "dpkg-query", "apt-get", "sudo", "nproc"}) {
      const fs::path stand = dir / "bin" / command;
      std::ofstream(stand) << "#!/bin/sh\necho \"$0\" >> '" << (dir / "ran").string() << "'\nexit 1\n";
      fs::permissions(stand, fs::perms::owner_all);
    }
    // The catalogue generator writes beside the folder two above its own: a copy of it writes
    // into dir, never into the sources.
    fs::create_directories(dir / "installer" / "tools");
    fs::copy_file(FOLIX_SOURCE_DIR "/installer/tools/gen_message_catalog.py",
                  dir / "installer" / "tools" / "gen_message_catalog.py");
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Result {
    int code = -1;
    std::string output;  // standard output and error together
  };

  Result Run(const std::string& command) const {
    const std::string line = "cd '" + dir.string() + "' && PATH='" + (dir / "bin").string() + "':\"$PATH\" " +
                             command + " 2>&1";
    Result result;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  fs::path dir;
};

TEST_F(ScriptsTest, HelpTellsWhatAScriptDoesAndOtherArgumentsAreRefused) {
  const std::string scripts = FOLIX_SOURCE_DIR "/scripts/";
  const struct {
    std::string command, usage, says;
  } cases[] = {
      {"bash " + scripts + "demo", "usage: bash scripts/demo", "composes the demo document"},
      {"bash " + scripts + "test", "usage: bash scripts/test", "Builds and runs every test"},
      {"bash " + scripts + "deps", "usage: bash scripts/deps", "Installs the Debian packages"},
      {"python3 installer/tools/gen_message_catalog.py", "usage: python3 installer/tools/gen_message_catalog.py",
       "Writes installer/script/MessageCatalogTable.cpp"},
  };
  for (const auto& c : cases) {
    for (const char* help : {"--help", "-h"}) {
      const Result run = Run(c.command + " " + help);
      EXPECT_EQ(run.code, 0) << c.command << " " << help << "\n" << run.output;
      EXPECT_NE(run.output.find(c.says), std::string::npos) << c.command << " " << help << "\n" << run.output;
    }
    for (const char* argument : {"--jobs=2", "x"}) {
      const Result run = Run(c.command + " " + argument);
      EXPECT_EQ(run.code, 2) << c.command << " " << argument << "\n" << run.output;
      EXPECT_NE(run.output.find("unexpected argument \"" + std::string(argument) + "\"\n" + c.usage + "\n"),
                std::string::npos)
          << c.command << " " << argument << "\n" << run.output;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "ran")) << "a script went on to run a command";
  EXPECT_FALSE(fs::exists(dir / "installer" / "MessageCatalogTable.cpp")) << "the generator went on to write";
}

}  // namespace
