// The runner as a person uses it: the one-line compose against the scenario form, a kept
// sandbox folder, alerts and unused answers reported by line with a failing exit code, and the
// commands that print what the panels hold. Each test starts FOLIX_RUNNER over the plug-ins of
// FOLIX_PLUGIN_DIR (RunnerProcess.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostFile.h"
#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using runner::FirstLine;
using runner::ReadFile;
using runner::Runner;
using runner::RunResult;

class RunnerTest : public runner::SandboxTest {
 protected:
  const std::string demo = FOLIX_SOURCE_DIR "/examples/demo/";
};

TEST_F(RunnerTest, OneLineComposeSavesWhatTheScenarioFormSaves) {
  const RunResult scenario = Runner("--scenario " + demo + "scenario.txt --out " + (dir / "a").string());
  ASSERT_EQ(scenario.code, 0) << scenario.output;
  // The demo's engine settings, which its scenario copies in before the plug-ins start, in a kept
  // sandbox.
  const fs::path prefs = dir / "profile/C/Users/standin/Documents/Adobe/Illustrator/Prefs";
  fs::create_directories(prefs);
  fs::copy_file(demo + "Quirewell-Grand.ini", prefs / "Quirewell-Grand.ini");
  const RunResult compose = Runner("compose --root " + (dir / "profile").string() + " --document " + demo +
                                   "document.json --csv " + demo + "records.csv --from 2 --out " + (dir / "b").string());
  ASSERT_EQ(compose.code, 0) << compose.output;
  const std::string json = ReadFile(dir / "b" / "document.json");
  EXPECT_EQ(json, ReadFile(dir / "a" / "demo.json"));
  EXPECT_EQ(ReadFile(dir / "b" / "document.svg"), ReadFile(dir / "a" / "demo.svg"));

  // The condition on the member code: record 1 is a gold member, record 2 is not.
  EXPECT_NE(json.find("佐藤 花子様、このたびはご注文ありがとうございます。"), std::string::npos);
  EXPECT_EQ(json.find("ゴールド会員の"), std::string::npos);
  const RunResult gold = Runner("compose --document " + demo + "document.json --csv " + demo + "records.csv --out " +
                          (dir / "c").string());
  ASSERT_EQ(gold.code, 0) << gold.output;
  EXPECT_NE(ReadFile(dir / "c" / "document.json").find("ゴールド会員の山田 太郎様、いつもありがとうございます。"),
            std::string::npos);

  EXPECT_EQ(Runner("compose --document x.json --out " + dir.string()).code, 2) << "no CSV file";
  EXPECT_EQ(Runner("compose --document x.json --csv y.csv --from 0 --out " + dir.string()).code, 2);
}

// The minimal document of the format's description composes as it says.
TEST_F(RunnerTest, TheDescribedMinimalDocumentComposes) {
  const std::string doc = ReadFile(FOLIX_SOURCE_DIR "/docs/document-format.md");
  const std::size_t open = doc.find("```json\n"), close = doc.find("```\n", open + 8);
  ASSERT_NE(open, std::string::npos);
  std::ofstream(dir / "doc.json", std::ios::binary) << doc.substr(open + 8, close - open - 8);
  std::ofstream(dir / "names.csv", std::ios::binary) << "name\r\nAlice\r\n";
  const RunResult run = Runner("compose --document " + (dir / "doc.json").string() + " --csv " +
                               (dir / "names.csv").string() + " --out " + (dir / "out").string());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(ReadFile(dir / "out" / "doc.json").find("\"text\": \"Alice 様\""), std::string::npos);
}

