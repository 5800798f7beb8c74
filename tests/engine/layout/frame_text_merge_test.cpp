// MergeFrameText through the stand-in host: which frames are merged, where the merged frame
// goes, what it carries over, and what is left when the host refuses a frame.
#include "engine/layout/FrameTextMerge.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "MergeFixture.h"
#include "host/core/Alerts.h"
#include "engine/layout/MergeTextRead.h"
#include "engine/layout/MergeTextWrite.h"
#include "host/doc/TextRefs.h"

namespace {

// The matrix is built in the order {a, b, c, d, tx, ty} with no translation. For 30 degrees, a = d
// = cos 30 ≈ 0.866, b = 0.5 and c = -0.5.
RealMatrix TurnMatrix(double degrees) {
  const double r = degrees * M_PI / 180.0;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

class FrameTextMergeTest : public MergeTest {
 protected:
  void Rotate(ArtHandle art, double degrees) {
    RealMatrix m = TurnMatrix(degrees);
    ASSERT_EQ(sAITransformArt->TransformArt(art, &m, 1.0, 0x7F), kNoErr);
  }
  // Options are numbered from 1, so option n goes into slot n-1. snprintf cuts the text at 1023
  // bytes plus the terminator.
  void SetOption(int n, const char* text) { std::snprintf(g().opt_string[n - 1], 1024, "%s", text); }
  // Three threaded area frames side by side; the first carries a script tag.
  std::vector<ArtHandle> Thread(const std::u16string& text) {
    // The frames are 50 points wide and 20 tall, with 10-point gaps between them. Only the first
    // holds text, and linking 0→1→2 makes one story that flows through all three.
    std::vector<ArtHandle> frames = {AreaText({10, 200, 60, 180}, text), AreaText({70, 200, 120, 180}, u""),
                                     AreaText({130, 200, 180, 180}, u"")};
    EXPECT_EQ(sAITextFrame->Link(frames[0], frames[1]), kNoErr);
    EXPECT_EQ(sAITextFrame->Link(frames[1], frames[2]), kNoErr);
    Tag(frames[0], "folix2_script", "x");
    // The thread is mirrored into the engine's global frame table. A merge rewrites this table
    // with the new frames, and a refused follower must leave it as it was.
    for (size_t i = 0; i < frames.size(); ++i) g().ThreadFrameTable[i] = frames[i];
    return frames;
  }
  // Counts exact matches of one suite/entry name in the call log. Callers take the difference of
  // two counts, because the log keeps entries from earlier in the test.
  static int CallsTo(const std::string& entry) {
    int n = 0;
    for (const std::string& e : host::CallLog()) n += e == entry;
    return n;
  }
};

// Even with a caret field and a B tag, this point text comes back as the same handle. Its
// rotation, text and place on the layer are untouched, and no engine table is left allocated.
TEST_F(FrameTextMergeTest, TextWithoutInlineWorkIsReturnedInPlace) {
  ArtHandle frame = PointText({40, 300}, u"Dear ^[Name] and <B>friends</B>");
  Rotate(frame, 30);
  const RealMatrix before = Matrix(frame);

  EXPECT_EQ(MergeFrameText(frame, 0, 0), frame);
  ExpectMatrixNear(Matrix(frame), before);
  EXPECT_EQ(Text(frame), u"Dear ^[Name] and <B>friends</B>");
  EXPECT_EQ(LayerArt(), std::vector<ArtHandle>{frame});
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, OnlyControlCharactersRemoveTheFrameUnlessItHasAScript) {
  // "^$1\r" holds nothing printable. The unscripted frame is deleted and nullptr is returned.
  ArtHandle plain = AreaText({10, 200, 110, 100}, u"^$1\r");
  EXPECT_EQ(MergeFrameText(plain, 0, 0), nullptr);
  EXPECT_FALSE(Alive(plain));
  EXPECT_TRUE(LayerArt().empty());
  ExpectTablesFreed();

  ArtHandle scripted = AreaText({10, 200, 110, 100}, u"<I>\r</I>");
  Tag(scripted, "folix2_script", "<I>\r</I>");
  Rotate(scripted, 45);
  const RealMatrix before = Matrix(scripted);
  // The scripted frame also yields nullptr, but it survives with its text and its 45-degree
  // rotation.
  EXPECT_EQ(MergeFrameText(scripted, 0, 0), nullptr);
  ASSERT_TRUE(Alive(scripted));
  ExpectMatrixNear(Matrix(scripted), before);
  EXPECT_EQ(Text(scripted), u"<I>\r</I>");
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, AStoryLongerThanTheListIsLeftWholeWithAnAlert) {
  // The story is 8 + kMergeListMax + 4 code units long, so it cannot fit in a list of
  // kMergeListMax entries. The frame is returned whole and one error alert is raised.
  const std::u16string text = u"<B>a</B>" + std::u16string(kMergeListMax, u'x') + u"tail";
  ArtHandle frame = AreaText({10, 200, 110, 100}, text);
  Tag(frame, "folix2_script", "x");
  EXPECT_EQ(MergeFrameText(frame, 0, 0), frame);
  EXPECT_EQ(Text(frame), text);
  EXPECT_EQ(LayerArt(), std::vector<ArtHandle>{frame});
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].kind, host::Alert::kError);
  ExpectTablesFreed();

