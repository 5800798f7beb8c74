// A scenario is told what its composes lose, as the one-line compose is, on the line that did it
// and without changing the exit status: each target's script read with the record that really
// went into it (a chosen row, a dropped one), a CSV file that FOLIX2 took in whose quote never
// closes (from its panel or for FOLIX2Sequencer's batch), and a compose command that found
// nothing to compose. Each case plays a small scenario through FOLIX_RUNNER (RunnerProcess.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using runner::Frame;
using runner::Group;
using runner::ReadFile;
using runner::Runner;
using runner::RunResult;

constexpr char kRecords[] = "name,code\r\nAlice,X\r\nBob,Y\r\nCarol,Z\r\n";

class ScenarioWarningTest : public runner::SandboxTest {
 protected:
  // Opens a document whose only layer holds art, imports the CSV text through FOLIX2's panel
  // (lines 1 to 6), then plays the commands from line 7.
  RunResult Play(const nlohmann::json& art, const std::string& commands, const std::string& csv = kRecords) {
    std::ofstream(dir / "doc.json", std::ios::binary) << runner::Document(art).dump();
    std::ofstream(dir / "r.csv", std::ios::binary) << csv;
    std::ofstream(dir / "s.txt", std::ios::binary) << "open doc.json\n"
                                                      "copy-in r.csv C:\\r.csv\n"
                                                      "show-panel FOLIX2\n"
                                                      "flyout FOLIX2 1\n"
                                                      "file-dialog C:\\r.csv\n"
                                                      "tick 12\n" +
                                                          commands;
    return Runner("--scenario s.txt --root root --out out", dir);
  }
};

