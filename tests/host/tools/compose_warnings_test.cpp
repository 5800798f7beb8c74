// What a compose loses without a word is told by the runner as warnings that leave the exit
// status alone: scripts (an IF left open, tags the engine does not know, ^# references that
// swallow text, barcode types no maker draws, missing pictures), a CSV record whose quote never
// closes, a document with nothing to compose; and a damaged record file beside the engine's own
// alert. Each case composes a small fixture through FOLIX_RUNNER (RunnerProcess.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunnerProcess.h"
#include "engine/artdb/RecordBuilder.h"

namespace {

namespace fs = std::filesystem;
using runner::Frame;
using runner::Group;
using runner::Runner;
using runner::RunResult;

constexpr char kFrame[] = "layers[0].art[0].art[0]";
constexpr char kImageFolder[] = "C/Users/standin/Documents/Adobe/Illustrator/QWG/IMAGE";

class ComposeWarningTest : public runner::SandboxTest {
 protected:
  // Composes a document whose only layer holds art from the CSV text; the sandbox is dir/root.
  RunResult Compose(const nlohmann::json& art, const std::string& csv = "name,code\r\nAlice,X\r\n") {
    std::ofstream(dir / "doc.json", std::ios::binary) << runner::Document(art).dump();
    std::ofstream(dir / "records.csv", std::ios::binary) << csv;
    return Runner("compose --document doc.json --csv records.csv --root root --out out", dir);
  }
  RunResult ComposeScript(const std::string& script, const std::string& csv = "name,code\r\nAlice,X\r\n") {
    return Compose(nlohmann::json::array({Group(Frame(script))}), csv);
  }

  // The texts of the composed document's stories, one a line.
  std::string Composed() const {
    std::string texts;
    const nlohmann::json doc = nlohmann::json::parse(runner::ReadFile(dir / "out" / "doc.json"));
    for (const auto& story : doc.at("stories")) texts += story.at("text").get<std::string>() + "\n";
    return texts;
  }