// The frame's text is replaced by the filled script: the new text keeps the features of the text
// it replaces, as it does in the host.
TEST_F(RunnerTest, AScriptedFrameComposesWithItsOwnSizeAndColour) {
  std::ofstream(dir / "doc.json", std::ios::binary) << R"({
  "format": "standin-document", "version": 1, "artboard": [0, 420, 595, 0],
  "stories": [{"text": "[name] 様", "charRuns": [{"length": 8, "features":
      {"size": 11.0, "fillColor": {"kind": "rgb", "rgb": [1, 0, 0]}}}]}],
  "layers": [{"title": "Layer 1", "art": [{"type": "group", "art": [{"type": "text", "kind": "point",
      "matrix": [1, 0, 0, 1, 40, 360], "story": 0,
      "tags": [{"name": "folix2_script", "type": "string", "value": "[name] 様"}]}]}]}]
})";
  std::ofstream(dir / "names.csv", std::ios::binary) << "name\r\nAlice\r\n";
  const RunResult run = Runner("compose --document " + (dir / "doc.json").string() + " --csv " +
                               (dir / "names.csv").string() + " --out " + (dir / "out").string());
  ASSERT_EQ(run.code, 0) << run.output;
  const nlohmann::json saved = nlohmann::json::parse(ReadFile(dir / "out" / "doc.json"));
  int composed = 0;
  for (const auto& story : saved.at("stories")) {
    if (story.at("text") != "Alice 様") continue;
    ++composed;
    ASSERT_EQ(story.at("charRuns").size(), 1u) << story.dump();
    const auto& features = story.at("charRuns")[0].at("features");
    EXPECT_EQ(features.at("size"), 11.0) << story.dump();
    EXPECT_EQ(features.at("fillColor").at("kind"), "rgb") << story.dump();
    EXPECT_EQ(features.at("fillColor").at("rgb"), nlohmann::json::array({1, 0, 0})) << story.dump();
  }
  EXPECT_EQ(composed, 1) << saved.at("stories").dump();
}

// The guide's cards, written as it says: frontmost first, so each background box comes last in
// its group and is drawn under its text; the card read first is listed last and gets record 1.
TEST_F(RunnerTest, TheGuidesCardsComposeInReadingOrderWithTheTextOverTheBoxes) {
  const std::string doc = ReadFile(FOLIX_SOURCE_DIR "/docs/document-format.md");
  const std::size_t first = doc.find("```json\n");
  const std::size_t open = doc.find("```json\n", first + 1), close = doc.find("```\n", open + 8);
  ASSERT_NE(open, std::string::npos);
  std::ofstream(dir / "cards.json", std::ios::binary) << doc.substr(open + 8, close - open - 8);
  std::ofstream(dir / "names.csv", std::ios::binary) << "name\r\nAlice\r\nBob\r\n";
  const RunResult run = Runner("compose --document cards.json --csv names.csv --out out", dir);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output, "") << "no warning: both cards were filled";
  const std::string svg = ReadFile(dir / "out" / "cards.svg");
  // Drawn in order: the left card's box, its text, then the right card's box and text.
  const std::size_t alice = svg.find(">Alice</text>"), bob = svg.find(">Bob</text>");
  ASSERT_NE(alice, std::string::npos) << svg;
  ASSERT_NE(bob, std::string::npos) << svg;
  EXPECT_NE(svg.rfind("<text x=\"40 ", alice), std::string::npos) << "record 1 on the left card: " << svg;
  EXPECT_LT(svg.find("<path d=\"M20 40"), alice) << svg;
  EXPECT_LT(svg.find("<path d=\"M220 40"), bob) << svg;

  // With one record the right card, listed first, is filled last: it is left and named.
  std::ofstream(dir / "one.csv", std::ios::binary) << "name\r\nAlice\r\n";
  const RunResult one = Runner("compose --document cards.json --csv one.csv --out out", dir);
  EXPECT_EQ(one.code, 0) << one.output;
  EXPECT_EQ(one.output,
            "folix-host: warning: 1 of 2 targets left unfilled, the records ran out: layers[0].art[0]\n");
}

// What goes wrong in a one-line compose is told in the user's terms, on the first line.
TEST_F(RunnerTest, ComposeErrorsNameTheUsersFilesAndArguments) {
  std::ofstream(dir / "my.csv", std::ios::binary) << "name\r\nA\r\nB\r\nC\r\n";
  std::ofstream(dir / "nul.csv", std::ios::binary) << std::string("name\r\nA\0B\r\n", 10);
  fs::copy_file(FOLIX_SOURCE_DIR "/examples/demo/document.json", dir / "my.json");
  // A story that no frame shows.
  nlohmann::json spare = runner::Document(nlohmann::json::array({runner::Group(runner::Frame("[name]"))}));
  spare["stories"].push_back({{"text", "spare"}});
  std::ofstream(dir / "spare.json", std::ios::binary) << spare.dump();
  const struct {
    std::string arguments, firstLine;
    int code;
  } cases[] = {
      {"compose --document my.json --csv my.csv --from 9 --out o", "folix-host: --from 9: my.csv has 3 records", 1},
      {"compose --document my.json --csv nul.csv --out o",
       "folix-host: nul.csv: refused: it is not text in Shift-JIS, JIS, EUC-JP or UTF-8 (or it holds NUL bytes or "
       "UTF-16) (FOLIX2: CSVファイルの文字コードを判別できません。)",
       1},
      {"compose --document my.json --csv gone.csv --out o", "folix-host: gone.csv: no such file", 1},
      {"compose --document spare.json --csv my.csv --out o", "folix-host: spare.json: story 1 has no frame", 1},
      {"compose --document my.json --out o", "folix-host: compose wants --csv <records.csv>; see --help", 2},
      {"compose --document my.json --csv my.csv --from x --out o",
       "folix-host: --from x: a record number from 1 is wanted; see --help", 2},
      {"compose --document my.json --csv my.csv --bogus --out o", "folix-host: unknown option --bogus; see --help",
       2},
      {"--scenario s.txt", "folix-host: --out <folder> is wanted; see --help", 2},
      {"--document my.json --out o", "folix-host: --document belongs to compose: folix-host compose --document ...; "
       "see --help", 2},
  };
  for (const auto& c : cases) {
    const RunResult run = Runner(c.arguments, dir);
    EXPECT_EQ(FirstLine(run.output), c.firstLine) << c.arguments << "\n" << run.output;
    EXPECT_EQ(run.code, c.code) << c.arguments;
    // One line each: no help text, no follow-on error about a line of the runner's own.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << c.arguments << "\n" << run.output;
  }
}