  // One character less is merged.
  ArtHandle fits = AreaText({10, 200, 110, 100}, u"<B>a</B>" + std::u16string(kMergeListMax - 8, u'x'));
  Tag(fits, "folix2_script", "x");
  ArtHandle merged = MergeFrameText(fits, 0, 0);
  ASSERT_NE(merged, fits);
  // The B tags are dropped in the merge, so the text is "a" followed by the run of kMergeListMax -
  // 8 x's.
  EXPECT_EQ(Text(merged), u"a" + std::u16string(kMergeListMax - 8, u'x'));
  // The count is still one, because a merge that succeeds raises no alert.
  EXPECT_EQ(host::Alerts().size(), 1u);
}

TEST_F(FrameTextMergeTest, AScriptLongerThanItsBufferIsLeftWholeWithAnAlert) {
  g().fxtg = 1;
  g().fxcr = 1;
  // In the frame's text, the script is the template's only copy.
  const std::u16string commented = u"<!--x-->" + std::u16string(1000, u'あ') + u"END";
  ArtHandle inText = AreaText({10, 200, 110, 100}, commented);
  // A script too long for its buffer makes the merge return the frame itself, with its text
  // unchanged, and raise an error alert.
  EXPECT_EQ(MergeFrameText(inText, 0, 0), inText);
  EXPECT_EQ(Text(inText), commented);
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].kind, host::Alert::kError);

  // In the tags: 2,100 bytes in pieces of 200 would compose without their tail.
  ArtHandle inTags = AreaText({10, 200, 110, 100}, u"old");
  // The base tag plus nine numbered pieces come to 200 + 8 × 200 + 300 = 2,100 bytes.
  Tag(inTags, "folix2_script", std::string(200, 'a'));
  for (int n = 1; n <= 9; ++n) Tag(inTags, ("folix2_script_" + std::to_string(n)).c_str(), std::string(n == 9 ? 300 : 200, 'a'));
  EXPECT_EQ(MergeFrameText(inTags, 0, 0), inTags);
  EXPECT_EQ(Text(inTags), u"old");
  EXPECT_EQ(host::Alerts().size(), 2u);
  // Newest art is listed first: inTags was made after inText, and neither frame was replaced.
  EXPECT_EQ(LayerArt(), (std::vector<ArtHandle>{inTags, inText}));
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, BlanksArePrintable) {
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"^$1 ");
  // The control sequence is dropped but the trailing blank counts as printable. The frame is
  // therefore merged into a new one rather than removed, as the frame at the top of the
  // control-character test was.
  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, frame);
  EXPECT_EQ(Text(merged), u" ");
}