  static std::string Warnings(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "folix-host: warning: " + line + "\n";
    return text;
  }
};

TEST_F(ComposeWarningTest, ScriptsThatLoseWhatTheyHoldAreToldByFrame) {
  const std::string frame = kFrame;
  const std::string pictures = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\IMAGE\\";
  const std::string swallowRule =
      "a ^# value ends before the first character that is not a digit, a Latin letter or . - _ \\ $ #, and the "
      "reference runs on to the next \"(\", \")\", \"<\" or \">\" (30 bytes at most)";
  struct Case {
    std::string script;
    std::vector<std::string> warnings;
    std::string composed;  // a text the composed stories hold, when the case shows one
  };
  const Case cases[] = {
      // Closed conditions, known tags inside and outside the HTML part, a known barcode type,
      // ^# references that end at their slices, an empty argument list or a tag: nothing to tell.
      {"<IF ^#[code] = \"X\">gold</IF><ELSE>plain</IF>a<B>b</B><FONT SIZE=+1>c</FONT><FIXW W=90>d</FIXW>"
       "<HTML><BODY><CENTER><U>e</U></CENTER><TABLE><TR><TD>f</TD></TR></TABLE><FIXW W=50><I>g</I></FIXW>"
       "<BARCODE TYPE=jan_long DATA=\"4901234567894\"></BODY></HTML>",
       {}, ""},
      {"<IF ^#[code](0,0,0,1) = \"X\" & ^#[name] != \"\">^#[name]() and ^#[code]<B>!</B></IF>", {}, "Alice and X!"},
      // Outside the HTML part an unknown tag shows as text; inside it the tag alone is dropped (a
      // picture's name with it), also inside a block tag, and the text it encloses stays.
      {"a<BOLD>b</BOLD>c<P>",
       {frame + ": <BOLD> is no tag the engine knows: it is printed as text",
        frame + ": </BOLD> is no tag the engine knows: it is printed as text",
        frame + ": <P> is no tag the engine knows: it is printed as text"}, ""},
      {"<HTML><BODY>a<IMAGE SRC=\"FILE://cup.png\">b<FIXW W=50><SPAN>c</FIXW></BODY></HTML>",
       {frame + ": <IMAGE SRC=\"FILE://cup.png\"> is no tag the engine knows: inside <HTML> the tag alone is "
                "dropped, the text around it is kept",
        frame + ": <SPAN> is no tag the engine knows: inside <HTML> the tag alone is dropped, the text around it "
                "is kept"},
       "abc"},
      {"<HTML><BODY>a<FOO>b</FOO>c</BODY></HTML>",
       {frame + ": <FOO> is no tag the engine knows: inside <HTML> the tag alone is dropped, the text around it is "
                "kept",
        frame + ": </FOO> is no tag the engine knows: inside <HTML> the tag alone is dropped, the text around it is "
                "kept"},
       "abc"},
      // A ^# value ends at a blank or a kanji, but the reference takes in what follows: in running
      // text it is not shown, in a condition not compared.
      {"Code ^#[code] is yours<B>,</B> ^#山田 太郎<B>!</B>",
       {frame + ": ^#X swallowed \" is yours\": " + swallowRule,
        frame + ": ^# swallowed \"山田 太郎\": " + swallowRule},
       "Code X, !"},
      {"<IF ^#山田 太郎(0,0,0,4) = \"山田\">yes</IF><ELSE>no</IF>",
       {frame + ": <IF ^#山田 太郎(0,0,0,4) = \"山田\">: ^# swallowed \"山田太郎\": " + swallowRule}, "no"},
      // A type by a name that no maker knows, by number, from a field, or none: nothing is drawn.
      {"<HTML><BODY><BARCODE TYPE=ean13 DATA=\"4901234567894\"><BARCODE TYPE=18 DATA=\"1\">"
       "<BARCODE TYPE=\"[code]\" DATA=\"1\"><BARCODE DATA=\"1\"></BODY></HTML>",
       {frame + ": <BARCODE TYPE=ean13 DATA=\"4901234567894\">: no barcode maker knows the type EAN13, so nothing "
                "is drawn",
        frame + ": <BARCODE TYPE=18 DATA=\"1\">: no barcode maker knows the type 18, so nothing is drawn",
        frame + ": <BARCODE TYPE=\"X\" DATA=\"1\">: no barcode maker knows the type X, so nothing is drawn",
        frame + ": <BARCODE DATA=\"1\">: it names no TYPE, so nothing is drawn"}, ""},
      // A picture named by the record, in the IMAGE folder and by a drive path; its red frame is
      // as large as the WIDTH and HEIGHT given.
      {"<HTML><BODY><IMG SRC=\"FILE://[name].png\"><IMG SRC=\"file://D:\\pics\\[code].png\" WIDTH=20 "
       "HEIGHT=20><IMG SRC=\"FILE://w.png\" WIDTH=20><IMG SRC=\"FILE://h.png\" HEIGHT=20></BODY></HTML>",
       {frame + ": picture file " + pictures +
            "Alice.png is missing: a red frame of no size stands in its place (WIDTH and HEIGHT would size it)",
        frame + ": picture file D:\\pics\\X.png is missing: a red frame of its WIDTH and HEIGHT stands in its place",
        frame + ": picture file " + pictures + "w.png is missing: a red frame stands in its place, of no height "
                                               "without HEIGHT",
        frame + ": picture file " + pictures + "h.png is missing: a red frame stands in its place, of no width "
                                               "without WIDTH"}, ""},
  };
  for (const Case& c : cases) {
    const RunResult run = ComposeScript(c.script);
    EXPECT_EQ(run.code, 0) << c.script << "\n" << run.output;
    EXPECT_EQ(run.output, Warnings(c.warnings)) << c.script;
    if (!c.composed.empty()) {
      EXPECT_NE(Composed().find(c.composed + "\n"), std::string::npos) << Composed();
    }
  }
}

// An IF, ELIF or ELSE that no </IF> closes is told by what became of the frame for its record:
// where it is false the text after it is dropped, or, when nothing printable is left, the frame
// is kept as it stands and shows its script; where it holds, all after it is composed, also an
// ELSE written inside it. Whether it holds for the record is what the engine's run found.
TEST_F(ComposeWarningTest, AConditionNeverClosedIsToldByWhatBecameOfTheFrame) {
  const std::string never = std::string(kFrame) + ": <IF ^#X = \"GOLD\"> is never closed by </IF>: ";
  const std::string holds = std::string(kFrame) + ": <IF ^#X = \"X\"> is never closed by </IF>: it holds for this "
                                                  "record, so all after it is composed";
  const std::string kept = "it is false for this record and nothing printable was composed, so the frame is kept as "
                           "it stands, its script shown with its tags: ";
  struct Case {
    std::string name, script, warning, composed;
  };
  const Case cases[] = {
      {"false with an ELSE, nothing else printable", "<IF ^#[code] = \"GOLD\">金 [name]<ELSE>ほか",
       never + kept + "\"<IF ^#X = \"GOLD\">金 Alice<ELSE>ほか\"", "<IF ^#X = \"GOLD\">金 Alice<ELSE>ほか"},
      {"false, nothing else printable", "<IF ^#[code] = \"GOLD\">金 [name]",
       never + kept + "\"<IF ^#X = \"GOLD\">金 Alice\"", "<IF ^#X = \"GOLD\">金 Alice"},
      {"false after printable text", "前<IF ^#[code] = \"GOLD\">金 [name]<ELSE>ほか",
       never + "it is false for this record, so everything after it is dropped: \"金 Alice<ELSE>ほか\"", "前"},
      {"false after a closed IF", "Dear <IF ^#[code] = \"GOLD\">gold member</IF><IF ^#[code] = \"B\">[name], thanks",
       std::string(kFrame) + ": <IF ^#X = \"B\"> is never closed by </IF>: it is false for this record, so "
                             "everything after it is dropped: \"Alice, thanks\"",
       "Dear "},
      {"holding, with an ELSE inside", "<IF ^#[code] = \"X\">金 [name]<ELSE>ほか",
       holds + ", also the text after <ELSE>, which lies inside it: \"金 Alice<ELSE>ほか\"", "金 Aliceほか"},
      {"holding", "<IF ^#[code] = \"X\">金 [name]",
       holds + " (for a record for which it is false, none of it): \"金 Alice\"", "金 Alice"},
      {"an ELSE taken", "<ELSE>all after an ELSE without its /IF",
       std::string(kFrame) + ": <ELSE> is never closed by </IF>: its branch is taken for this record, so all after "
                             "it is composed (for a record for which it is not, none of it): \"all after an ELSE "
                             "without its /IF\"",
       "all after an ELSE without its /IF"},
      // The first /IF closes the inner level: the ELSE after the second IF follows a taken branch.
      {"an ELSE inside a holding IF, not taken", "<IF ^#[code] = \"X\">a</IF><IF ^#[code] = \"X\">b<ELSE>c",
       std::string(kFrame) + ": <ELSE> is never closed by </IF>: its branch is not taken for this record, so "
                             "everything after it is dropped: \"c\"",
       "ab"},
      {"a long text quoted in part", "a<IF ^#[code] = \"B\">" + std::string(80, 'x'),
       std::string(kFrame) + ": <IF ^#X = \"B\"> is never closed by </IF>: it is false for this record, so "
                             "everything after it is dropped: \"" + std::string(60, 'x') + "…\"",
       "a"},
      // A condition closed, or open with nothing after it in a frame that composed: nothing to tell.
      {"closed", "<IF ^#[code] = \"X\">a</IF>", "", "a"},
      {"nothing after it", "a<IF ^#[code] = \"B\">", "", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = ComposeScript(c.script);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, c.warning.empty() ? "" : Warnings({c.warning}));
    EXPECT_NE(Composed().find(c.composed + "\n"), std::string::npos) << Composed();
  }
}

// The values a condition compares pass through the replacement table and the REPLACE rules in
// force, and the rules that act on the text itself (a table rule's flags left out are on) change
// the condition's own text first: the warning tells what the engine's run found, which the card
// shows.
TEST_F(ComposeWarningTest, AConditionNeverClosedIsReadWithTheReplacementRules) {
  const fs::path qwg = dir / "root" / "C/Users/standin/Documents/Adobe/Illustrator/QWG";
  const std::string holds = " is never closed by </IF>: it holds for this record, so all after it is composed (for a "
                            "record for which it is false, none of it): \"会員 Alice\"";
  const std::string dropped = " is never closed by </IF>: it is false for this record, so everything after it is "
                              "dropped: \"会員 Alice\"";
  struct Case {
    std::string name, table, script, warning, composed;
  };
  const Case cases[] = {
      {"a table rule for values", "X,PLAT,false,false,false,false,false", "前<IF ^#[code] = \"PLAT\">会員 [name]",
       "<IF ^#X = \"PLAT\">" + holds, "前会員 Alice"},
      {"a table rule for values, the value compared as it was", "X,PLAT,false,false,false,false,false",
       "前<IF ^#[code] = \"X\">会員 [name]", "<IF ^#X = \"X\">" + dropped, "前"},
      {"a table rule for the text too", "X,PLAT", "前<IF ^#[code] = \"X\">会員 [name]", "<IF ^#X = \"X\">" + holds,
       "前会員 Alice"},
      {"a REPLACE", "", "<REPLACE SRC=\"X\" DST=\"PLAT\">前<IF ^#[code] = \"PLAT\">会員 [name]",
       "<IF ^#X = \"PLAT\">" + holds, "前会員 Alice"},
      {"a REPLACE closed before the condition", "",
       "<REPLACE SRC=\"X\" DST=\"PLAT\">前</REPLACE><IF ^#[code] = \"PLAT\">会員 [name]",
       "<IF ^#X = \"PLAT\">" + dropped, "前"},
      {"a REPLACE inside a false condition", "",
       "<IF ^#[code] = \"Y\"><REPLACE SRC=\"X\" DST=\"PLAT\"></IF>前<IF ^#[code] = \"X\">会員 [name]",
       "<IF ^#X = \"X\">" + holds, "前会員 Alice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(qwg);
    std::ofstream(qwg / "QWGkumihan.ini", std::ios::binary) << "[CHIKAN_TABLE]\r\n" << c.table << "\r\n";
    const RunResult run = ComposeScript(c.script);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, Warnings({std::string(kFrame) + ": " + c.warning}));
    EXPECT_NE(Composed().find(c.composed + "\n"), std::string::npos) << Composed();
  }
}

// FOLIX2 has the engine compose in UTF-8, and a rule of the replacement table is compared with
// the frame's text byte for byte: a table saved in Shift-JIS never matches Japanese text. Each
// rule whose text is not UTF-8 is told by its number, as the engine's reader splits the table;
// bytes outside the table's section are not read as rules.
TEST_F(ComposeWarningTest, RulesOfTheReplacementTableThatAreNotUtf8AreTold) {
  const fs::path qwg = dir / "root" / "C/Users/standin/Documents/Adobe/Illustrator/QWG";
  const std::string table = "replacement table C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\QWGkumihan.ini: ";
  const std::string notUtf8 = " as read in the system code page, is not UTF-8, in which FOLIX2 composes, so ";
  const std::string neverMatches = "it never matches the frames' text: save the file in UTF-8";
  // 山田 and ゴールド in Shift-JIS.
  const std::string yamada = "\x8E\x52\x93\x63", gold = "\x83\x53\x81\x5B\x83\x8B\x83\x68";
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::string> warnings;
    std::string composed;
  };
  const Case cases[] = {
      {"SavedInShiftJis", "[CHIKAN_TABLE]\r\n" + yamada + ",YAMADA\r\n",
       {table + "rule 1 of [CHIKAN_TABLE], \"山田\" to \"YAMADA\"" + notUtf8 + neverMatches}, "山田 太郎 GOLD"},
      {"SecondRuleInShiftJis", "[CHIKAN_TABLE]\r\nGOLD,金\r\n\"" + yamada + "\",\"YAMADA\",false\r\n",
       {table + "rule 2 of [CHIKAN_TABLE], \"山田\" to \"YAMADA\"" + notUtf8 + neverMatches}, "山田 太郎 金"},
      {"DestinationInShiftJis", "[CHIKAN_TABLE]\r\nGOLD," + gold + "\r\n",
       {table + "rule 1 of [CHIKAN_TABLE], \"GOLD\" to \"ゴールド\"" + notUtf8 +
        "what it writes into the frames is no UTF-8 text: save the file in UTF-8"},
       ""},
      {"SavedInUtf8", "[CHIKAN_TABLE]\r\n山田,YAMADA\r\nGOLD,ゴールド\r\n", {}, "YAMADA 太郎 ゴールド"},
      {"ShiftJisOutsideTheTable",
       "[GENERAL]\r\n'" + yamada + "\r\nKumihanLimit = 5\r\n[CHIKAN_TABLE]\r\n山田,YAMADA\r\n[" + gold + "]\r\n" +
           yamada + ",YAMADA\r\n",
       {}, "YAMADA 太郎 GOLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(qwg);
    std::ofstream(qwg / "QWGkumihan.ini", std::ios::binary) << c.ini;
    const RunResult run = ComposeScript("<B>[name] [code]</B>", "name,code\r\n山田 太郎,GOLD\r\n");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, Warnings(c.warnings));
    EXPECT_NE(Composed().find(c.composed + "\n"), std::string::npos) << Composed();
  }
}

