// ComposeFrame through the stand-in host with the output seam recording: what becomes of the
// source frame, the result group and its tags, the transforms, and the calls of the output loop.
#include "engine/layout/ComposeFrame.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "MergeFixture.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/LayoutOutput.h"
#include "engine/layout/StyleContexts.h"
#include "frame/text/UnicodeText.h"
#include "host/core/Failures.h"
#include "engine/ArtChildren.h"

namespace {

// The recorders append to these, and SetUp empties them before each test.
std::vector<std::string> gCalls;
std::string gShown;
std::vector<RealPoint> gPoints;  // where each character was drawn, document co-ordinates

std::string Line(const char* what, int16_t k) {
  const LayoutElement& e = Element(k);
  char line[160];
  std::snprintf(line, sizeof line, "%s %d %.2f %.2f %.2f %.2f", what, k, e.x, e.y, e.w, e.h);
  return line;
}

// One point text per drawn character, inside the group, made the current point text so that
// groups and ruby find a glyph under them.
void RecordText(ArtHandle group, int16_t k) {
  const LayoutElement& e = Element(k);
  // The call is recorded before the point text is made, so a host refusal below still leaves the
  // character in gCalls and gShown.
  gCalls.push_back(Line("text", k) + " " + e.text.character);
  gShown += e.text.character;
  RealPoint at{e.x, e.y};
  // Layout positions are frame-local. They are turned into document co-ordinates before being
  // recorded and used as the anchor.
  LayoutOutputCalls().ToDocumentPoint(&at);
  gPoints.push_back(at);
  ArtHandle t = nullptr;
  if (sAITextFrame->NewPointText(kPlaceInsideOnTop, group, kHorizontalText, at, &t) != kNoErr) return;
  char16_t units[8] = {};
  // A single UTF-8 character fits in eight UTF-16 units, and the loop below counts the units up to
  // the terminator.
  Utf8ToUtf16(e.text.character, units, 8);
  TextRangeRef range = nullptr;
  sAITextFrame->GetTextRange(t, &range);
  int32_t n = 0;
  while (units[n] != 0) ++n;
  sATETextRange->InsertAfter(range, reinterpret_cast<const TextUnit*>(units), n);
  sATETextRange->Release(range);
  // Makes this point text current for the engine. first_element is set only while still negative,
  // so it keeps the first character drawn in the run.
  TextRunStateData& run = Engine()->TextRunState;
  run.point_text = t;
  run.last_text_element = k;
  if (run.first_element < 0) run.first_element = k;
}
// Records the first element, count, kind and size; the test for combined characters matches on
// "group 0 2 0 ".
void RecordGroup(ArtHandle, int16_t first, int16_t count, int16_t kind, double w, double h, RealPoint*) {
  char line[160];
  std::snprintf(line, sizeof line, "group %d %d %d %.2f %.2f", first, count, kind, w, h);
  gCalls.push_back(line);
}
void RecordRuby(ArtHandle, int16_t first, int16_t count, double spacing, double offset, double, double, RealPoint*) {
  char line[160];
  std::snprintf(line, sizeof line, "ruby %d %d %.2f %.2f", first, count, spacing, offset);
  gCalls.push_back(line);
}
void RecordBox(ArtHandle, int16_t k, ArtHandle, bool) { gCalls.push_back(Line("body", k)); }
void RecordRule(ArtHandle, int16_t k) { gCalls.push_back(Line("rule", k)); }
void RecordTable(ArtHandle, int16_t k) { gCalls.push_back(Line("table", k)); }
void RecordCell(ArtHandle, int16_t, int16_t k) { gCalls.push_back(Line("cell", k)); }
void RecordObject(ArtHandle, int16_t k) { gCalls.push_back(Line("object", k)); }

// A turn counter-clockwise by degrees with no translation, in the host's a, b, c, d order.
RealMatrix Rotation(double degrees) {
  const double r = degrees * M_PI / 180.0;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// The turn of a matrix, whatever its translation (the rotation uses 3.141593 for pi).
void ExpectTurn(const RealMatrix& m, const RealMatrix& want) {
  // Only the linear part is compared, at 1e-6, since the engine's pi differs from M_PI after the
  // sixth decimal.
  EXPECT_NEAR(m.a, want.a, 1e-6);
  EXPECT_NEAR(m.b, want.b, 1e-6);
  EXPECT_NEAR(m.c, want.c, 1e-6);
  EXPECT_NEAR(m.d, want.d, 1e-6);
}

class ComposeFrameTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    gCalls.clear();
    gShown.clear();
    gPoints.clear();
    // Every output call is routed to a recorder, so no test draws through the engine's own output.
    LayoutOutputSeam& out = LayoutOutputCalls();
    out.DrawTextElement = RecordText;
    out.DrawCombinedChars = RecordGroup;
    out.DrawRubyText = RecordRuby;
    out.DrawBackgroundBox = RecordBox;
    out.DrawHorizontalRule = RecordRule;
    out.DrawTableBorder = RecordTable;
    out.DrawTableCell = RecordCell;
    out.PlaceInlineObject = RecordObject;
  }
  void TearDown() override {
    // The output seam is reset first, then the layout list and style contexts must be empty,
    // proving that ComposeFrame freed them.
    ResetLayoutOutput();
    EXPECT_EQ(LayoutElements.count, 0);
    EXPECT_EQ(LayoutElements.entries, nullptr);
    EXPECT_EQ(StyleContexts.count, 0);
    MergeTest::TearDown();
  }