TEST_F(FrameTextMergeTest, RotatedAreaTextIsMergedUprightAndTurnedBack) {
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"^#Hi");
  Tag(frame, "note", "kept");
  Rotate(frame, 30);
  const RealMatrix matrix = Matrix(frame);
  const RealRect bounds = PathBounds(frame);

  // The log is cleared and switched on just before the merge, so it holds only the merge's own
  // transforms.
  host::doc::documents().transformLog.clear();
  host::doc::documents().logTransforms = true;
  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, frame);
  EXPECT_FALSE(Alive(frame));
  EXPECT_EQ(Text(merged), u"Hi");
  ExpectMatrixNear(Matrix(merged), matrix);
  ExpectRectNear(PathBounds(merged), bounds);
  // Tags other than the script tag are copied onto the merged frame.
  EXPECT_EQ(TagOf(merged, "note"), "kept");
  EXPECT_EQ(LayerArt(), std::vector<ArtHandle>{merged});
  // The writing saw an upright frame: one turn away and one back, line widths never scaled.
  ASSERT_EQ(host::doc::documents().transformLog.size(), 2u);
  for (const auto& t : host::doc::documents().transformLog) EXPECT_EQ(t.flags & 16, 0);
  // The first transform has b = sin(-30°) = -0.5, the turn that brings the frame upright before
  // writing.
  EXPECT_NEAR(host::doc::documents().transformLog[0].matrix.b, -0.5, 1e-9);
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, PathTextKeepsItsPathStyleAndRange) {
  ArtHandle path = Rectangle({10, 200, 110, 100});
  PathStyle style{};
  style.strokePaint = 1;
  style.stroke.width = 2.5;
  ASSERT_EQ(sAIPathStyle->SetPathStyle(path, &style), kNoErr);
  ArtHandle frame = nullptr;
  // The values 0.5 and 2.5 set the text's start and end along the path, and both are read back
  // unchanged from the merged frame.
  ASSERT_EQ(sAITextFrame->NewOnPathText(kPlaceAboveAll, nullptr, kVerticalText, path, 0.5, 2.5, &frame), kNoErr);
  Range(frame).insertAfter(u"on path<I></I>");
  Tag(frame, "folix2_script", "x");

  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  int16_t kind = 0, orientation = 0;
  Real start = 0, end = 0;
  EXPECT_EQ(sAITextFrame->GetType(merged, &kind), kNoErr);
  EXPECT_EQ(kind, kOnPathTextType);
  EXPECT_EQ(sAITextFrame->GetOrientation(merged, &orientation), kNoErr);
  EXPECT_EQ(orientation, kVerticalText);
  // Merging vertical text leaves the engine's writing direction set to 1.
  EXPECT_EQ(g().writing_direction, 1);
  EXPECT_EQ(sAITextFrame->GetOnPathTextRange(merged, &start, &end), kNoErr);
  EXPECT_EQ(start, 0.5);
  EXPECT_EQ(end, 2.5);
  ArtHandle mergedPath = nullptr;
  PathStyle got{};
  ASSERT_EQ(sAITextFrame->GetPathObject(merged, &mergedPath), kNoErr);
  ASSERT_EQ(sAIPathStyle->GetPathStyle(mergedPath, &got), kNoErr);
  EXPECT_EQ(got.strokePaint, 1);
  EXPECT_EQ(got.stroke.width, 2.5);
  EXPECT_EQ(Text(merged), u"on path");
}

TEST_F(FrameTextMergeTest, EqualNeighboursAreInsertedAsOneRun) {
  // SIZE=+1 makes "ab" 15 points against the 12-point default. Each run of equal neighbours is
  // inserted by a single InsertAfter, so the two runs give two calls.
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"<FONT SIZE=+1>ab</FONT>cd");
  Tag(frame, "folix2_script", "x");
  host::SetCallLogEnabled(true);
  ArtHandle merged = MergeFrameText(frame, 0, 0);
  host::SetCallLogEnabled(false);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Text(merged), u"abcd");
  EXPECT_EQ(CallsTo("ATE TextRange Suite/InsertAfter"), 2);
  const double sizes[] = {15, 15, 12, 12};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CharAt(merged, i).getReal(kCharSize), sizes[i]) << i;
}