// Which open levels were composed is what the engine's run of the frame told, whatever it applied
// to get there: here the option string that SET filled, which a condition compares (and which the
// guide recommends for values in kana or kanji).
TEST_F(ComposeWarningTest, AConditionNeverClosedIsToldAsTheEngineRanIt) {
  const std::string csv = "氏名,会員\r\n山田 太郎,ゴールド\r\n";
  const std::string set = "<SET V=1>[会員]</SET>会員: ";
  const std::string holds = " is never closed by </IF>: it holds for this record, so all after it is composed (for a "
                            "record for which it is false, none of it): \"特典あり 山田 太郎\"";
  struct Case {
    std::string name, script, warning, composed;
  };
  const Case cases[] = {
      {"an IF on a SET value", set + "<IF ^$1 = \"ゴールド\">特典あり [氏名]", "<IF ^$1 = \"ゴールド\">" + holds,
       "会員: 特典あり 山田 太郎"},
      {"an ELIF on a SET value", set + "<IF ^$1 = \"シルバー\">銀</IF><ELIF ^$1 = \"ゴールド\">特典あり [氏名]",
       "<ELIF ^$1 = \"ゴールド\">" + holds, "会員: 特典あり 山田 太郎"},
      {"an ELSE after a branch on a SET value", set + "<IF ^$1 = \"ゴールド\">金</IF><ELSE>特典あり [氏名]",
       "<ELSE> is never closed by </IF>: its branch is not taken for this record, so everything after it is "
       "dropped: \"特典あり 山田 太郎\"",
       "会員: 金"},
      {"a false IF inside a holding one", set + "<IF ^$1 = \"ゴールド\">金 <IF ^$1 = \"シルバー\">銀 [氏名]",
       "<IF ^$1 = \"シルバー\"> is never closed by </IF>: it is false for this record, so everything after it is "
       "dropped: \"銀 山田 太郎\"",
       "会員: 金 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = ComposeScript(c.script, csv);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, Warnings({std::string(kFrame) + ": " + c.warning}));
    EXPECT_NE(Composed().find(c.composed + "\n"), std::string::npos) << Composed();
  }
}

// A picture whose name has a ".." part (which could climb out of the IMAGE folder), and a source
// without FILE:// that names no stored item of the art database, get a red frame; an item the
// database holds does not.
TEST_F(ComposeWarningTest, PicturesAndStoredItemsThatGetARedFrameAreTold) {
  const fs::path orba = dir / "root" / "C/Users/standin/Documents/Adobe/Illustrator/ORBA";
  fs::create_directories(orba);
  fs::copy_file(FOLIX_SOURCE_DIR "/examples/artdb/Parts.ORB", orba / "Parts.ORB");
  const std::string frame = kFrame;
  const RunResult run = ComposeScript(
      "<HTML><BODY><IMG SRC=\"FILE://../[name].png\"><IMG SRC=\"FILE://a\\..\\..\\b.png\" WIDTH=20 HEIGHT=20>"
      "<IMG SRC=\"cup.png\" WIDTH=20><IMG SRC=\"Parts:Logo\"><IMG SRC=\"Parts:[code]\"></BODY></HTML>");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output,
            Warnings({frame + ": <IMG SRC=\"FILE://../Alice.png\">: the picture's name has a \"..\" part, which a "
                              "name in the IMAGE folder may not have, so no file is read: a red frame of no size "
                              "stands in its place (WIDTH and HEIGHT would size it)",
                      frame + ": <IMG SRC=\"FILE://a\\..\\..\\b.png\" WIDTH=20 HEIGHT=20>: the picture's name "
                              "has a \"..\" part, which a name in the IMAGE folder may not have, so no file is "
                              "read: a red frame of its WIDTH and HEIGHT stands in its place",
                      frame + ": <IMG SRC=\"cup.png\" WIDTH=20>: without FILE:// its source names a stored item "
                              "(database:item), and \"cup.png\" is none: a red frame stands in its place, of no "
                              "height without HEIGHT",
                      frame + ": stored item Parts:X is not in the art database (a picture file is named with "
                              "FILE://): a red frame of no size stands in its place (WIDTH and HEIGHT would size it)"}));
}