TEST_F(ScenarioWarningTest, ScriptsAreReadWithTheRecordEachComposeReallyUsed) {
  const std::string frame = "layers[0].art[0].art[0]";
  const std::string ifOpen = "<IF ^#[code] = \"B\">[name], thank you";
  const std::string picture = "<HTML><BODY><IMG SRC=\"FILE://[name].png\"></BODY></HTML>";
  const std::string missing = " is missing: a red frame of no size stands in its place (WIDTH and HEIGHT would size it)";
  const std::string images = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\IMAGE\\";
  struct Case {
    std::string script, commands, output;
  };
  const Case cases[] = {
      // Compose-all from the first record, then from the row chosen. Nothing printable is left
      // while the condition is false: the frame keeps its script, filled with the record.
      {ifOpen, "flyout FOLIX2 4\nselect-row FOLIX2 1\nflyout FOLIX2 4\n",
       "s.txt:7: warning: " + frame + ": <IF ^#X = \"B\"> is never closed by </IF>: it is false for this record and "
                                      "nothing printable was composed, so the frame is kept as it stands, its script "
                                      "shown with its tags: \"<IF ^#X = \"B\">Alice, thank you\"\n"
       "s.txt:9: warning: " + frame + ": <IF ^#Y = \"B\"> is never closed by </IF>: it is false for this record and "
                                      "nothing printable was composed, so the frame is kept as it stands, its script "
                                      "shown with its tags: \"<IF ^#Y = \"B\">Bob, thank you\"\n"},
      // The second record's condition holds: all after it is composed.
      {"Dear <IF ^#[code] = \"Y\">[name], thank you", "select-row FOLIX2 1\nflyout FOLIX2 4\n",
       "s.txt:8: warning: " + frame + ": <IF ^#Y = \"Y\"> is never closed by </IF>: it holds for this record, so "
                                      "all after it is composed (for a record for which it is false, none of it): "
                                      "\"Bob, thank you\"\n"},
      // A condition on a SET value, as the engine's run for each record found it: false, so the
      // frame is kept; then holding.
      {"<SET V=1>[code]</SET><IF ^$1 = \"Y\">[name], thank you",
       "flyout FOLIX2 4\nselect-row FOLIX2 1\nflyout FOLIX2 4\n",
       "s.txt:7: warning: " + frame + ": <IF ^$1 = \"Y\"> is never closed by </IF>: it is false for this record and "
                                      "nothing printable was composed, so the frame is kept as it stands, its script "
                                      "shown with its tags: \"<SET V=1>X</SET><IF ^$1 = \"Y\">Alice, thank you\"\n"
       "s.txt:9: warning: " + frame + ": <IF ^$1 = \"Y\"> is never closed by </IF>: it holds for this record, so "
                                      "all after it is composed (for a record for which it is false, none of it): "
                                      "\"Bob, thank you\"\n"},
      // Pictures whose names have a ".." part, and a source without FILE:// that names
      // no stored item.
      {"<HTML><BODY><IMG SRC=\"FILE://../[name].png\"><IMG SRC=\"[name].png\"></BODY></HTML>", "flyout FOLIX2 4\n",
       "s.txt:7: warning: " + frame + ": <IMG SRC=\"FILE://../Alice.png\">: the picture's name has a \"..\" part, "
                                      "which a name in the IMAGE folder may not have, so no file is read: a red "
                                      "frame of no size stands in its place (WIDTH and HEIGHT would size it)\n"
       "s.txt:7: warning: " + frame + ": <IMG SRC=\"Alice.png\">: without FILE:// its source names a stored item "
                                      "(database:item), and \"Alice.png\" is none: a red frame of no size stands in "
                                      "its place (WIDTH and HEIGHT would size it)\n"},
      // The third record dropped onto the target, then compose-all from that row, which the drag
      // chose: the same loss, told again on its own line.
      {picture, "drag FOLIX2 2 41 361\nflyout FOLIX2 4\n",
       "s.txt:7: warning: " + frame + ": picture file " + images + "Carol.png" + missing + "\n" +
           "s.txt:8: warning: " + frame + ": picture file " + images + "Carol.png" + missing + "\n"},
      // Tags the engine does not know, outside and inside the HTML part, and a barcode type
      // named by the record.
      {"a<BOLD>b<HTML><BODY><SPAN>c<BARCODE TYPE=\"[code]\" DATA=\"1\"></BODY></HTML>", "flyout FOLIX2 4\n",
       "s.txt:7: warning: " + frame + ": <BOLD> is no tag the engine knows: it is printed as text\n"
       "s.txt:7: warning: " + frame + ": <SPAN> is no tag the engine knows: inside <HTML> the tag alone is "
                                      "dropped, the text around it is kept\n"
       "s.txt:7: warning: " + frame + ": <BARCODE TYPE=\"X\" DATA=\"1\">: no barcode maker knows the type X, so "
                                      "nothing is drawn\n"},
      // A script that loses nothing is not told of.
      {"<IF ^#[code] = \"X\">gold</IF>[name]", "flyout FOLIX2 4\n", ""},
  };
  for (const Case& c : cases) {
    const RunResult run = Play(nlohmann::json::array({Group(Frame(c.script))}), c.commands);
    EXPECT_EQ(run.code, 0) << c.script << "\n" << run.output;
    EXPECT_EQ(run.output, c.output) << c.script;
  }
}

TEST_F(ScenarioWarningTest, ACsvQuoteThatNeverClosesIsToldAfterFolix2TakesTheFileIn) {
  const nlohmann::json art = nlohmann::json::array({Group(Frame("[name]"))});
  struct Case {
    std::string csv, output;
  };
  const Case cases[] = {
      {"name,code\r\nAlice,X\r\nBob,\"Y\r\nCarol,Z\r\n",
       "s.txt:6: warning: C:\\r.csv: record 2 (line 3) opens a quote that never closes: it swallowed the 1 line "
       "after it\n"},
      // Quotes that close, around line breaks and doubled quotes, are no mistake.
      {"name,code\r\n\"Al\r\nice\",\"a \"\"b\"\"\"\r\n", ""},
  };
  for (const Case& c : cases) {
    const RunResult run = Play(art, "", c.csv);
    EXPECT_EQ(run.code, 0) << c.csv << "\n" << run.output;
    EXPECT_EQ(run.output, c.output) << c.csv;
  }

  // FOLIX2Sequencer has FOLIX2 load its file for each of the three documents it fills: the
  // file is told once, on the line whose ticks ran the batch.
  const fs::path batch = dir / "batch";
  fs::create_directories(batch);
  const std::string example = FOLIX_SOURCE_DIR "/examples/sequencer/";
  for (const char* name : {"scenario.txt", "template.json"}) fs::copy_file(example + name, batch / name);
  std::string records = ReadFile(example + "records.csv");
  records.insert(records.find("\r\n", records.find("\r\n") + 1), ",\"");  // after the first record
  std::ofstream(batch / "records.csv", std::ios::binary) << records;
  const RunResult sequenced = Runner("--scenario scenario.txt --root root --out out", batch);
  EXPECT_EQ(sequenced.code, 0) << sequenced.output;
  EXPECT_EQ(sequenced.output,
            "scenario.txt:9: warning: C:\\Users\\standin\\Documents\\records.csv: record 1 (line 2) opens a quote "
            "that never closes: it swallowed the 9 lines after it\n");
}