TEST_F(FrameTextMergeTest, InAFeatureScopeEachStyleIsMadeOnceAndReleasedAtTheEnd) {
  // This counts character and paragraph feature references alive before the loop. Each pass must
  // end at the same count, so the merge leaves no feature alive.
  const size_t liveBefore = host::doc::textRefs().charFeatures.size() + host::doc::textRefs().paraFeatures.size();
  for (bool scoped : {false, true}) {
    ArtHandle frame = AreaText({10, 200, 110, 100}, u"<FONT SIZE=+1>a</FONT>b<FONT SIZE=+1>c</FONT>d");
    Tag(frame, "folix2_script", "x");
    const int inserts = CallsTo("ATE TextRange Suite/InsertAfter");
    const int chars = CallsTo("ATE CharFeatures Suite/New"), paras = CallsTo("ATE ParaFeatures Suite/New");
    ArtHandle merged = nullptr;
    host::SetCallLogEnabled(true);
    {
      // std::optional lets one loop run the same merge both without and with an
      // InlineFeatureScope. The inner braces end the scope while logging is still on, so its
      // releases are counted too.
      std::optional<InlineFeatureScope> scope;
      if (scoped) scope.emplace();
      merged = MergeFrameText(frame, 0, 0);
    }
    host::SetCallLogEnabled(false);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Text(merged), u"abcd");
    EXPECT_EQ(CallsTo("ATE TextRange Suite/InsertAfter") - inserts, 4);
    // Without the scope, each of the four runs makes its own features. With it, the two distinct
    // sizes need 2 character features and a single paragraph feature is shared.
    EXPECT_EQ(CallsTo("ATE CharFeatures Suite/New") - chars, scoped ? 2 : 4) << scoped;
    EXPECT_EQ(CallsTo("ATE ParaFeatures Suite/New") - paras, scoped ? 1 : 4) << scoped;
    const double sizes[] = {15, 12, 15, 12};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CharAt(merged, i).getReal(kCharSize), sizes[i]) << i;
    EXPECT_EQ(host::doc::textRefs().charFeatures.size() + host::doc::textRefs().paraFeatures.size(), liveBefore);
  }
}

// A horizontal scale of 150 lies above the limit the test names and is read back as 100.0. A
// vertical scale of 0.5 lies under it and is kept.
TEST_F(FrameTextMergeTest, ScalesAboveTenThousandPercentAreWrittenAsHundred) {
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"^#xy");
  ate::CharFeatures wide(ate);
  wide.setReal(kCharHorizontalScale, 150.0);
  wide.setReal(kCharVerticalScale, 0.5);
  // This covers characters 0 to 4 of "^#xy"; after the merge, x and y are characters 0 and 1.
  SetChars(frame, 0, 4, wide);

  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(CharAt(merged, 0).getReal(kCharHorizontalScale), 100.0);
  EXPECT_EQ(CharAt(merged, 1).getReal(kCharVerticalScale), 0.5);
}

