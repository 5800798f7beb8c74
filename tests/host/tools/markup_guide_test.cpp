// Every example of docs/markup.md, taken from the guide's own text, composed by FOLIX_RUNNER over
// the plug-ins of FOLIX_PLUGIN_DIR with the guide's own command: each script goes into a frame of
// its own, the records shipped beside the guide fill it, and what the guide says the frame shows
// must be in the composed document.
//
// The guide's fenced blocks: "csv" the records, as docs/guide.csv holds them; "ini <path>" a file
// of the engine's data folder (Documents\Adobe\Illustrator); "script" an example in the frame's
// script tag, "script text" one written into the frame's own text; after an example, "shows"
// lines of text the composed document holds and "draws" names of SVG elements the picture holds,
// or "bold" and a text it draws in a bold face; "warns" the runner's warnings, one a line (an
// example without them must compose without a word).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using runner::ReadFile;
using runner::Runner;

struct Block {
  std::string info, text;
  int line = 0;
};

std::vector<Block> FencedBlocks(const std::string& guide) {
  std::vector<Block> blocks;
  std::size_t pos = 0;
  int line = 1;
  while (pos < guide.size()) {
    const std::size_t end = guide.find('\n', pos);
    const std::string text = guide.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (text.rfind("```", 0) == 0 && text.size() > 3) {
      Block b{text.substr(3), "", line};
      const std::size_t close = guide.find("\n```", end);
      if (close == std::string::npos) break;
      b.text = guide.substr(end + 1, close - end);
      for (char c : b.text) line += c == '\n';
      blocks.push_back(b);
      pos = guide.find('\n', close + 1);
      pos = pos == std::string::npos ? guide.size() : pos + 1;
      line += 2;
      continue;
    }
    pos = end == std::string::npos ? guide.size() : end + 1;
    ++line;
  }
  return blocks;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A document of one group holding one area text 360 points wide, scripted by its tag or by its
// own text.
std::string Document(std::string script, bool inText) {
  while (!script.empty() && script.back() == '\n') script.pop_back();
  // A script's lines end in CR, as the host's text does.
  for (char& c : script)
    if (c == '\n') c = '\r';
  nlohmann::json frame = {
      {"type", "text"},
      {"kind", "area"},
      {"story", 0},
      {"path",
       {{"type", "path"},
        {"closed", true},
        {"segments",
         {{20, 560, 20, 560, 20, 560, true},
          {380, 560, 380, 560, 380, 560, true},
          {380, 20, 380, 20, 380, 20, true},
          {20, 20, 20, 20, 20, 20, true}}}}}};
  if (!inText) frame["tags"] = {{{"name", "folix2_script"}, {"type", "string"}, {"value", script}}};
  nlohmann::json doc = {{"format", "standin-document"},
                        {"version", 1},
                        {"artboard", {0, 580, 400, 0}},
                        {"stories", {{{"text", script}}}},
                        {"layers", {{{"title", "Layer 1"}, {"art", {{{"type", "group"}, {"art", {frame}}}}}}}}};
  return doc.dump();
}

// A text without its blanks and line ends: the layout may set a line's words, or a ruby's
// characters, as texts of their own.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '\n' || text[i] == '\r') continue;
    if (text.compare(i, 3, "\u3000") == 0) {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Whether the picture draws the text as one text element in a bold face.
bool DrawnBold(const std::string& svg, const std::string& text) {
  const std::size_t at = svg.find(">" + text + "</text>");
  if (at == std::string::npos) return false;
  const std::size_t open = svg.rfind("<text ", at);
  return open != std::string::npos && svg.substr(open, at - open).find(" font-weight=\"bold\"") != std::string::npos;
}

// The texts of the composed document, in the order it lists its stories.
std::string StoryTexts(const fs::path& file) {
  std::string all;
  const nlohmann::json doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
  if (doc.is_discarded() || !doc.contains("stories")) return all;
  for (const auto& story : doc["stories"])
    if (story.contains("text") && story["text"].is_string()) all += story["text"].get<std::string>() + "\n";
  return all;
}

// The guide's command for trying an example, from "compose" on: the runner's path must be the
// README's.
std::string GuideCommand(const std::string& guide) {
  const std::string runner = "    build/default/host/folix-host ";
  const std::size_t at = guide.find("\n" + runner + "compose ");
  if (at == std::string::npos) return "";
  const std::size_t from = at + 1 + runner.size();
  return guide.substr(from, guide.find('\n', from) - from);
}

// The value of an option of a command line, "" when it has none.
std::string Option(const std::string& command, const std::string& name) {
  const std::size_t at = command.find(" " + name + " ");
  if (at == std::string::npos) return "";
  const std::size_t from = at + name.size() + 2;
  return command.substr(from, command.find(' ', from) - from);
}

TEST(MarkupGuideTest, EveryExampleComposesAsTheGuideSays) {
  const std::string guide = ReadFile(FOLIX_SOURCE_DIR "/docs/markup.md");
  const std::vector<Block> blocks = FencedBlocks(guide);
  // Each example is composed by the guide's own command, in a folder laid out as the project's:
  // its document is my.json, its records the shipped docs/guide.csv.
  const std::string command = GuideCommand(guide);
  ASSERT_NE(command, "") << "the guide's command runs build/default/host/folix-host";
  const std::string root = Option(command, "--root"), csv = Option(command, "--csv"), out = Option(command, "--out");
  ASSERT_EQ(Option(command, "--document"), "my.json") << command;
  const fs::path dir = fs::temp_directory_path() / ("folix-markup-guide-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories((dir / csv).parent_path());
  fs::copy_file(FOLIX_SOURCE_DIR "/docs/guide.csv", dir / csv);
  const fs::path data = dir / root / "C/Users/standin/Documents/Adobe/Illustrator";
  fs::create_directories(data / "QWG/IMAGE");
  fs::create_directories(data / "ORBA/Parts.DAT/0");
  // The pictures and the art database the guide's examples name.
  fs::copy_file(FOLIX_SOURCE_DIR "/examples/objects/cup.png", data / "QWG/IMAGE/cup.png");
  fs::copy_file(FOLIX_SOURCE_DIR "/examples/artdb/Parts.ORB", data / "ORBA/Parts.ORB");
  fs::copy_file(FOLIX_SOURCE_DIR "/examples/artdb/logo.png", data / "ORBA/Parts.DAT/0/logo.png");

  int examples = 0;
  std::string lastSvg, lastTexts, lastWhere, unwarned;
  for (const Block& b : blocks) {
    const std::string where = "docs/markup.md:" + std::to_string(b.line);
    if (b.info == "csv") {
      EXPECT_EQ(b.text, ReadFile(FOLIX_SOURCE_DIR "/docs/guide.csv")) << where << ": the records shipped beside the guide";
    } else if (b.info.rfind("ini ", 0) == 0) {
      std::string path = b.info.substr(4);
      for (char& c : path)
        if (c == '\\') c = '/';
      fs::create_directories((data / path).parent_path());
      std::ofstream(data / path, std::ios::binary) << b.text;
    } else if (b.info == "script" || b.info == "script text") {
      ++examples;
      fs::remove_all(dir / out);
      std::ofstream(dir / "my.json", std::ios::binary) << Document(b.text, b.info == "script text");
      EXPECT_EQ(unwarned, "") << lastWhere;
      const runner::RunResult run = Runner(command, dir);
      EXPECT_EQ(run.code, 0) << where << "\n" << b.text << run.output;
      unwarned = run.output;
      lastSvg = ReadFile(dir / out / "my.svg");
      lastTexts = StoryTexts(dir / out / "my.json");
      lastWhere = where + "\n" + b.text;
    } else if (b.info == "shows") {
      for (const std::string& line : Lines(b.text))
        EXPECT_NE(WithoutBlanks(lastTexts).find(WithoutBlanks(line)), std::string::npos)
            << lastWhere << "shows " << line << "\nin:\n" << lastTexts;
    } else if (b.info == "warns") {
      std::string warnings;
      for (const std::string& line : Lines(b.text)) warnings += "folix-host: warning: " + line + "\n";
      EXPECT_EQ(unwarned, warnings) << lastWhere;
      unwarned.clear();
    } else if (b.info == "draws") {
      for (const std::string& element : Lines(b.text)) {
        if (element.rfind("bold ", 0) == 0) {
          EXPECT_TRUE(DrawnBold(lastSvg, element.substr(5))) << lastWhere << "draws " << element << "\n" << lastSvg;
        } else {
          EXPECT_NE(lastSvg.find("<" + element + " "), std::string::npos) << lastWhere << "draws " << element;
        }
      }
    }
  }
  EXPECT_EQ(unwarned, "") << lastWhere;
  EXPECT_GT(examples, 15) << "the guide's examples were found";
  fs::remove_all(dir);
}

}  // namespace