// A frame whose script tag is no string is passed over: told on each compose command's line.
TEST_F(ScenarioWarningTest, AScriptTagThatIsNoStringIsToldOnTheComposeLine) {
  nlohmann::json other = Frame("[code]", "folix2_script", 1);
  other["tags"][0]["type"] = "real";
  const RunResult run = Play(nlohmann::json::array({Group(Frame("[name]")), Group(other)}),
                             "flyout FOLIX2 4\ntick 12\ndrag FOLIX2 1 41 361\n");
  EXPECT_EQ(run.code, 0) << run.output;
  const std::string warning = ": warning: layers[0].art[1].art[0]: its tag folix2_script is of type \"real\", not "
                              "\"string\": no script is read from it, so the frame is not composed\n";
  EXPECT_EQ(run.output, "s.txt:7" + warning + "s.txt:9" + warning);
}

// A replacement table whose rules are not UTF-8 is told on each line that composes, once however
// many targets the line fills.
TEST_F(ScenarioWarningTest, ARuleOfTheReplacementTableNotInUtf8IsToldOnEachComposeLine) {
  std::ofstream(dir / "k.ini", std::ios::binary) << "[CHIKAN_TABLE]\r\n\x8E\x52\x93\x63,YAMADA\r\n";  // 山田
  const RunResult run =
      Play(nlohmann::json::array({Group(Frame("<B>[name]</B>")), Group(Frame("<B>[code]</B>", "folix2_script", 1))}),
           "copy-in k.ini C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\QWGkumihan.ini\n"
           "flyout FOLIX2 4\ntick 12\ndrag FOLIX2 1 41 361\n");
  EXPECT_EQ(run.code, 0) << run.output;
  const std::string warning =
      ": warning: replacement table C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\QWGkumihan.ini: rule 1 of "
      "[CHIKAN_TABLE], \"山田\" to \"YAMADA\" as read in the system code page, is not UTF-8, in which FOLIX2 "
      "composes, so it never matches the frames' text: save the file in UTF-8\n";
  EXPECT_EQ(run.output, "s.txt:8" + warning + "s.txt:10" + warning);
}

// In the words of the one-line compose for the same document (its own tests hold those words).
TEST_F(ScenarioWarningTest, AComposeCommandThatComposesNothingIsToldAsTheOneLineComposeTellsIt) {
  nlohmann::json locked = Group(Frame("[name]"));
  locked["locked"] = true;
  const nlohmann::json documents[] = {
      nlohmann::json::array({Group(Frame("[name]", "folix_script"))}),  // a misspelt script tag
      nlohmann::json::array({Frame("[name]")}),                          // a frame outside any group
      nlohmann::json::array({locked}),
  };
  const std::string warning = "folix-host: warning: ";
  for (const nlohmann::json& art : documents) {
    const RunResult run = Play(art, "flyout FOLIX2 4\ntick 12\n");
    EXPECT_EQ(run.code, 0) << run.output;
    const RunResult compose = Runner("compose --document doc.json --csv r.csv --root root --out out", dir);
    ASSERT_EQ(compose.output.rfind(warning + "nothing was composed: ", 0), 0u) << compose.output;
    EXPECT_EQ(run.output, "s.txt:7: warning: " + compose.output.substr(warning.size())) << art.dump();
  }
}

}  // namespace