TEST_F(FrameTextMergeTest, CharacterParagraphAndKerningFeaturesAreCarriedOver) {
  // A document moji kumi set is added, so it can be fetched as item 0 of the document resources
  // and checked by name later.
  doc->mojiKumiSets.push_back(u"文書の組");
  ArtHandle frame = AreaText({10, 200, 210, 100}, u"ab<I></I>");
  Tag(frame, "folix2_script", "x");
  FontKey mincho = nullptr;
  ASSERT_EQ(sAIFont->FindFont("StandinMincho-Regular", &mincho), kNoErr);
  TextFontRef minchoText = nullptr;
  ASSERT_EQ(sAIFont->TextFontFromFont(mincho, &minchoText), kNoErr);
  ate::CharFeatures first(ate);
  first.setFont(minchoText);
  first.setReal(kCharSize, 20);
  first.setInt(kCharTracking, 50);
  first.setBool(kCharFill, true);
  FxColor red{};
  red.kind = kThreeColor;
  red.red = 1;
  first.setColor(kCharFillColor, red);
  // Only character 0 gets these features, so character 1 keeps the 12-point default checked below.
  SetChars(frame, 0, 1, first);
  ate::Story story = StoryOf(frame);
  // A manual kern of 30 is set at index 1, while index 0 keeps metric kerning.
  story.setKern(1, 30);
  ate::ParaFeatures para(ate);
  para.setInt(kParaJustification, kCenterJustify);
  KinsokuRef weak = nullptr;
  MojiKumiRef own = nullptr;
  ASSERT_EQ(sATEKinsokuSet->Item(kApplicationResources, 1, &weak), kNoErr);
  ASSERT_EQ(sATEMojiKumiSet->Item(kDocumentResources, 0, &own), kNoErr);
  para.setKinsoku(weak);
  para.setMojiKumi(own);
  story.whole().setLocalParaFeatures(para);

  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(Text(merged), u"ab");
  ate::CharFeatures a = CharAt(merged, 0);
  FontKey key = nullptr;
  ASSERT_EQ(sAIFont->FontFromTextFont(a.getFont(), &key), kNoErr);
  EXPECT_EQ(key, mincho);
  EXPECT_EQ(a.getReal(kCharSize), 20);
  EXPECT_EQ(a.getInt(kCharTracking), 50);
  EXPECT_EQ(a.getColor(kCharFillColor).red, 1);
  EXPECT_EQ(CharAt(merged, 1).getReal(kCharSize), 12);
  EXPECT_EQ(StoryOf(merged).kerning(1), (std::pair<int32_t, int32_t>{kManualKern, 30}));
  EXPECT_EQ(StoryOf(merged).kerning(0).first, kMetricKern);
  ate::ParaFeatures p = ParaAt(merged, 0);
  EXPECT_EQ(p.getInt(kParaJustification), kCenterJustify);
  char name[kSetNameField];
  ASSERT_TRUE(KinsokuSetName(p.getKinsoku(), name));
  EXPECT_STREQ(name, "弱い禁則");
  ASSERT_TRUE(MojiKumiSetName(p.getMojiKumi(), name));
  EXPECT_STREQ(name, "文書の組");
}