  void Turn(ArtHandle art, double degrees) {
    RealMatrix m = Rotation(degrees);
    ASSERT_EQ(sAITransformArt->TransformArt(art, &m, 1.0, 0x7F), kNoErr);
  }
  static int16_t TypeOf(ArtHandle art) {
    int16_t type = -1;
    sAIArt->GetArtType(art, &type);
    return type;
  }
  static bool Called(const std::string& prefix) {
    // rfind from position 0 tests only whether the call starts with prefix.
    for (const std::string& c : gCalls) {
      if (c.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  static RealPoint Centre(const RealRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

TEST_F(ComposeFrameTest, MarkupOnlyFrameIsReplacedByTheGroup) {
  // The frame is 300 by 200, and the body is laid out from (0, 0) in frame space. The leading
  // blanks and trailing CR LF outside the markup are not enough to keep the frame.
  ArtHandle f = AreaText({10, 200, 310, 0}, u"  <HTML><BODY>Hi there</BODY></HTML>\r\n");
  EXPECT_EQ(ComposeFrame(f, 0, 0), 0);
  EXPECT_FALSE(Alive(f));
  const std::vector<ArtHandle> art = LayerArt();
  ASSERT_EQ(art.size(), 1u);
  EXPECT_EQ(TypeOf(art[0]), kGroupArt);
  // "Hi there" has eight characters, the space included, and each gets one point text.
  EXPECT_EQ(Children(art[0]).size(), 8u);  // a point text per drawn character
  EXPECT_EQ(gShown, "Hi there");
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ(gCalls[0], "body 0 0.00 0.00 300.00 200.00");
}

TEST_F(ComposeFrameTest, AWordOutsideTheMarkupStaysInTheFrame) {
  ArtHandle f = AreaText({10, 200, 310, 0}, u"Word <HTML><BODY>Hi</BODY></HTML> end");
  ComposeFrame(f, 0, 0);
  ASSERT_TRUE(Alive(f));
  // Only the markup is cut out, so the blanks on both sides of it remain as two spaces.
  EXPECT_EQ(Text(f), u"Word  end");
  const std::vector<ArtHandle> art = LayerArt();
  ASSERT_EQ(art.size(), 2u);
  // The group goes in front of the surviving frame.
  EXPECT_EQ(TypeOf(art[0]), kGroupArt);
  EXPECT_EQ(art[1], f);
  EXPECT_EQ(gShown, "Hi");
}

TEST_F(ComposeFrameTest, WithoutBodyTheFrameIsOnlyTurned) {
  for (const std::u16string& text : {std::u16string(u"Just text"), std::u16string(u"<HTML>no body</HTML>")}) {
    ArtHandle f = AreaText({10, 200, 110, 100}, text);
    const RealPoint before = Centre(PathBounds(f));
    // With no BODY nothing is laid out, and the frame is only turned 30 degrees about its own
    // centre.
    ComposeFrame(f, 0, 30);
    ASSERT_TRUE(Alive(f));
    EXPECT_EQ(Text(f), text);
    EXPECT_EQ(LayerArt().size(), 1u);
    ExpectTurn(Matrix(f), Rotation(30));
    const RealPoint after = Centre(PathBounds(f));
    EXPECT_NEAR(after.h, before.h, 1e-6);
    EXPECT_NEAR(after.v, before.v, 1e-6);
    sAIArt->DisposeArt(f);
  }
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(ComposeFrameTest, ARotatedFrameIsLaidOutUprightAndPutBack) {
  ArtHandle f = AreaText({0, 50, 100, 0}, u"x <HTML><BODY>y</BODY></HTML>");
  Turn(f, 30);
  const RealMatrix matrix = Matrix(f);
  const RealRect bounds = PathBounds(f);
  ComposeFrame(f, 0, 0);
  ASSERT_FALSE(gCalls.empty());
  // The frame is laid out as if upright at its 100 by 50 size, then its matrix and path are put
  // back as they were.
  EXPECT_EQ(gCalls[0], "body 0 0.00 0.00 100.00 50.00");
  ExpectMatrixNear(Matrix(f), matrix);
  ExpectRectNear(PathBounds(f), bounds);
  // The group took the frame's turn: its character stands where the frame's first line does.
  const std::vector<ArtHandle> art = LayerArt();
  ASSERT_EQ(art.size(), 2u);
  ExpectTurn(Matrix(Children(art[0])[0]), matrix);
}

TEST_F(ComposeFrameTest, ASingularMatrixLeavesTheFrameAlone) {
  ArtHandle f = PointText({10, 100}, u"x <HTML><BODY>y</BODY></HTML>");
  RealMatrix flat{1, 0, 0, 0, 0, 0};
  // A zero row makes the matrix singular, and the frame must then keep it unchanged while its body
  // is still drawn.
  if (sAITransformArt->TransformArt(f, &flat, 1.0, 0x7F) != kNoErr) GTEST_SKIP() << "the host refuses the matrix";
  const RealMatrix before = Matrix(f);
  ComposeFrame(f, 0, 0);
  ASSERT_TRUE(Alive(f));
  ExpectMatrixNear(Matrix(f), before);
  EXPECT_EQ(gShown, "y");
}

// The frame centre is (100, 50). The character drawn at (0, v) is expected at (150 - v, -50), a
// quarter turn about that centre.
TEST_F(ComposeFrameTest, BodyRotateTurnsTheGroupAboutTheFrameCentre) {
  ArtHandle f = AreaText({0, 100, 200, 0}, u"<HTML><BODY ROTATE=90>x</BODY></HTML>");
  ComposeFrame(f, 0, 0);
  const std::vector<ArtHandle> art = LayerArt();
  ASSERT_EQ(art.size(), 1u);
  ArtHandle text = Children(art[0])[0];
  ExpectTurn(Matrix(text), Rotation(90));
  // Where it was drawn, turned a quarter about (100, 50).
  ASSERT_EQ(gPoints.size(), 1u);
  const RealPoint drawn = gPoints[0];
  EXPECT_NEAR(drawn.h, 0, 1e-3);  // the frame's left edge
  RealPoint anchor{};
  ASSERT_EQ(sAITextFrame->GetPointTextAnchor(text, &anchor), kNoErr);
  EXPECT_NEAR(anchor.h, 100 - (drawn.v - 50), 1e-3);
  EXPECT_NEAR(anchor.v, 50 + (drawn.h - 100), 1e-3);

  // A frame that keeps a word gets back only the run's own turn.
  ArtHandle kept = AreaText({0, 100, 200, 0}, u"a <HTML><BODY ROTATE=90>x</BODY></HTML>");
  // The kept frame gets back only the 30-degree run turn, while its character carries the body's
  // 90 on top, giving 120.
  ComposeFrame(kept, 0, 30);
  ASSERT_TRUE(Alive(kept));
  ExpectTurn(Matrix(kept), Rotation(30));
  ExpectTurn(Matrix(Children(LayerArt()[0])[0]), Rotation(120));
}

TEST_F(ComposeFrameTest, ScriptedFrameLeavesAnEmptiedCopyAndTags) {
  ArtHandle f = AreaText({0, 100, 200, 0}, u"<HTML><BODY>x</BODY></HTML>");
  // A script tag makes the group tagged and leaves an emptied copy of the frame inside it. The two
  // object-type tags are copied to the group.
  Tag(f, "folix2_script", "^A");
  Tag(f, "qudl_object_type", "card");
  Tag(f, "vrn_object_type", std::string(100, 'v'));
  ComposeFrame(f, 0, 0);
  const std::vector<ArtHandle> art = LayerArt();
  ASSERT_EQ(art.size(), 1u);
  ArtHandle group = art[0];
  EXPECT_EQ(TagOf(group, "folix2_group"), "true");
  EXPECT_EQ(TagOf(group, "qudl_object_type"), "card");
  // The 100-character value reaches the group cut to 79 characters.
  EXPECT_EQ(TagOf(group, "vrn_object_type"), std::string(79, 'v'));
  const std::vector<ArtHandle> children = Children(group);
  ASSERT_EQ(children.size(), 2u);
  ArtHandle copy = children[1];  // drawn text went on top of it
  EXPECT_EQ(TagOf(copy, "folix2_frame"), "true");
  EXPECT_EQ(TagOf(copy, "folix2_script"), "^A");
  EXPECT_EQ(Text(copy), u"");

  // Without a script tag the group gets no group tag.
  ArtHandle plain = AreaText({0, 100, 200, 0}, u"<HTML><BODY>x</BODY></HTML>");
  ComposeFrame(plain, 0, 0);
  EXPECT_EQ(TagOf(LayerArt()[0], "folix2_group"), "<none>");
}

TEST_F(ComposeFrameTest, AGroupTheHostRefusesLosesNoText) {
  ArtHandle f = AreaText({0, 100, 200, 0}, u"a <HTML><BODY>x</BODY></HTML>");
  // The host refuses the group, so the frame keeps all its text and nothing is drawn.
  host::InjectFailure({"AI Art Suite", "NewArt"});
  ComposeFrame(f, 0, 0);
  host::ClearFailures();
  ASSERT_TRUE(Alive(f));
  EXPECT_EQ(Text(f), u"a <HTML><BODY>x</BODY></HTML>");
  EXPECT_EQ(LayerArt().size(), 1u);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(ComposeFrameTest, RangeIsRemovedByStoryOffsets) {
  // The pair counts two units in the story and one character in the list.
  ArtHandle f = AreaText({0, 100, 200, 0}, u"\U0002000B <HTML><BODY>\U0002000Bx</BODY></HTML> y");
  ComposeFrame(f, 0, 0);
  EXPECT_EQ(Text(f), u"\U0002000B  y");
  EXPECT_EQ(gShown, "\xF0\xA0\x80\x8Bx");
}

TEST_F(ComposeFrameTest, AMarkupOnlyThreadTakesItsFollowers) {
  std::vector<ArtHandle> frames = {AreaText({0, 100, 50, 0}, u"<HTML><BODY>long text</BODY></HTML>"),
                                   AreaText({60, 100, 110, 0}, u"")};
  // Registering both frames in the thread table lets ComposeFrame find the follower and clear its
  // slot when it is disposed.
  ASSERT_EQ(sAITextFrame->Link(frames[0], frames[1]), kNoErr);
  g().ThreadFrameTable[0] = frames[0];
  g().ThreadFrameTable[1] = frames[1];
  ComposeFrame(frames[0], 0, 0);
  EXPECT_FALSE(Alive(frames[0]));
  EXPECT_FALSE(Alive(frames[1]));
  EXPECT_EQ(g().ThreadFrameTable[1], nullptr);
  EXPECT_EQ(gShown, "long text");
}

// One frame reaches every recorder: two combined characters, ruby, a one-cell table, a rule and an
// image.
TEST_F(ComposeFrameTest, GroupsRubyTablesAndObjectsReachTheOutput) {
  ArtHandle f = AreaText({0, 200, 300, 0},
                         u"<HTML><BODY><KUMIMOJI>12</KUMIMOJI><SOUND VAL=\"かんじ\">漢字</SOUND>"
                         u"<TABLE BORDER=1><TR><TD>c</TD></TR></TABLE><HR><IMG SRC=\"a.png\" WIDTH=20 HEIGHT=10>"
                         u"</BODY></HTML>");
  ComposeFrame(f, 0, 0);
  EXPECT_TRUE(Called("group 0 2 0 "));
  EXPECT_TRUE(Called("ruby "));
  EXPECT_TRUE(Called("table "));
  EXPECT_TRUE(Called("cell "));
  EXPECT_TRUE(Called("rule "));
  EXPECT_TRUE(Called("object "));
  // An object tag outside the body is parsed and let go.
  ArtHandle g2 = AreaText({0, 200, 300, 0}, u"<IMG SRC=\"b.png\"><HTML><IMG SRC=\"c.png\"></HTML>");
  ComposeFrame(g2, 0, 0);
}

}  // namespace