// A backslash in a CSV cell starts an escape, and one before t in a tag's attribute too: the
// control character that a picture's path then holds (a blank to the engine, where it comes from
// the cell) is shown as its escape, with where it comes from.
TEST_F(ComposeWarningTest, AMissingPictureShowsTheControlCharactersOfItsPath) {
  const std::string fromCell =
      "; where it shows \\n, \\r, \\t or \\xNN the record's value holds a control character, which the engine reads "
      "as a blank: in a CSV cell a backslash starts an escape (\\n a line break, \\r a return, \\t a tab), so write "
      "\\\\ or / there for a backslash";
  const std::string fromAttribute = "; where it shows \\t or \\xNN the path holds a control character: in a tag's "
                                    "attribute a backslash before t starts an escape (a tab), so write / for a "
                                    "backslash";
  struct Case {
    std::string name, cell, path, hint;
  };
  const Case cases[] = {
      {"a line break", "C:\\Users\\standin\\Pictures\\new.png", "C:\\Users\\standin\\Pictures\\new.png", fromCell},
      {"a tab and a return", "D:\\temp\\ready.png", "D:\\temp\\ready.png", fromCell},
      {"another control byte", "D:\\pics\\a\x1F" "b.png", "D:\\pics\\a\\x1Fb.png", fromCell},
      {"a tab of the attribute", "D:\\\\temp\\\\new.png", "D:\\temp\\new.png", fromAttribute},
      // Backslashes that the cell escapes, and blanks of the name itself: nothing to show.
      {"escaped backslashes", "D:\\\\pics\\\\new.png", "D:\\pics\\new.png", ""},
      {"a blank", "D:/my pics/new.png", "D:/my pics/new.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run =
        ComposeScript("<HTML><BODY><IMG SRC=\"FILE://[pic]\"></BODY></HTML>", "pic\r\n" + c.cell + "\r\n");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, Warnings({std::string(kFrame) + ": picture file " + c.path +
                                    " is missing: a red frame of no size stands in its place (WIDTH and HEIGHT would "
                                    "size it)" + c.hint}));
  }
}

