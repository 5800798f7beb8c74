// Every example of docs/setup-script.md, taken from the guide's own text, run through the
// cairnset command as the guide tells its reader to run it; what the guide says of each run must
// hold.
//
// The guide's fenced blocks:
//   "<language> <name>"        a file of the example's folder (the setup disk's files and the
//                              scenario); a later block of that name replaces it, the others stay;
//   "<language> <X:\path>"     what that file of the machine holds after the run;
//   "log"                      lines the run's log holds, one after the other;
//   "sh"                       a command line for the reader: the repository paths it names exist.
// A line "Afterwards:" (or "Afterwards (...):") before a list: what holds after the run, one claim
// per item:
//   `P` exists  /  `P` does not exist  /  `P` holds `T`  /  `P` is a shortcut to `T`
//   the log says `S`  /  the log does not say `S`  /  the exit status is N (0 when not said).
// An example runs at its first check, in a machine of its own, on the scenario it shows, else
// on the first example's install.scenario. The files of the first example are shipped in
// docs/setup-script/, where the guide's first command runs them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSetupGuide = FOLIX_SOURCE_DIR "/docs/setup-script.md";
const fs::path kShippedExample = FOLIX_SOURCE_DIR "/docs/setup-script";

std::string GuideRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> GuideLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// What the guide asks of the example before it: a block, or an item of an "Afterwards:" list.
struct GuidePart {
  enum Kind { kFile, kMachineFile, kLog, kCommand, kClaim } kind;
  std::string name, text;
  int line = 0;
};

bool IsMachinePath(const std::string& name) {
  return name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

std::vector<GuidePart> GuideParts(const std::string& guide) {
  std::vector<GuidePart> parts;
  const std::vector<std::string> lines = GuideLines(guide);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string& line = lines[i];
    if (line.rfind("```", 0) == 0) {
      const std::string info = line.substr(3);
      std::string text;
      for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) text += lines[i] + "\n";
      const std::size_t blank = info.find(' ');
      const std::string name = blank == std::string::npos ? "" : info.substr(blank + 1);
      if (info == "log") parts.push_back({GuidePart::kLog, "", text, number});
      else if (info == "sh") parts.push_back({GuidePart::kCommand, "", text, number});
      else if (!name.empty())
        parts.push_back({IsMachinePath(name) ? GuidePart::kMachineFile : GuidePart::kFile, name, text, number});
      else parts.push_back({GuidePart::kClaim, "", "a block the test cannot read: " + info, number});
      continue;
    }
    // "Afterwards:", or "Afterwards (why):", then the list.
    if (line.rfind("Afterwards", 0) != 0 || line.back() != ':' || i + 1 >= lines.size() ||
        lines[i + 1].rfind("- ", 0) != 0)
      continue;
    // The list follows; an item may go on in lines indented under it.
    for (++i; i < lines.size() && (lines[i].rfind("- ", 0) == 0 || lines[i].rfind("  ", 0) == 0); ++i) {
      if (lines[i].rfind("- ", 0) == 0)
        parts.push_back({GuidePart::kClaim, "", lines[i].substr(2), static_cast<int>(i) + 1});
      else
        parts.back().text += " " + lines[i].substr(lines[i].find_first_not_of(' '));
    }
    --i;
  }
  return parts;
}

struct ExampleRun {
  int status = -1;
  std::string log, output;
  fs::path root;
};

// Where a Windows path of the machine lies in its sandbox.
fs::path MachinePath(const fs::path& root, const std::string& windows) {
  fs::path host = root / std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(windows[0]))));
  std::string part;
  for (std::size_t at = 3; at <= windows.size(); ++at) {
    if (at == windows.size() || windows[at] == '\\') {
      if (!part.empty()) host /= part;
      part.clear();
    } else {
      part += windows[at];
    }
  }
  return host;
}

