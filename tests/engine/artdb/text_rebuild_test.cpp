// Stored text elements rebuilt as host text frames: paragraph and character features run by run,
// the font and set choices, the text with its breaks and kerning, and where the frame lands.
#include "engine/artdb/StoredText.h"

#include <gtest/gtest.h>

#include <variant>

#include "RebuildFixture.h"
#include "engine/artdb/FontMatch.h"
#include "engine/artdb/ShiftJisText.h"

using namespace artdb_test;
using host::doc::FeatureValue;

namespace {

// One run of a stored text element: its text bytes are copied into the run, and the optional edit
// gets the element's bytes and the run's start offset. The edit is called after the defaults are
// written, so it can overwrite any of them.
struct StoredRun {
  std::string text;
  void (*edit)(Bytes& e, std::size_t run) = nullptr;
};

// A text element of the runs; kind 0 with one path block of no segments whose matrix translates
// by (tx, ty).
Bytes Text(const std::vector<StoredRun>& runs, double tx = 0, double ty = 0) {
  // Runs follow the header back to back, so the path block starts after the last one. For two runs
  // it starts at kTextRuns + 2 * kTextRunSize, and the element adds kTextBlockSegments bytes there
  // for the block.
  const std::size_t blocks = kTextRuns + runs.size() * kTextRunSize;
  Bytes e = Element(kTextElement, blocks + kTextBlockSegments);
  // The block offset points at that same start, where the identity-plus-translation matrix is
  // written below.
  StoreInt32(e.data(), kTextBlockOffset, static_cast<int32_t>(blocks));
  StoreInt16(e.data(), kTextBlockCount, 1);
  StoreInt16(e.data(), kTextRunCount, static_cast<int16_t>(runs.size()));
  PutMatrix(e, blocks, {1, 0, 0, 1, tx, ty});
  // Each run starts filled and grey, with the fields at 588 and 592 set to 100.
  // ScalesOfZeroAreAHundredPercent reads those two fields as the horizontal and vertical scale.
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::size_t at = kTextRuns + r * kTextRunSize;
    StoreInt16(e.data(), at, 1);  // filled
    PutGray(e, at + 4, 1);
    PutFixed(e, at + 568, 12);
    PutFixed(e, at + 588, 100);
    PutFixed(e, at + 592, 100);
    // Only the text's own bytes are copied, with no terminator added.
    std::memcpy(e.data() + at + 5632, runs[r].text.data(), runs[r].text.size());
    // The edit runs last, so a test's value wins over the defaults above.
    if (runs[r].edit != nullptr) runs[r].edit(e, at);
  }
  return e;
}

class TextRebuildTest : public RebuildTest {
 protected:
  // Places the element at a target of (100, 200), which is why the translation test expects 107
  // and 209. A failed place is only a non-fatal expectation, so it returns nullptr when no top art
  // exists and callers must check before use.
  const host::doc::Art* PlaceText(const std::vector<StoredRun>& runs, double tx = 0, double ty = 0) {
    EXPECT_EQ(Place({Text(runs, tx, ty)}, 2, 100, 200), 0);
    const auto top = Top();
    if (top.empty()) return nullptr;
    return Model(top[0]);
  }
  // Follows frame, text, thread and story with no null checks, so the frame must exist.
  static const host::doc::Story& StoryOf(const host::doc::Art* frame) { return *frame->text->thread->story; }
  template <typename T>
  T Para(const host::doc::Art* frame, int32_t p, int32_t id) {
    const host::doc::FeatureSet f = StoryOf(frame).effectivePara(p, doc->paraDefaults);
    const FeatureValue* v = f.find(id);
    return v != nullptr && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
  }
  template <typename T>
  static T Char(const host::doc::Art* frame, int32_t i, int32_t id) {
    const FeatureValue* v = StoryOf(frame).chars().at(static_cast<std::size_t>(i)).local.find(id);
    return v != nullptr && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
  }
};

// Seven one-letter paragraphs get justification codes 0 to 6 in each run's field at 244. Codes 0,
// 1 and 6 all end up left justified.
TEST_F(TextRebuildTest, JustificationCodesMapToTheHost) {
  std::vector<StoredRun> runs;
  for (int16_t j = 0; j < 7; ++j) runs.push_back({std::string(1, static_cast<char>('a' + j)) + "\r", nullptr});
  Bytes e = Text(runs);
  // The codes are written after Text() has filled the runs, so they replace what Text() put there.
  for (int16_t j = 0; j < 7; ++j) StoreInt16(e.data(), kTextRuns + static_cast<std::size_t>(j) * kTextRunSize + 244, j);
  ASSERT_EQ(Place({e}), 0);
  const host::doc::Art* frame = Model(Top().at(0));
  const int32_t expected[] = {kLeftJustify, kLeftJustify, kCenterJustify, kRightJustify,
                              kFullJustifyLastLineLeft, kFullJustifyLastLineFull, kLeftJustify};
  for (int32_t p = 0; p < 7; ++p) EXPECT_EQ(Para<int32_t>(frame, p, kParaJustification), expected[p]) << p;
  EXPECT_DOUBLE_EQ(Para<Real>(frame, 0, kParaAutoLeadingPercentage), 1.2);
}

// Runs are joined with nothing between them, and the break inside the second run ends the single
// paragraph.
TEST_F(TextRebuildTest, RunsJoinAndABreakEndsTheParagraph) {
  const host::doc::Art* frame = PlaceText({{"AB"}, {"C\r"}});
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(StoryOf(frame).text(), u"ABC\r");
}