// A script tag of another type than "string" is passed over by FOLIX2 and the engine alike.
TEST_F(ComposeWarningTest, ScriptTagsThatAreNoStringsAreTold) {
  nlohmann::json other = Frame("[code]", "folix2_script", 1);
  other["tags"][0]["type"] = "integer";
  nlohmann::json pieces = Frame("[name] and ", "folix2_script", 2);
  pieces["tags"].push_back({{"name", "folix2_script_1"}, {"type", "String"}, {"value", "[code]"}});
  const RunResult run = Compose(nlohmann::json::array(
      {{{"type", "group"}, {"art", nlohmann::json::array({Frame("[name]!"), other, pieces})}}}));
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output,
            Warnings({"layers[0].art[0].art[1]: its tag folix2_script is of type \"integer\", not \"string\": no "
                      "script is read from it, so the frame is not composed",
                      "layers[0].art[0].art[2]: its tag folix2_script_1 is of type \"String\", not \"string\": no "
                      "script is read from it, so the script ends before this piece"}));
  EXPECT_EQ(Composed(), "Alice!\nx\nAlice and \n");
}

// The titles are quoted: a blank at the end of one shows.
TEST_F(ComposeWarningTest, AFieldNamingNoColumnIsToldWithTheTitlesQuoted) {
  const RunResult run = ComposeScript("[name] [code]", "name ,code\r\nAlice,X\r\n");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output, Warnings({"no column of records.csv is named: name (in layers[0].art[0].art[0]); its column "
                                  "titles are \"name \", \"code\""}));
}