std::string WithoutLineEnds(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The claim checked against the run; "" when it holds, else what is wrong.
std::string CheckClaim(const std::string& claim, const ExampleRun& run) {
  auto quoted = [&](std::size_t from, std::string* text, std::size_t* end) {
    std::size_t open = claim.find('`', from);
    std::size_t close = open == std::string::npos ? open : claim.find('`', open + 1);
    if (close == std::string::npos) return false;
    *text = claim.substr(open + 1, close - open - 1);
    *end = close + 1;
    return true;
  };
  std::string first, second;
  std::size_t end = 0, end2 = 0;
  if (claim.rfind("the exit status is ", 0) == 0)
    return std::to_string(run.status) == claim.substr(19) ? "" : "the exit status is " + std::to_string(run.status);
  if (claim.rfind("the log says `", 0) == 0 && quoted(0, &first, &end) && end == claim.size())
    return run.log.find(first) != std::string::npos ? "" : "the log does not say it";
  if (claim.rfind("the log does not say `", 0) == 0 && quoted(0, &first, &end) && end == claim.size())
    return run.log.find(first) == std::string::npos ? "" : "the log says it";
  if (claim.rfind("`", 0) == 0 && quoted(0, &first, &end) && IsMachinePath(first)) {
    const fs::path file = MachinePath(run.root, first);
    const std::string rest = claim.substr(end);
    if (rest == " exists") return fs::exists(file) ? "" : "it does not exist";
    if (rest == " does not exist") return fs::exists(file) ? "it exists" : "";
    if ((rest.rfind(" holds `", 0) == 0 || rest.rfind(" is a shortcut to `", 0) == 0) && quoted(end, &second, &end2) &&
        end2 == claim.size()) {
      if (!fs::is_regular_file(file)) return "there is no such file";
      const std::string held = WithoutLineEnds(GuideRead(file));
      const std::string want = rest[1] == 'h' ? second : "target=" + second;
      return held == want ? "" : "it holds \"" + held + "\"";
    }
  }
  return "the test cannot read this claim";
}

// Whether the log holds the lines one after the other, from the start of a line.
bool HoldsLines(const std::string& log, const std::string& lines) {
  for (std::size_t at = log.find(lines); at != std::string::npos; at = log.find(lines, at + 1))
    if (at == 0 || log[at - 1] == '\n') return true;
  return false;
}

ExampleRun RunExample(const fs::path& folder, const fs::path& root, const std::string& scenario) {
  ExampleRun run;
  run.root = root;
  fs::remove_all(root);
  const fs::path output = root.parent_path() / "output.txt";
  // A run that waited for ever would be ended here, and fail.
  const std::string command = "timeout 60 " + std::string(CAIRNSET_RUNNER) + " --root '" + root.string() +
                              "' --scenario '" + (folder / scenario).string() + "' > '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.log = GuideRead(root / "cairnset.log");
  run.output = GuideRead(output);
  return run;
}

TEST(SetupGuideTest, EveryExampleRunsAsTheGuideSays) {
  const std::vector<GuidePart> parts = GuideParts(GuideRead(kSetupGuide));
  const fs::path dir = fs::temp_directory_path() / ("folix-setup-guide-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path folder = dir / "example", root = dir / "machine";
  fs::create_directories(folder);

  int runs = 0;
  bool ran = false, exitSaid = false;
  std::string scenario = "install.scenario", example;
  ExampleRun run;
  auto finish = [&] {
    if (ran && !exitSaid) {
      EXPECT_EQ(run.status, 0) << example << ": the exit status is not given, so 0\n" << run.output;
    }
    ran = exitSaid = false;
    example.clear();
    scenario = "install.scenario";
  };
  for (const GuidePart& p : parts) {
    const std::string where = "docs/setup-script.md:" + std::to_string(p.line);
    if (p.kind == GuidePart::kCommand) {
      std::istringstream words(p.text);
      for (std::string word; words >> word;)
        if (word.rfind("docs/", 0) == 0 || word.rfind("examples/", 0) == 0) {
          EXPECT_TRUE(fs::exists(fs::path(FOLIX_SOURCE_DIR) / word)) << where << ": no " << word;
        }
      continue;
    }
    if (p.kind == GuidePart::kFile) {
      if (ran) finish();
      std::ofstream(folder / p.name, std::ios::binary) << p.text;
      if (p.name.size() > 9 && p.name.compare(p.name.size() - 9, 9, ".scenario") == 0) scenario = p.name;
      // The reader runs the first example from the shipped files.
      if (runs == 0) {
        EXPECT_EQ(GuideRead(kShippedExample / p.name), p.text) << where << ": docs/setup-script/" << p.name;
      }
      if (example.empty()) example = where;
      continue;
    }
    if (!ran) {
      ASSERT_TRUE(fs::exists(folder / scenario)) << where << ": no " << scenario;
      run = RunExample(folder, root, scenario);
      ran = true;
      ++runs;
    }
    const std::string context = example + " (the example above " + where + ")\n";
    if (p.kind == GuidePart::kLog) {
      EXPECT_TRUE(HoldsLines(run.log, p.text)) << context << "the log holds\n" << p.text << "\nbut it is\n" << run.log;
    } else if (p.kind == GuidePart::kMachineFile) {
      const fs::path file = MachinePath(root, p.name);
      EXPECT_EQ(WithoutLineEnds(GuideRead(file)), WithoutLineEnds(p.text)) << context << p.name;
    } else {
      const std::string wrong = CheckClaim(p.text, run);
      EXPECT_EQ(wrong, "") << context << p.text << "\n" << run.output;
      exitSaid = exitSaid || p.text.rfind("the exit status is ", 0) == 0;
    }
  }
  finish();
  EXPECT_GT(runs, 20) << "the guide's examples were found";
  fs::remove_all(dir);
}

}  // namespace