// A document that names a font the host lacks is refused with the fonts it has, the same list
// that the script guide gives.
TEST_F(RunnerTest, AnUnknownFontIsRefusedWithTheHostsFonts) {
  std::ofstream(dir / "doc.json", std::ios::binary) << R"({
  "format": "standin-document", "version": 1, "artboard": [0, 420, 595, 0],
  "stories": [{"text": "[name]", "charRuns": [{"length": 6, "features": {"font": {"font": "Gothic-Bold"}}}]}],
  "layers": [{"title": "Layer 1", "art": [{"type": "group", "art": [{"type": "text", "kind": "point",
      "matrix": [1, 0, 0, 1, 40, 360], "story": 0}]}]}]
})";
  std::ofstream(dir / "names.csv", std::ios::binary) << "name\r\nAlice\r\n";
  const RunResult run = Runner("compose --document doc.json --csv names.csv --out out", dir);
  EXPECT_EQ(run.code, 1) << run.output;
  const std::string lead = "unknown font \"Gothic-Bold\" (the host's fonts: ";
  const std::size_t at = run.output.find(lead);
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::size_t from = at + lead.size();
  std::set<std::string> listed;
  for (std::size_t start = from, end; start < run.output.size(); start = end + 2) {
    end = run.output.find_first_of(",)", start);
    listed.insert(run.output.substr(start, end - start));
    if (end == std::string::npos || run.output[end] == ')') break;
  }
  // The guide's list: the names in backticks of its paragraph on the host's fonts.
  const std::string guide = ReadFile(FOLIX_SOURCE_DIR "/docs/markup.md");
  const std::size_t paragraph = guide.find("The stand-in host's fonts are ");
  ASSERT_NE(paragraph, std::string::npos);
  const std::string fonts = guide.substr(paragraph, guide.find("\n\n", paragraph) - paragraph);
  std::set<std::string> documented;
  for (std::size_t open = fonts.find('`'); open != std::string::npos; open = fonts.find('`', open + 1)) {
    const std::size_t close = fonts.find('`', open + 1);
    const std::string name = fonts.substr(open + 1, close - open - 1);
    if (name.rfind("Standin", 0) == 0 && name.find('-') != std::string::npos) documented.insert(name);
    open = close;
  }
  EXPECT_EQ(listed, documented) << run.output;
  EXPECT_EQ(listed.count("StandinGothic-Bold"), 1u) << run.output;
}

