// A table script filled over the field channel and composed by one request, as FOLIX2 sends it:
// a cell's value changes the table's column widths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComposeFixture.h"

namespace {

class ComposeTableTest : public ComposeFixture {
 protected:
  struct Drawn {
    std::u16string text;
    double x, y;
  };
  // The point texts drawn inside art, frontmost (drawn last) first.
  static void CollectTexts(const Art* art, std::vector<Drawn>& out) {
    if (art->type == kTextFrameArt && art->text->thread != nullptr) {
      const std::u16string& text = art->text->thread->story->text();
      if (!text.empty()) out.push_back({text, art->text->matrix.tx, art->text->matrix.ty});
    }
    for (const Art* child : art->children) CollectTexts(child, out);
  }
};

// The second column's cell only holds the field, the first and the fourth (and two more) only
// the spanning cell of the second row, in a table narrower than its cells: with "あ>" the share
// left for the columns without content is negative.
TEST_F(ComposeTableTest, ATableNarrowerThanItsCellsWithSpannedColumnsComposes) {
  ASSERT_NE(LoadTestPlugin("FieldTable"), nullptr);
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  host::doc::Layer* layer = AddLayer("L1");
  Art* targets[2];
  for (Art*& target : targets) {
    target = Group(layer->group);
    Frame(target)->tags = {{"folix2_script", "string",
                            "<HTML><BODY><TABLE WIDTH=1><TR><TH></TH><TH>[A]</TH></TR>"
                            "<TR><TD COLSPAN=4></TD><TD></TD></TR></TABLE></BODY></HTML>"}};
  }
  ResetComposeSeam();  // the real merge and layout

  Compose(Low(targets[0]), 1);  // あ
  Compose(Low(targets[1]), 2);  // あ>

  std::vector<Drawn> one, two;
  CollectTexts(targets[0], one);
  CollectTexts(targets[1], two);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].text, u"あ");
  // The column is as narrow as its widest character: ">" goes under "あ".
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].text, u"あ");
  EXPECT_EQ(two[0].text, u">");
  EXPECT_DOUBLE_EQ(two[0].x, two[1].x);
  EXPECT_LT(two[0].y, two[1].y);
}

}  // namespace
