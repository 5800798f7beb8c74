// Reading and writing a text frame's script, and the comment forms of older scripts.
#include "frame/FrameScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/Suites.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"

namespace {

using host::doc::Art;

// Acquires the four suites the script code uses from the host fixture, and gives each test a fresh
// document with one layer. The suite pointers are globals, so TearDown nulls them before the
// fixture goes away.
class FrameScriptTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    sAIArt = Acquire<ArtSuite>(kAIArtSuite, 20);
    sAITag = Acquire<TagSuite>(kAITagSuite, 4);
    sAITextFrame = Acquire<TextFrameSuite>(kAITextFrameSuite, 4);
    sATETextRange = Acquire<TextRangeSuite>(kATETextRangeSuite, 1);
    doc = host::doc::documents().newDocument();
    layer = doc->addLayer(0, "Layer 1");
  }
  void TearDown() override {
    sAIArt = nullptr;
    sAITag = nullptr;
    sAITextFrame = nullptr;
    sATETextRange = nullptr;
    HostFixture::TearDown();
  }

  // A point-text frame placed at the bottom of the layer; its story gets the text only when the
  // text is not empty.
  Art* Frame(const std::u16string& text = u"") {
    Art* a = doc->create(kTextFrameArt);
    doc->makeTextFrame(a, kPointTextType, 0);
    doc->place(a, kPlaceInsideOnBottom, layer->group);
    if (!text.empty()) a->text->thread->story->insert(0, text);
    return a;
  }
  static ArtHandle H(Art* a) { return host::doc::toHandle<ArtHandle>(a->handle); }
  static std::string Read(Art* a) {
    char buffer[kFrameScriptMax + 1] = "untouched";
    return ReadFrameScript(H(a), buffer) == kNoErr ? std::string(buffer) : std::string("<none>");
  }

  host::doc::Document* doc = nullptr;
  host::doc::Layer* layer = nullptr;
};

// Pieces are the base tag, then _1, _2 and so on. The empty _2 still counts as present, reading
// stops at the missing _4, and _5 is never read.
TEST_F(FrameScriptTest, ScriptInPiecesIsReadUpToTheFirstMissingPiece) {
  Art* a = Frame();
  a->tags = {{"folix2_script", "string", "A"}, {"folix2_script_1", "string", "B"},
             {"folix2_script_2", "string", ""}, {"folix2_script_3", "string", "C"},
             {"folix2_script_5", "string", "lost"}};
  EXPECT_EQ(Read(a), "ABC");
  // A null buffer is accepted and still returns kNoErr.
  EXPECT_EQ(ReadFrameScript(H(a), nullptr), kNoErr);
}

// Only "string" tags count. Script tags come first, then comments in the frame's text, then the
// old tag. A locked frame is read from its script tags only, and only text frames fall back to the
// old tag.
TEST_F(FrameScriptTest, WhereTheScriptIsFound) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<host::doc::Tag> tags;
    bool locked;
    std::string script;
  } cases[] = {
      {"tags win over text", u"<!--x-->", {{"folix2_script", "string", "[t]"}}, false, "[t]"},
      {"comments in the text", u"a<!--名前-->b", {}, false, "a[名前]b"},
      {"old tag when the text has no comment", u"plain", {{"FXTag", "string", "<!--n-->"}}, false, "[n]"},
      {"text before the old tag", u"<!--a-->", {{"FXTag", "string", "b"}}, false, "[a]"},
      {"a tag of another type is none", u"plain", {{"folix2_script", "text", "x"}}, false, "<none>"},
      {"locked frame: only the tags", u"<!--a-->", {{"FXTag", "string", "b"}}, true, "<none>"},
      {"locked frame with script tags", u"", {{"folix2_script", "string", "s"}}, true, "s"},
      {"nothing", u"plain text", {}, false, "<none>"},
  };
  for (const Case& c : cases) {
    Art* a = Frame(c.text);
    a->tags = c.tags;
    a->locked = c.locked;
    EXPECT_EQ(Read(a), c.script) << c.what;
  }
  Art* group = doc->create(kGroupArt);
  doc->place(group, kPlaceInsideOnBottom, layer->group);
  group->tags = {{"FXTag", "string", "g"}};
  EXPECT_EQ(Read(group), "<none>") << "only text frames fall back to the old tag";
}

