// The runner started as a separate process, the way a person starts it, and the files it writes.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace runner {

namespace fs = std::filesystem;

struct RunResult {
  int code = -1;
  std::string output;  // standard output and error together
};

// The runner started in a folder (the current one when none is given).
inline RunResult Runner(const std::string& arguments, const fs::path& folder = {}) {
  const std::string command = (folder.empty() ? "" : "cd '" + folder.string() + "' && ") + FOLIX_RUNNER +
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

}  // namespace runner
