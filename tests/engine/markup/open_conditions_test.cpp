// The conditions a frame's script leaves open, as the interpreter's run left them and as the
// engine's line of debug output tells them and reads them back: how many levels no /IF closed,
// and whether each was composed, whatever decided it (here SET values).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/markup/OpenConditions.h"
#include "inline_fixture.h"

namespace inline_test {
namespace {

class OpenConditionsTest : public InlineTest {};

TEST_F(OpenConditionsTest, TheLevelsLeftOpenAreToldWithWhetherEachWasComposed) {
  const std::string twentyTwo = [] {
    std::string script;
    for (int i = 0; i < 22; ++i) script += "<IF ^$1 = \"A\">x";
    return script;
  }();
  struct Case {
    const char* name;
    std::string script, option1, told;  // told: the line's end after "ends with ", or none
  };
  const Case cases[] = {
      {"an IF on a SET value", "<SET V=2>A</SET><IF ^$2 = \"A\">x", "", "1 open IF levels, composed: 1\n"},
      {"an ELIF on a SET value", "<SET V=2>A</SET><IF ^$2 = \"B\">x</IF><ELIF ^$2 = \"A\">y", "",
       "1 open IF levels, composed: 1\n"},
      {"an ELSE after a taken branch", "<IF ^$1 = \"A\">x</IF><ELSE>y", "A", "1 open IF levels, composed: 0\n"},
      {"levels inside a false one", "<IF ^$1 = \"A\">x<IF ^$1 = \"B\">y<ELSE>z", "A",
       "3 open IF levels, composed: 100\n"},
      {"levels past those kept", twentyTwo, "A", "22 open IF levels, composed: 11111111111111111111\n"},
      // A value's own run keeps its levels apart; closed levels are not told of.
      {"an IF left open in a value", "^$1 after", "<B>v</B><IF ^$2 = \"Z\">w", ""},
      {"closed levels", "<IF ^$1 = \"A\">x</IF><ELSE>y</IF>", "A", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetOption(1, c.option1);
    FreeInlineState(&state_);
    ConditionLevels left;
    Run(c.script, 200.0, &left);
    const std::string line =
        state_.if_depth > 0 ? OpenConditionsLine(0x5A1B2C3D, state_.if_depth, left) : std::string();
    EXPECT_EQ(line, c.told.empty() ? "" : "Quirewell-Engine: frame 5A1B2C3D ends with " + c.told);
    if (line.empty()) continue;
    const std::optional<OpenConditions> read = ReadOpenConditions(line);
    ASSERT_TRUE(read.has_value()) << line;
    EXPECT_EQ(read->frame, 0x5A1B2C3D);
    EXPECT_EQ(read->depth, state_.if_depth);
    for (int level = 1; level <= read->depth; ++level) EXPECT_EQ(read->Composed(level), left.ActiveAt(level)) << level;
  }
}

// Other debug output, and a line cut or changed, tell of nothing.
TEST_F(OpenConditionsTest, OnlyAWholeLineIsReadBack) {
  const std::string head = "Quirewell-Engine: frame 5A1B2C3D ends with ";
  for (const std::string& line : {std::string("some other program's output\n"), head + "1 open IF levels, composed: 1",
                                  head + "0 open IF levels, composed: \n", head + "2 open IF levels, composed: 1\n",
                                  head + "1 open IF levels, composed: 2\n", head + "1 open IF levels, composed: 1\nx",
                                  head + "-1 open IF levels, composed: 1\n",
                                  head + "21 open IF levels, composed: 111111111111111111111\n"})
    EXPECT_FALSE(ReadOpenConditions(line).has_value()) << line;
}

}  // namespace
}  // namespace inline_test
