/*
 * Tests how the host lays text out and hands it to the text engine. The fixture walks a frame's
 * lines and glyph runs through the engine's iterator suites and records each run's characters and
 * glyph origins. The tests check those origins against the host fonts' fixed advances (half an em
 * for Latin letters, an em for kana), auto leading of 1.2 times the size, justification with a
 * first-line indent, vertical text, the frame matrix and text flowing between linked frames. Every
 * frame, iterator, line and run reference taken is released once read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DocSuites.h"

namespace {

// One glyph run as read back from the engine: its characters, and one origin per glyph in the
// order the engine gives them.
struct RunInfo {
  std::u16string text;
  std::vector<RealPoint> origins;
};

class TextFrameTest : public DocFixture {
 protected:
  // The caller owns the returned reference and must release it, as Lines and the matrix test do;
  // on failure the EXPECT records it and null comes back.
  TextFrameRef AteFrame(ArtHandle f) {
    TextFrameRef r = nullptr;
    EXPECT_EQ(frames->GetATETextFrame(f, &r), kNoErr);
    return r;
  }

  // Gives one vector of runs per line, in the iterators' order. Each loop stops as soon as IsDone
  // fails or reports done, so a failing iterator ends the walk instead of looping on. Runs and
  // lines are released inside their loops, and iterators after them.
  std::vector<std::vector<RunInfo>> Lines(ArtHandle f) {
    std::vector<std::vector<RunInfo>> out;
    TextFrameRef fr = AteFrame(f);
    TextLinesIteratorRef it = nullptr;
    EXPECT_EQ(ateFrame->GetTextLinesIterator(fr, &it), kNoErr);
    for (uint8_t done = 0; lines->IsDone(it, &done) == kNoErr && !done; lines->Next(it)) {
      TextLineRef l = nullptr;
      EXPECT_EQ(lines->Item(it, &l), kNoErr);
      GlyphRunsIteratorRef rit = nullptr;
      EXPECT_EQ(line->GetGlyphRunsIterator(l, &rit), kNoErr);
      out.emplace_back();
      for (uint8_t rd = 0; runs->IsDone(rit, &rd) == kNoErr && !rd; runs->Next(rit)) {
        GlyphRunRef g = nullptr;
        EXPECT_EQ(runs->Item(rit, &g), kNoErr);
        RunInfo info;
        TextUnit buf[256];
        int32_t n = 0;
        EXPECT_EQ(run->GetContents(g, buf, 256, &n), kNoErr);
        // Only the n units the engine reported are kept; a run longer than the 256-unit buffer is
        // not expected in these tests.
        info.text.assign(reinterpret_cast<char16_t*>(buf), static_cast<size_t>(n));
        int32_t count = 0;
        // The first call, with a null buffer of size 0, only asks how many origins there are; the
        // second fills a buffer of exactly that size.
        EXPECT_EQ(run->GetOrigins(g, nullptr, 0, &count), kNoErr);
        info.origins.resize(static_cast<size_t>(count));
        EXPECT_EQ(run->GetOrigins(g, info.origins.data(), count, &count), kNoErr);
        out.back().push_back(info);
        run->Release(g);
      }
      runs->Release(rit);
      line->Release(l);
    }
    lines->Release(it);
    ateFrame->Release(fr);
    return out;
  }
};

// The host's matrix has y pointing up, so a rotation by pi/6 gives m.b = sin(pi/6) = 0.5 > 0; the
// engine's copy has b and c negated for its y-down space.
TEST_F(TextFrameTest, TextEngineSeesTheMatrixWithBAndCNegated) {
  ArtHandle f = PointText({50, 60}, u"abc");
  RealMatrix rot;
  ASSERT_EQ(math->RealMatrixSetRotate(&rot, M_PI / 6), kNoErr);
  ASSERT_EQ(transform->TransformArt(f, &rot, 1, 0x7F), kNoErr);
  RealMatrix m, te;
  ASSERT_EQ(frames->GetTextFrameMatrix(f, &m), kNoErr);
  TextFrameRef fr = AteFrame(f);
  ASSERT_EQ(ateFrame->GetMatrix(fr, &te), kNoErr);
  ateFrame->Release(fr);
  EXPECT_DOUBLE_EQ(te.a, m.a);
  EXPECT_DOUBLE_EQ(te.b, -m.b);
  EXPECT_DOUBLE_EQ(te.c, -m.c);
  EXPECT_DOUBLE_EQ(te.d, m.d);
  EXPECT_GT(m.b, 0);  // y up: a counter-clockwise turn
  // Undoing the negation, inverting and transforming puts the frame back upright at the origin.
  te.b = -te.b;
  te.c = -te.c;
  ASSERT_EQ(math->RealMatrixInvert(&te), kNoErr);
  ASSERT_EQ(transform->TransformArt(f, &te, 1, 0x7F), kNoErr);
  ASSERT_EQ(frames->GetTextFrameMatrix(f, &m), kNoErr);
  EXPECT_NEAR(m.a, 1, 1e-12);
  EXPECT_NEAR(m.b, 0, 1e-12);
  EXPECT_NEAR(m.tx, 0, 1e-12);
  EXPECT_NEAR(m.ty, 0, 1e-12);
  // The determinant is 1 x 4 - 2 x 2 = 0, so inversion is refused, and d keeps its value because a
  // refused inversion leaves the matrix as it was.
  RealMatrix singular{1, 2, 2, 4, 0, 0}, copy = singular;
  EXPECT_EQ(math->RealMatrixInvert(&copy), kBadParameterErr);
  EXPECT_EQ(copy.d, singular.d);
}

// Setting "d" to 24 pt splits "c" from "d" on the second line, and the CR forms a run of its own.
// The second origin of "ab" is 10 + 6 = 16, one half-em glyph after the anchor.
TEST_F(TextFrameTest, GlyphRunsBreakAtFeatureChangesAndControlCharacters) {
  ArtHandle f = PointText({10, 100}, u"ab\rcd");
  ate::Story s = ate::Story::of(Range(f), ate);
  ate::TextRange d = s.range(4, 5);
  ate::CharFeatures big(ate);
  big.setReal(kCharSize, 24);
  d.setLocalCharFeatures(big);
  auto ls = Lines(f);
  ASSERT_EQ(ls.size(), 2u);
  ASSERT_EQ(ls[0].size(), 2u);
  EXPECT_EQ(ls[0][0].text, u"ab");
  EXPECT_EQ(ls[0][1].text, u"\r");
  ASSERT_EQ(ls[0][0].origins.size(), 2u);
  EXPECT_DOUBLE_EQ(ls[0][0].origins[1].h, 16);  // 10 + 0.5 em of 12 pt
  EXPECT_DOUBLE_EQ(ls[0][0].origins[1].v, 100);
  ASSERT_EQ(ls[1].size(), 2u);
  EXPECT_EQ(ls[1][0].text, u"c");
  EXPECT_EQ(ls[1][1].text, u"d");
  // The second line is one auto-leading pitch (1.2 x the first line's 12 pt) lower.
  EXPECT_DOUBLE_EQ(ls[1][0].origins[0].v, 100 - 14.4);
  EXPECT_DOUBLE_EQ(ls[1][1].origins[0].h, 16);
}

// The indent counts as part of the line before it is justified. For centring with -6: the line is
// 12 - 6 = 6 wide, so it starts at 10 - 3 = 7 and its first glyph sits at 7 - 6 = 1. For right
// with -6: 10 - 6 - 6 = -2.
TEST_F(TextFrameTest, PointTextLinesTakeTheFirstLineIndentBeforeJustifying) {
  struct Case {
    int32_t justification;
    double indent, first;  // x of the first glyph, the line being 12 pt wide (two 0.5-em letters)
  } cases[] = {{kLeftJustify, -6, 4},    {kLeftJustify, 3, 13},   {kCenterJustify, -6, 1},
               {kRightJustify, -6, -2},  {kLeftJustify, 0, 10}};
  for (const Case& c : cases) {
    ArtHandle f = PointText({10, 100}, u"ab");
    ate::ParaFeatures p(ate);
    p.setInt(kParaJustification, c.justification);
    p.setReal(kParaFirstLineIndent, c.indent);
    ate::Story::of(Range(f), ate).whole().setLocalParaFeatures(p);
    auto ls = Lines(f);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_DOUBLE_EQ(ls[0][0].origins[0].h, c.first) << c.justification << " " << c.indent;
    EXPECT_DOUBLE_EQ(ls[0][0].origins[1].h, c.first + 6);
  }
}

// Vertical text keeps the anchor's h. The second glyph lies one em (12 pt) below the first, at v =
// 100 - 12 = 88.
TEST_F(TextFrameTest, VerticalPointTextRunsDownFromTheAnchor) {
  ArtHandle f = PointText({100, 100}, u"あい", kVerticalText);
  auto ls = Lines(f);
  ASSERT_EQ(ls.size(), 1u);
  ASSERT_EQ(ls[0][0].origins.size(), 2u);
  EXPECT_DOUBLE_EQ(ls[0][0].origins[1].h, 100);
  EXPECT_DOUBLE_EQ(ls[0][0].origins[1].v, 88);
}

// Linking gives both frames one story. The lone point text is story 0 because it comes first in
// the tree, and a and b are frames 0 and 1 of story 1. b's own "tail" follows a's text in the
// joined story.
TEST_F(TextFrameTest, LinkedFramesShareAStoryAndFlowText) {
  ArtHandle p1 = Rectangle({0, 30, 60, 0});
  ArtHandle p2 = Rectangle({100, 30, 160, 0});
  ArtHandle lone = PointText({0, 200}, u"x");
  ArtHandle a = nullptr, b = nullptr;
  ASSERT_EQ(frames->NewInPathText(kPlaceBelowAll, nullptr, kHorizontalText, p1, &a), kNoErr);
  ASSERT_EQ(frames->NewInPathText(kPlaceBelowAll, nullptr, kHorizontalText, p2, &b), kNoErr);
  Range(a).insertAfter(u"0123456789\rABCDEFGHIJ\rabcdefghij");
  Range(b).insertAfter(u"tail");
  ASSERT_EQ(frames->Link(a, b), kNoErr);
  uint8_t linked = 0;
  EXPECT_EQ(frames->PartOfLinkedText(b, &linked), kNoErr);
  EXPECT_EQ(linked, 1);
  EXPECT_EQ(frames->PartOfLinkedText(lone, &linked), kNoErr);
  EXPECT_EQ(linked, 0);
  int32_t sa = -1, sb = -1, sl = -1, fa = -1, fb = -1;
  frames->GetStoryIndex(a, &sa);
  frames->GetStoryIndex(b, &sb);
  frames->GetStoryIndex(lone, &sl);
  frames->GetFrameIndex(a, &fa);
  frames->GetFrameIndex(b, &fb);
  EXPECT_EQ(sl, 0);  // first in the tree
  EXPECT_EQ(sa, 1);
  EXPECT_EQ(sb, 1);
  EXPECT_EQ(fa, 0);
  EXPECT_EQ(fb, 1);
  // 30 pt high: two 12-pt lines fit (9.6 + 14.4 + 2.4 = 26.4), the third flows on.
  ate::TextRange ra = Range(a), rb = Range(b);
  // Two lines of 11 characters each ("0123456789\r" and "ABCDEFGHIJ\r") fit, so frame a ends at
  // 22.
  EXPECT_EQ(ra.start(), 0);
  EXPECT_EQ(ra.end(), 22);
  EXPECT_EQ(rb.start(), 22);
  EXPECT_EQ(rb.contents(), u"abcdefghijtail");
  // Disposing a frame with its own path object leaves no stale tree entry.
  ArtHandle path = nullptr;
  ASSERT_EQ(frames->GetPathObject(b, &path), kNoErr);
  // Disposing b also disposes its path, so the path's handle is refused afterwards, and a, now
  // alone in its story, no longer counts as linked.
  ASSERT_EQ(art->DisposeArt(b), kNoErr);
  int16_t type;
  EXPECT_EQ(art->GetArtType(path, &type), kBadParameterErr);
  EXPECT_EQ(frames->PartOfLinkedText(a, &linked), kNoErr);
  EXPECT_EQ(linked, 0);
}

// Every face gives the same advance for each listed code point: half an em for most, an em for
// some, none for a carriage return. A code point above the 16-bit range is read as well.
TEST_F(TextFrameTest, FontsHaveFixedAdvances) {
  int32_t n = 0;
  ASSERT_EQ(fonts->CountFonts(&n), kNoErr);
  ASSERT_EQ(n, 9);  // four families, each regular and bold, and a regular face without bold
  struct Case {
    uint32_t cp;
    Real ems;
  } cases[] = {{0x41, 0.5}, {0x20, 0.5}, {0x0D, 0}, {0xFF71, 0.5}, {0x3042, 1}, {0x1F600, 1}};
  FontKey key = nullptr;
  for (int32_t i = n - 1; i >= 0; --i) {
    ASSERT_EQ(fonts->IndexFontList(i, &key), kNoErr);
    for (const auto& c : cases) {
      Real ems = -1;
      EXPECT_EQ(fonts->GlyphAdvance(key, c.cp, &ems), kNoErr);
      EXPECT_EQ(ems, c.ems) << "font " << i << std::hex << ", code point " << c.cp;
    }
  }
  Real ems;
  // A key that is not in the font list gives kMissingErr rather than an advance.
  EXPECT_EQ(fonts->GlyphAdvance(reinterpret_cast<FontKey>(0x1234), 0x41, &ems), kMissingErr);
  char name[8];
  // key is left at index 0 by the descending loop; its name fills the 8-byte buffer as 7
  // characters plus the terminator.
  EXPECT_EQ(fonts->GetFontName(key, name, sizeof name), kNoErr);
  EXPECT_EQ(std::string(name).size(), 7u);  // cut to the buffer
}

}  // namespace