// A run holding only a closing break, after a plain run, adds no character. Its kern of 250 lands
// on character 1, the 'B' before it.
TEST_F(TextRebuildTest, ALoneClosingBreakWithAKernOnlyKerns) {
  auto kern = [](Bytes& e, std::size_t run) { StoreInt32(e.data(), run + 756, 250); };
  const host::doc::Art* frame = PlaceText({{"AB"}, {"\r", kern}});
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(StoryOf(frame).text(), u"AB");
  EXPECT_EQ(StoryOf(frame).kerning(1), (std::pair<int32_t, int32_t>{kManualKern, 250}));

  // After a run with automatic kerning the break is inserted.
  auto metrics = [](Bytes& e, std::size_t run) { StoreInt16(e.data(), run + 584, 1); };
  // With the flag at 584 set on the first run, the break is kept and character 0 carries metric
  // kerning instead.
  frame = PlaceText({{"AB", metrics}, {"\r", kern}});
  EXPECT_EQ(StoryOf(frame).text(), u"AB\r");
  EXPECT_EQ(StoryOf(frame).kerning(0).first, kMetricKern);
}

// A stored horizontal scale of 0 reads as 100%, giving 1.0. The vertical 50 reads as 0.5.
TEST_F(TextRebuildTest, ScalesOfZeroAreAHundredPercent) {
  auto zero = [](Bytes& e, std::size_t run) {
    PutFixed(e, run + 588, 0);
    PutFixed(e, run + 592, 50);
  };
  const host::doc::Art* frame = PlaceText({{"A", zero}});
  EXPECT_DOUBLE_EQ(Char<Real>(frame, 0, kCharHorizontalScale), 1.0);
  EXPECT_DOUBLE_EQ(Char<Real>(frame, 0, kCharVerticalScale), 0.5);
}

// Each case stores the flag at 248, the kinsoku value at 272 and the moji-kumi value at 250. A
// value equal to a set name's hash, such as 25293 for "Soft", picks that set. With the flag at 0,
// neither set is given.
TEST_F(TextRebuildTest, KinsokuAndMojiKumiSetsByNameOrHash) {
  auto& config = host::doc::documents().config;
  config.kinsokuSets = {u"Hard", u"Soft"};
  config.mojiKumiSets = {u"Wide", u"Soft"};
  EXPECT_EQ(SetNameHash(u"Soft"), 25293);
  EXPECT_EQ(SetNameHash(u"Hard"), 23504);
  struct Case {
    int16_t flag, kinsoku, mojikumi;
    std::u16string kinsokuSet, mojikumiSet;
  } cases[] = {
      {1, 0, 0, u"Soft", u""},
      {1, 1, 25293, u"Hard", u"Soft"},
      {1, 25293, 1, u"Soft", u""},  // a mojikumi value no set has: nothing set
      {0, 1, 0, u"", u""},
  };
  for (const Case& c : cases) {
    Bytes e = Text({{"A"}});
    StoreInt16(e.data(), kTextRuns + 248, c.flag);
    StoreInt16(e.data(), kTextRuns + 272, c.kinsoku);
    StoreInt16(e.data(), kTextRuns + 250, c.mojikumi);
    // Disposes the previous case's art so Top().at(0) is this case's frame.
    for (ArtHandle a : Top()) sAIArt->DisposeArt(a);
    ASSERT_EQ(Place({e}), 0);
    const host::doc::Art* frame = Model(Top().at(0));
    EXPECT_EQ(Para<host::doc::SetName>(frame, 0, kParaKinsoku).name, c.kinsokuSet) << c.kinsoku;
    EXPECT_EQ(Para<host::doc::SetName>(frame, 0, kParaMojiKumi).name, c.mojikumiSet) << c.mojikumi;
  }
}

// The host font list is replaced by two fonts whose keys differ by their index.
TEST_F(TextRebuildTest, TheStoredFontNameChoosesTheHostFont) {
  auto& fonts = host::doc::documents().config.fonts;
  fonts.clear();
  for (const char* name : {"Sans", "Kaede-Mono"}) {
    host::doc::Font font;
    font.key = 0x464E2000 + fonts.size();
    font.name = name;
    fonts.push_back(font);
  }
  // The name is stored as a length byte of 5 at 284, followed by the five letters. The stored
  // "Kaede" is enough to select the host font "Kaede-Mono".
  auto kaede = [](Bytes& e, std::size_t run) {
    e[run + 284] = 5;
    std::memcpy(e.data() + run + 285, "Kaede", 5);
  };
  const host::doc::Art* frame = PlaceText({{"A", kaede}, {"B"}});
  EXPECT_EQ(Char<uint64_t>(frame, 0, kCharFont), fonts[1].key);
  // A run whose font no pass finds keeps the previous run's.
  EXPECT_EQ(Char<uint64_t>(frame, 1, kCharFont), fonts[1].key);
}

TEST_F(TextRebuildTest, PointTextLandsOnTheTargetPlusItsStoredTranslation) {
  // The stored translation (7, 9) plus the placing target (100, 200) gives (107, 209).
  const host::doc::Art* frame = PlaceText({{"A"}}, 7, 9);
  ASSERT_NE(frame, nullptr);
  EXPECT_DOUBLE_EQ(frame->text->matrix.tx, 107);
  EXPECT_DOUBLE_EQ(frame->text->matrix.ty, 209);
}

TEST_F(TextRebuildTest, ShiftJisTextIsAppendedAsUtf16) {
  // The buffer already holds "a", so appending the three converted units leaves three units before
  // the terminator.
  TextUnit buffer[16] = {'a', 0};
  AppendShiftJisAsUtf16(buffer, "\x83\x5C" "b");  // ソb
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"a\u30BDb");
  const TextUnit tail[] = {'!', 0};
  // After '!' is appended the buffer holds four units, the count that is returned.
  EXPECT_EQ(AppendUtf16(buffer, tail), 4);
}

}  // namespace