// Each target is read with its own record: a picture that only one record names missing is told
// for the frame that record filled, once for each frame.
TEST_F(ComposeWarningTest, MissingPicturesAreToldForTheRecordThatNamesThem) {
  fs::create_directories(dir / "root" / kImageFolder);
  fs::copy_file(FOLIX_SOURCE_DIR "/examples/objects/cup.png", dir / "root" / kImageFolder / "Alice.png");
  const std::string img = "<HTML><BODY><IMG SRC=\"FILE://[name].png\"></BODY></HTML>";
  const std::string csv = "name,code\r\nAlice,X\r\nBob,Y\r\nCarol,Z\r\n";
  // Listed last, the second group gets record 1 (Alice); the first gets Bob.
  const RunResult run = Compose(nlohmann::json::array({Group(Frame(img)), Group(Frame(img, "folix2_script", 1))}), csv);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output, Warnings({"layers[0].art[0].art[0]: picture file "
                                  "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\QWG\\IMAGE\\Bob.png is missing: "
                                  "a red frame of no size stands in its place (WIDTH and HEIGHT would size it)"}));
}

TEST_F(ComposeWarningTest, ARecordWhoseQuoteNeverClosesIsToldWithTheLinesItSwallowed) {
  struct Case {
    std::string csv;
    std::string warning;
    int code = 0;
  };
  const Case cases[] = {
      {"name,code\r\nAlice,\"X\r\nBob,Y\r\nCarol,Z\r\n",
       "records.csv: record 1 (line 2) opens a quote that never closes: it swallowed the 2 lines after it"},
      {"name,code\nAlice,X\n\nBob,\"Y\nCarol,Z", "records.csv: record 2 (line 4) opens a quote that never closes: "
                                                 "it swallowed the 1 line after it"},
      // On the last line a quote can swallow no line: it takes the file's last line break into
      // its cell, or just ends with the file.
      {"name,code\r\nAlice,\"X\r\n",
       "records.csv: record 1 (line 2) opens a quote that never closes: its last cell takes in the line break that "
       "ends the file"},
      {"name,code\nAlice,\"X", "records.csv: record 1 (line 2) opens a quote that never closes: its last cell runs to "
                               "the end of the file"},
      // The titles swallow the only record: the warning tells why there is none to compose.
      {"name,\"code\rAlice,X\r",
       "records.csv: record 0 (line 1) opens a quote that never closes: it swallowed the 1 line after it", 1},
      // Quotes that close, line breaks inside them and escaped quotes are no mistake.
      {"name,code\r\n\"Al\r\nice\",\"a \"\"b\"\" \\\" c\"\r\nBob,Y\r\n", ""},
  };
  for (const Case& c : cases) {
    const RunResult quoted = ComposeScript("[name]", c.csv);
    EXPECT_EQ(quoted.code, c.code) << c.csv << quoted.output;
    if (c.warning.empty()) {
      EXPECT_EQ(quoted.output, "") << c.csv;
    } else {
      EXPECT_NE(quoted.output.find("folix-host: warning: " + c.warning + "\n"), std::string::npos) << quoted.output;
    }
  }
}

