// Marker texts: the shared line reader, tag lines set as string tags, custom-colour text.
#include "engine/artdb/MarkerLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "engine/EngineHostFixture.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Runs against the host fixture, so parsed tags can be set on real art.
class MarkerLinesTest : public EngineHostTest {
 protected:
  void TearDown() override {
    // Drops tags that were parsed but never applied before the base fixture tears down, so none
    // carry into the next test.
    DropPendingTags();
    EngineHostTest::TearDown();
  }
  ArtHandle NewPath() {
    ArtHandle art = nullptr;
    EXPECT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art), kNoErr);
    return art;
  }
  std::string Tag(ArtHandle art, const char* name, const char* type = kTagTypeString) {
    char value[512];
    if (sAITag->GetTag(art, name, type, value, sizeof value) != kNoErr) return "<none>";
    return value;
  }
  int32_t TagCount(ArtHandle art) {
    int32_t count = 0;
    // The call's error is ignored, so a failure reads as zero tags.
    sAITag->CountTags(art, &count);
    return count;
  }
};

TEST_F(MarkerLinesTest, LinesAreCutIntoFieldsOneSyntaxEach) {
  // Each case runs one syntax over one text and lists the fields of every line it keeps.
  struct Case {
    const char* name;
    std::string text;
    const MarkerLineSyntax& syntax;
    Lines lines;
  } cases[] = {
      {"TagLine", "Tag = \"A\\tB\", \"string\", \"note\"", kTagLines, {{"Tag", "A\tB", "string", "note"}}},
      {"BlanksKeptInQuotes", "Tag=\"a b\" , x y", kTagLines, {{"Tag", "a b", "xy"}}},
      {"EscapesOnlyInQuotes", "K=a\\n,\"\\r\\n\"", kTagLines, {{"K", "a\\n", "\r\n"}}},
      {"CommentsAndEmptyLinesSkipped", "'Tag=x\r\r  \rK=1", kTagLines, {{"K", "1"}}},
      {"TabsAndLineFeedsDropped", "K\t=\n\"a\tb\"\r\n", kTagLines, {{"K", "ab"}}},
      {"TagLinesKeepDoubledBackslashes", "K=\"a\\\\b\"", kTagLines, {{"K", "a\\\\b"}}},
      {"PlacedLinesHalveThem", "K=\"a\\\\b\"", kPlacedFileLines, {{"K", "a\\b"}}},
      {"LinkLinesEndAtLineFeeds", "a = \"x\"\r\nb = \"y\"\r\n", kLinkFileLines, {{"a", "x"}, {"b", "y"}}},
      {"LineCut", "K=" + std::string(600, 'v'), kTagLines, {{"K", std::string(255, 'v')}}},
      {"PlacedLineCutAt255", "K=\"" + std::string(300, 'v') + "\",2", kPlacedFileLines,
       {{"K", std::string(252, 'v')}}},
      {"CustomColorIsOneLine", "=\"a\"\r,b", kCustomColorText, {{"", "a\r", "b"}}},
  };
  // PlacedLineCutAt255 shows that the cut counts the whole line: K=" takes 3 of its 255 bytes,
  // leaving 252 v's. Tag lines keep doubled backslashes while placed-file lines halve them, which
  // is why placed names in other tests are written doubled.
  for (const Case& c : cases) EXPECT_EQ(ReadMarkerLines(c.text.c_str(), c.syntax), c.lines) << c.name;
}

TEST_F(MarkerLinesTest, StringTagsAreSetOnTheNextArt) {
  ParseTagLines(
      "Tag = \"A\\tB\", \"string\", \"note\"\r"
      "Tag = \"x\", \"number\", \"count\"\r"
      "Tag = \"lost\", \"string\", \"\"\r"
      "Other = \"y\", \"string\", \"other\"\r");
  // Two of the four lines enter the table.
  EXPECT_EQ(g().orba_tag_count, 2);
  ArtHandle path = NewPath();
  ApplyStringTags(path);
  EXPECT_EQ(Tag(path, "note"), "A\tB");
  EXPECT_EQ(Tag(path, "count", "number"), "<none>");
  // Only one tag reaches the art, the string tag named note; the number-typed line sets nothing.
  EXPECT_EQ(TagCount(path), 1);
  EXPECT_EQ(g().orba_tag_count, 0);
  // Applying empties and releases the table, so the next art gets nothing.
  EXPECT_EQ(g().orba_tag_table, nullptr);

  // A second tag marker replaces the first one's tags.
  ParseTagLines("Tag = \"1\", \"string\", \"first\"");
  // The second parse discards the first table instead of adding to it.
  ParseTagLines("Tag = \"2\", \"string\", \"second\"");
  ArtHandle next = NewPath();
  ApplyStringTags(next);
  EXPECT_EQ(Tag(next, "first"), "<none>");
  EXPECT_EQ(Tag(next, "second"), "2");
}

TEST_F(MarkerLinesTest, TheTableHoldsFiveHundredTags) {
  std::string text;
  for (int i = 0; i < 510; ++i) text += "Tag=\"v\",\"string\",\"n" + std::to_string(i) + "\"\r";
  ParseTagLines(text.c_str());
  // Of 510 lines only kTagTableMax are kept, the first 500, so n499 is set and n500 is not.
  EXPECT_EQ(g().orba_tag_count, kTagTableMax);
  ArtHandle path = NewPath();
  ApplyStringTags(path);
  EXPECT_EQ(Tag(path, "n499"), "v");
  EXPECT_EQ(Tag(path, "n500"), "<none>");
}

TEST_F(MarkerLinesTest, CustomColorTextIsReadAndSetsNothing) {
  ParseCustomColorLine("= \"Spot 1\", 0.1, 0.2, 0.3, 0.4");
  // The line is parsed, but no custom colour is recorded.
  EXPECT_EQ(g().orba_custom_color_count, 0);
}

}  // namespace