// Warnings leave the exit status alone: field references that name no column, by name, and the
// targets the records did not reach.
TEST_F(RunnerTest, ComposeWarnsOfUnknownFieldsAndUnfilledTargets) {
  std::ofstream(dir / "few.csv", std::ios::binary) << "氏名,注文番号\r\n山田,A-1\r\n";
  const RunResult run = Runner("compose --document " + demo + "document.json --csv few.csv --out o", dir);
  EXPECT_EQ(run.code, 0) << run.output;
  // Each name with the frames that refer to it. The condition's reference, left unfilled,
  // swallows its brackets and tests an empty value.
  EXPECT_EQ(run.output,
            "folix-host: warning: no column of few.csv is named: 会員コード (in layers[0].art[3].art[0]), 発送日 (in "
            "layers[0].art[3].art[0], layers[0].art[3].art[1]), 会員区分 (in layers[0].art[3].art[1]); its column "
            "titles are \"氏名\", \"注文番号\"\n"
            "folix-host: warning: 2 of 3 targets left unfilled, the records ran out: layers[0].art[0], "
            "layers[0].art[2]\n"
            "folix-host: warning: layers[0].art[3].art[0]: <IF ^#[会員コード] = \"GOLD\">: ^# swallowed "
            "\"[会員コード]\": a ^# value ends before the first character that is not a digit, a Latin letter or "
            ". - _ \\ $ #, and the reference runs on to the next \"(\", \")\", \"<\" or \">\" (30 bytes at most)\n");
  const RunResult help = Runner("--help");
  EXPECT_NE(help.output.find("needs no ticks"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("(naming the frames that hold\nthem, the file's column titles quoted)"), std::string::npos)
      << help.output;
  EXPECT_NE(help.output.find("inside the HTML part dropped alone, the text around them kept"), std::string::npos)
      << help.output;
  // The rule for picture names, in the words of the warning and the guides.
  EXPECT_NE(help.output.find("picture names with a \"..\"\npart"), std::string::npos) << help.output;
  EXPECT_EQ(help.output.find("climb"), std::string::npos) << help.output;
}

TEST_F(RunnerTest, ARootFolderKeepsTheSettingsBetweenRuns) {
  const fs::path root = dir / "profile";
  const fs::path prefs = root / "C/Users/standin/Documents/Adobe/Illustrator/Prefs/Quirewell-Grand.ini";
  ASSERT_EQ(Runner("--root " + root.string() + " --scenario " + Scenario("tick 1\n").string() + " --out " +
                   (dir / "o").string()).code, 0);
  std::string text = ReadFile(prefs);
  ASSERT_NE(text.find("\r\ncharset = 0\r\n"), std::string::npos) << "a first run writes the settings";
  ASSERT_NE(text.find("\r\nkurikaesi = 10\r\n"), std::string::npos);
  text.replace(text.find("kurikaesi = 10"), 14, "kurikaesi = 7");
  std::ofstream(prefs, std::ios::binary) << text;

  // A compose request sets the character set, which is written back with what was read.
  const RunResult compose = Runner("compose --root " + root.string() + " --document " + demo + "document.json --csv " +
                             demo + "records.csv --out " + (dir / "o").string());
  ASSERT_EQ(compose.code, 0) << compose.output;
  text = ReadFile(prefs);
  EXPECT_NE(text.find("\r\ncharset = 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nkurikaesi = 7\r\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(root / "C/Users/standin/Documents/records.csv"));
  EXPECT_EQ(FolderNames(prefs.parent_path()), std::vector<std::string>{"Quirewell-Grand.ini"}) << "nothing beside it";
}

// The sandbox's registry is the stand-in Windows's, read when the root is set: a damaged one
// stops the runner as it stops the installer, and stays as it was.
TEST_F(RunnerTest, ARootWhoseRegistryIsDamagedIsRefused) {
  const fs::path root = dir / "profile";
  fs::create_directories(root);
  std::ofstream(root / "registry.json", std::ios::binary) << "{\"HKEY_NOWHERE\": {}}\n";
  const RunResult run = Runner("--root " + root.string() + " --scenario " + Scenario("tick 1\n").string() + " --out " +
                               (dir / "o").string());
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.output, "folix-host: the sandbox's registry is damaged; nothing was run: " +
                            (root / "registry.json").string() + ":1:2: \"HKEY_NOWHERE\" is no root of the registry\n");
  EXPECT_EQ(ReadFile(root / "registry.json"), "{\"HKEY_NOWHERE\": {}}\n");
}

TEST_F(RunnerTest, UnusedAnswersAndUnansweredDialogsFailByLine) {
  const fs::path s = Scenario("# nothing asks\nfile-dialog C:\\x.csv\nmessage-box ok\ntick 1\n");
  const RunResult run = Runner("--scenario " + s.string() + " --out " + dir.string());
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find(s.string() + ":2: unused answer: file-dialog"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(s.string() + ":3: unused answer: message-box"), std::string::npos) << run.output;

  // A cell edited with no answer given: the dialog ends cancelled, on the line that opened it.
  const fs::path csv = dir / "r.csv";
  std::ofstream(csv, std::ios::binary) << "a,b\r\n1,2\r\n";
  const fs::path edit = Scenario("copy-in r.csv C:\\r.csv\nshow-panel FOLIX2\nflyout FOLIX2 1\nfile-dialog C:\\r.csv\n"
                                 "tick 12\ndouble-click FOLIX2 0 1\n");
  const RunResult unanswered = Runner("--scenario " + edit.string() + " --out " + dir.string());
  EXPECT_EQ(unanswered.code, 1);
  EXPECT_NE(unanswered.output.find(edit.string() + ":6: dialog 16052 ended cancelled"), std::string::npos)
      << unanswered.output;
}

// A record file whose count claims records it does not hold: the item is drawn as missing, and
// the run tells the damage on the line that composed, failing as an error alert does, and names
// the file and its damage after the engine's alert.
TEST_F(RunnerTest, ADamagedRecordFileIsToldByTheCompose) {
  const std::string artdb = FOLIX_SOURCE_DIR "/examples/artdb/";
  fs::copy_file(artdb + "document.json", dir / "document.json");
  fs::copy_file(artdb + "records.csv", dir / "records.csv");
  std::string damaged(10000, '\0');
  damaged[1] = '\x01';  // 65,536 records claimed, big-endian
  std::ofstream(dir / "Parts.ORB", std::ios::binary) << damaged;
  const fs::path s = Scenario(
      "open " + (dir / "document.json").string() + "\n" +
      "copy-in " + (dir / "Parts.ORB").string() + " C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA\\Parts.ORB\n" +
      "copy-in " + (dir / "records.csv").string() + " C:\\Users\\standin\\Documents\\parts.csv\n"
      "show-panel FOLIX2\n"
      "flyout FOLIX2 1\n"
      "file-dialog C:\\Users\\standin\\Documents\\parts.csv\n"
      "tick 12\n"
      "select-row FOLIX2 0\n"
      "flyout FOLIX2 4\n"
      "tick 12\n"
      "save artdb\n");
  const RunResult run = Runner("--scenario " + s.string() + " --out " + (dir / "out").string());
  EXPECT_EQ(run.code, 1) << run.output;
  const std::string told = ":9: error alert: Error=4f52423f, ?BRO (caller : AI Notifier, selector : AI Notify)\n";
  const std::string named = ":9: record file C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA\\Parts.ORB is "
                            "damaged: its count claims 65536 records, but its 10000 bytes hold none of them\n";
  EXPECT_NE(run.output.find(s.string() + told + s.string() + named), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(dir / "out" / "artdb.json")) << "the document is still saved";
}

// A ragged record lacks the cell that is edited: the store refuses it, the list keeps its empty
// cell, the user is told on the line that did it, and the export holds the file as it was.
TEST_F(RunnerTest, AnEditTheStoreRefusesIsToldAndTheExportIsAsBefore) {
  const std::string original = "a,b\r\n1\r\n3,4\r\n";
  std::ofstream(dir / "r.csv", std::ios::binary) << original;
  const fs::path s = Scenario(
      "copy-in r.csv C:\\r.csv\n"
      "show-panel FOLIX2\n"
      "resize-panel FOLIX2 1400 300\n"
      "flyout FOLIX2 1\n"
      "file-dialog C:\\r.csv\n"
      "tick 12\n"
      "dialog text:1001=new ok\n"
      "double-click FOLIX2 0 2\n"
      "print-list FOLIX2\n"
      "flyout FOLIX2 2\n"
      "file-dialog C:\\out.csv\n"
      "tick 12\n"
      "copy-out C:\\out.csv out.csv\n");
  const RunResult run = Runner("--scenario " + s.string() + " --out " + dir.string());
  EXPECT_EQ(run.code, 1) << "an error alert was shown";
  EXPECT_NE(run.output.find(s.string() + ":8: error alert: CSVファイルのレコード1にはこのセルがありません。"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("columns: \ta\tb\nrow 0: 1\t1\t\nrow 1: 2\t3\t4\n"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(dir / "out.csv"), original);
}

TEST_F(RunnerTest, LookingCommandsPrintTheUndoStepsMenusAndLastDialog) {
  const fs::path s = Scenario(
      "open " + demo + "document.json\n"
      "copy-in " + demo + "records.csv C:\\r.csv\n"
      "show-panel FOLIX2\n"
      "print-undo\n"
      "flyout FOLIX2 1\n"
      "file-dialog C:\\r.csv\n"
      "tick 12\n"
      "flyout FOLIX2 4\n"
      "tick 12\n"
      "print-undo\n"
      "print-dialog\n"
      "print-menu\n");
  const RunResult run = Runner("--scenario " + s.string() + " --out " + dir.string());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("undo steps: 0\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("undo steps: 1\nundo 1: FOLIX2 の取り消し | "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("dialog: none shown\n"), std::string::npos);
  EXPECT_NE(run.output.find("| enabled"), std::string::npos) << run.output;
}

}  // namespace