TEST_F(FrameTextMergeTest, ThreadedStoryIsMergedIntoANewThread) {
  std::vector<ArtHandle> old = Thread(u"<I>one two three four five six seven eight nine ten eleven twelve</I>");
  std::vector<RealRect> bounds;
  for (ArtHandle f : old) bounds.push_back(PathBounds(f));

  ArtHandle merged = MergeFrameText(old[0], 0, 0);
  ASSERT_NE(merged, nullptr);
  for (ArtHandle f : old) EXPECT_FALSE(Alive(f));
  // The merged frames take the old frames' places in ThreadFrameTable slot by slot. They keep
  // their frame indices and bounds, and slot 3 stays empty.
  EXPECT_EQ(g().ThreadFrameTable[0], merged);
  for (int i = 0; i < 3; ++i) {
    ArtHandle f = g().ThreadFrameTable[i];
    ASSERT_TRUE(Alive(f)) << i;
    int32_t index = -1;
    EXPECT_EQ(sAITextFrame->GetFrameIndex(f, &index), kNoErr);
    EXPECT_EQ(index, i);
    ExpectRectNear(PathBounds(f), bounds[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(g().ThreadFrameTable[3], nullptr);
  EXPECT_EQ(StoryText(merged), u"one two three four five six seven eight nine ten eleven twelve");
  // Only the three merged frames remain on the layer, because the old ones were deleted.
  EXPECT_EQ(LayerArt().size(), 3u);
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, ARefusedFrameLosesNothing) {
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"^#Hi");
  Rotate(frame, 30);
  const RealMatrix before = Matrix(frame);
  // Failing the first NewInPathText makes the merge hand back the original frame, with its text
  // and rotation as before.
  host::InjectFailure({kAITextFrameSuite, "NewInPathText"});

  EXPECT_EQ(MergeFrameText(frame, 0, 0), frame);
  ASSERT_TRUE(Alive(frame));
  EXPECT_EQ(Text(frame), u"^#Hi");
  ExpectMatrixNear(Matrix(frame), before);
  EXPECT_EQ(LayerArt(), std::vector<ArtHandle>{frame});  // no copy of the path left behind
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, ARefusedFollowerLeavesTheOldThreadWhole) {
  std::vector<ArtHandle> old = Thread(u"<I>one two three four five six</I>");
  host::FailureRule second{kAITextFrameSuite, "NewInPathText"};
  // Setting nth = 2 fails only the second NewInPathText call. The first new frame, which was
  // already made, must not remain on the layer.
  second.nth = 2;
  host::InjectFailure(second);

  EXPECT_EQ(MergeFrameText(old[0], 0, 0), old[0]);
  for (ArtHandle f : old) EXPECT_TRUE(Alive(f));
  EXPECT_EQ(LayerArt(), (std::vector<ArtHandle>{old[2], old[1], old[0]}));
  EXPECT_EQ(StoryText(old[0]), u"<I>one two three four five six</I>");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g().ThreadFrameTable[i], old[static_cast<size_t>(i)]);
  ExpectTablesFreed();
}

TEST_F(FrameTextMergeTest, CharactersBeyondSixteenBitsAreReadAndWrittenWhole) {
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"a\U0001F600b<I></I>");
  Tag(frame, "folix2_script", "x");
  int16_t count = 0;
  CharEntry* list = ReadFrameCharacters(frame, false, 1, &count);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(count, 10);
  // The pair is stored in entry 1 as one 4-byte UTF-8 sequence.
  EXPECT_EQ(std::string(list[1].character, 4), "\xF0\x9F\x98\x80");
  EXPECT_EQ(std::string(list[2].character), "b");
  // The list is released with std::free. FreeInlineTables releases the engine tables the read
  // filled before the merge reads them again.
  std::free(list);
  FreeInlineTables();

  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Text(merged), u"a\U0001F600b");
}

TEST_F(FrameTextMergeTest, ShiftJisEngineTextIsReadAndWrittenInItsOwnBytes) {
  // With charset 0 the entries hold the characters' own bytes rather than UTF-8. The count is
  // again 10: two kanji, a, and the seven tag characters.
  g().charset = 0;
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"漢字a<I></I>");
  Tag(frame, "folix2_script", "x");
  int16_t count = 0;
  CharEntry* list = ReadFrameCharacters(frame, false, 0, &count);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(count, 10);
  EXPECT_EQ(std::string(list[0].character), "\x8A\xBF");
  std::free(list);
  FreeInlineTables();

  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Text(merged), u"漢字a");
}

TEST_F(FrameTextMergeTest, AScriptedRequestRebuildsTheTextFromTheScriptFirst) {
  const std::string script = "<IF ^$1 = \"A\">yes</IF><ELSE>no</IF>";
  // The script is evaluated with option 1 set to A and then to B. The merged text comes from the
  // script's result, not from the stale text, and the script tag is kept.
  for (const char* option : {"A", "B"}) {
    ArtHandle frame = AreaText({10, 200, 110, 100}, u"stale text");
    Tag(frame, "folix2_script", script);
    SetOption(1, option);
    g().fxtg = 1;
    g().fxcr = 1;
    ArtHandle merged = MergeFrameText(frame, 0, 0);
    ASSERT_NE(merged, nullptr) << option;
    EXPECT_EQ(Text(merged), std::string(option) == "A" ? u"yes" : u"no");
    EXPECT_EQ(TagOf(merged, "folix2_script"), script);
  }
  // Without a record the frame is merged with the text it has.
  g().fxcr = 0;
  // With fxcr 0, the merged text is the frame's own text with ^# dropped, even though a script is
  // present.
  ArtHandle frame = AreaText({10, 200, 110, 100}, u"^#kept");
  Tag(frame, "folix2_script", script);
  ArtHandle merged = MergeFrameText(frame, 0, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Text(merged), u"kept");
}

}  // namespace
