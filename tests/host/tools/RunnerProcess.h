// The runner started as a separate process, the way a person starts it, and the files it writes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace runner {

namespace fs = std::filesystem;

struct RunResult {
  int code = -1;
  std::string output;  // standard output and error together
};

// The runner started in a folder (the current one when none is given); when removed, the folder
// is removed once the runner's shell stands in it, as a working folder can be.
inline RunResult Runner(const std::string& arguments, const fs::path& folder = {}, bool removed = false) {
  const std::string command = (folder.empty() ? "" : "cd '" + folder.string() + "' && ") +
                              (removed ? "rmdir '" + folder.string() + "' && " : "") + FOLIX_RUNNER +
                              " --plugins " FOLIX_PLUGIN_DIR " " + arguments + " 2>&1";
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A test with a folder of its own, dir, and in it root/ for the plug-ins' sandbox.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("folix-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "root");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The scenario text as the file <dir>/s.txt; its path.
  fs::path Scenario(const std::string& text) {
    const fs::path file = dir / "s.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path dir;
};

// A point text frame scripted with script under the tag, showing story (the index of its story).
inline nlohmann::json Frame(const std::string& script, const std::string& tag = "folix2_script", int story = 0) {
  return {{"type", "text"},
          {"kind", "point"},
          {"matrix", {1, 0, 0, 1, 40, 360}},
          {"story", story},
          {"tags", nlohmann::json::array({{{"name", tag}, {"type", "string"}, {"value", script}}})}};
}

inline nlohmann::json Group(nlohmann::json art) {
  return {{"type", "group"}, {"art", nlohmann::json::array({std::move(art)})}};
}

// A document whose only layer holds art, with a story for each frame of it.
inline nlohmann::json Document(const nlohmann::json& art) {
  nlohmann::json stories = nlohmann::json::array();
  const std::string text = art.dump();
  for (std::size_t at = text.find("\"story\""); at != std::string::npos; at = text.find("\"story\"", at + 1))
    stories.push_back({{"text", "x"}});
  return {{"format", "standin-document"},
          {"version", 1},
          {"artboard", {0, 420, 595, 0}},
          {"stories", stories},
          {"layers", nlohmann::json::array({{{"title", "L"}, {"art", art}}})}};
}

}  // namespace runner