// 1000 bytes are written as five pieces of 200. A 450-byte script then leaves pieces of 200, 200
// and 50, and _3 and _4 from the longer script are removed.
TEST_F(FrameScriptTest, WritingCutsPiecesAndRemovesWhatALongerScriptLeft) {
  Art* a = Frame();
  WriteFrameScript(H(a), std::string(1000, 'x').c_str());
  ASSERT_EQ(a->tags.size(), 5u);
  WriteFrameScript(H(a), (std::string(400, 'y') + std::string(50, 'z')).c_str());
  std::vector<std::pair<std::string, std::size_t>> pieces;
  for (const auto& t : a->tags) pieces.emplace_back(t.name, t.value.size());
  EXPECT_EQ(pieces, (std::vector<std::pair<std::string, std::size_t>>{
                        {"folix2_script", 200}, {"folix2_script_1", 200}, {"folix2_script_2", 50}}));
  EXPECT_EQ(Read(a), std::string(400, 'y') + std::string(50, 'z'));

  // An empty script removes every piece.
  WriteFrameScript(H(a), "");
  EXPECT_TRUE(a->tags.empty());
}

// The limit applies to the raw text before comments are converted. "<!--n-->" plus 1995 z is 2003
// bytes, cut to 2000, so "[n]" plus 1992 z gives 1995. With 1991 z and the emoji, the 4-byte emoji
// would pass 2000, so it is dropped: 1999 raw bytes become 1994.
TEST_F(FrameScriptTest, ALongScriptIsCutBeforeACharacterThatDoesNotFitAndSaysSo) {
  std::string threeByte;
  for (int i = 0; i < 667; ++i) threeByte += "字";  // 2,001 bytes
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<host::doc::Tag> tags;
    std::size_t bytes;
    bool cut;
  } cases[] = {
      {"fits", u"", {{"folix2_script", "string", std::string(2000, 'a')}}, 2000, false},
      {"one byte over", u"", {{"folix2_script", "string", std::string(2001, 'a')}}, 2000, true},
      {"tags of three-byte characters", u"", {{"folix2_script", "string", threeByte}}, 1998, true},
      {"comments in a longer text", u"<!--n-->" + std::u16string(1995, u'z'), {}, 1995, true},
      {"comments in a text that fits", u"<!--n-->" + std::u16string(1990, u'z'), {}, 1993, false},
      {"a surrogate pair on the edge", u"<!--n-->" + std::u16string(1991, u'z') + u"😀", {}, 1994, true},
      {"old tag", u"", {{"FXTag", "string", threeByte}}, 1998, true},
  };
  for (const Case& c : cases) {
    Art* a = Frame(c.text);
    a->tags = c.tags;
    char buffer[kFrameScriptMax + 1];
    // Preset to the opposite of the expected value, so the check shows ReadFrameScript actually
    // wrote it.
    bool cut = !c.cut;
    ASSERT_EQ(ReadFrameScript(H(a), buffer, &cut), kNoErr) << c.what;
    EXPECT_EQ(std::strlen(buffer), c.bytes) << c.what;
    EXPECT_EQ(cut, c.cut) << c.what;
  }
}

// Image comments become an IMG tag with a field reference, dropping any "=[...]" part. Barcode
// comments become a BARCODE tag with their attributes. Other comments become "[name]", and a stray
// "-->" becomes "]".
TEST(TagComments, CommentFormsBecomeMarkupAndFieldReferences) {
  const std::string image = "<HTML><BODY><IMG SRC=\"file://[folix:image]\"></BODY></HTML>";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<!--folix:image-->", image},
      {"<!--folix:image=[Path]-->", image},
      {"<!--folix:image_2-->", "<HTML><BODY><IMG SRC=\"file://[folix:image_2]\"></BODY></HTML>"},
      {"<!--folix:barcode DATA=1-->", "<HTML><BODY><BARCODE DATA=1></BODY></HTML>"},
      // Inside a barcode comment a field reference opens with a quote; the first "-->" ends
      // the barcode.
      {"<!--folix:barcode DATA=<!--code-->", "<HTML><BODY><BARCODE DATA=\"[code></BODY></HTML>"},
      {"a<!--Name-->b-->", "a[Name]b]"},
      {"no comment", "no comment"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertTagCommentsText(c.in), c.out) << c.in;

  // Each image comment expands to a whole HTML line, so 400 of them exceed the limit and the
  // result is cut to exactly kFrameScriptMax.
  std::string many;
  for (int i = 0; i < 400; ++i) many += "<!--folix:image-->";
  EXPECT_EQ(ConvertTagCommentsText(many).size(), kFrameScriptMax);
}

}  // namespace