TEST_F(ComposeWarningTest, NothingComposedIsToldWithWhatTheFramesHold) {
  nlohmann::json lockedGroup = Group(Frame("[name]"));
  lockedGroup["locked"] = true;
  struct Case {
    nlohmann::json art;
    std::string warning;
  };
  const Case cases[] = {
      {nlohmann::json::array({Group(Frame("[name]", "folix_script"))}),
       "nothing was composed: no text frame holds a script (the tag folix2_script or FXTag, or \"<!--\" in its "
       "text); the text frames hold the tags folix_script"},
      {nlohmann::json::array({Frame("[name]")}),
       "nothing was composed: the scripted text frames layers[0].art[0] lie straight on their layer: only a frame "
       "in a group is composed"},
      {nlohmann::json::array({lockedGroup}),
       "nothing was composed: the scripted text frames layers[0].art[0].art[0] are locked, or in a locked group or "
       "on a hidden or locked layer"},
  };
  for (const Case& c : cases) {
    const RunResult run = Compose(c.art);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, Warnings({c.warning})) << c.art.dump();
  }
}

// The engine tells a damaged record file by its code alone; the runner names the file and the
// damage on the next line. Two whole records, a count that claims three, and the item Logo that
// the document asks for is not among the two.
TEST_F(ComposeWarningTest, ADamagedRecordFileIsNamedBesideTheEnginesAlert) {
  using artdb_test::RecordBuilder;
  RecordBuilder other;
  other.name = "Other";
  std::string file = artdb_test::RecordFile({RecordBuilder().Stored(), other.Stored()});
  file[3] = 3;
  const fs::path orba = dir / "root" / "C/Users/standin/Documents/Adobe/Illustrator/ORBA";
  fs::create_directories(orba);
  std::ofstream(orba / "Parts.ORB", std::ios::binary) << file;
  const nlohmann::json doc = nlohmann::json::parse(runner::ReadFile(FOLIX_SOURCE_DIR "/examples/artdb/document.json"));
  std::ofstream(dir / "artdb.json", std::ios::binary) << doc.dump();
  std::ofstream(dir / "parts.csv", std::ios::binary) << "part\r\nLogo\r\n";
  const RunResult run = Runner("compose --document artdb.json --csv parts.csv --root root --out out", dir);
  EXPECT_EQ(run.code, 1) << "the engine's error alert fails the run\n" << run.output;
  const std::string alert = "compose: error alert: Error=4f52423f, ?BRO (caller : AI Notifier, selector : AI Notify)\n";
  const std::string told = "compose: record file C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA\\Parts.ORB "
                           "is damaged: its count claims 3 records, but its " +
                           std::to_string(file.size()) + " bytes hold only 2 of them\n";
  EXPECT_NE(run.output.find(alert + told), std::string::npos) << run.output;
}

}  // namespace
