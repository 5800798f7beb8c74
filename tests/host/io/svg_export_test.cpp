#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/Text.h"

#include "host/doc/DocSuites.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

namespace {

// A small well-formedness check: one root, balanced and quoted tags, known entities,
// no markup characters in text. Returns "" or what is wrong.
std::string CheckXml(const std::string& s) {
  std::vector<std::string> open;
  size_t i = 0, roots = 0;
  if (s.rfind("<?xml", 0) == 0) i = s.find("?>") + 2;
  while (i < s.size()) {
    if (s[i] == '<') {
      size_t end = i + 1;
      char quote = 0;
      for (; end < s.size(); ++end) {
        if (quote) {
          if (s[end] == quote) quote = 0;
          else if (s[end] == '<') return "< inside an attribute";
        } else if (s[end] == '"' || s[end] == '\'') {
          quote = s[end];
        } else if (s[end] == '>') {
          break;
        }
      }
      if (end >= s.size()) return "unterminated tag";
      std::string tag = s.substr(i + 1, end - i - 1);
      bool closing = !tag.empty() && tag[0] == '/';
      bool empty = !tag.empty() && tag.back() == '/';
      std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" /\n", closing ? 1 : 0) - (closing ? 1 : 0));
      if (closing) {
        if (open.empty() || open.back() != name) return "mismatched </" + name + ">";
        open.pop_back();
      } else {
        if (open.empty() && ++roots > 1) return "more than one root";
        if (!empty) open.push_back(name);
      }
      i = end + 1;
    } else if (s[i] == '&') {
      size_t semi = s.find(';', i);
      std::string ent = semi == std::string::npos ? "" : s.substr(i, semi - i + 1);
      if (ent != "&amp;" && ent != "&lt;" && ent != "&gt;" && ent != "&quot;" && ent != "&apos;")
        return "bad entity at " + std::to_string(i);
      i = semi + 1;
    } else if (s[i] == '>') {
      return "> in text";
    } else {
      ++i;
    }
  }
  return open.empty() && roots == 1 ? "" : "unclosed elements";
}

class SvgExportTest : public DocFixture {};

TEST_F(SvgExportTest, ExportIsWellFormedAndShowsTextPathsAndPlacedArt) {
  ArtHandle t = PointText({100, 700}, u"A<&>\"'\x01名");
  ASSERT_EQ(tags->SetTag(t, "folix2_script", "string", "\xff"), kNoErr);
  ArtHandle p = Rectangle({10, 20, 30, 5});
  PathStyle st{};
  st.fillPaint = 1;
  st.fill.color.kind = kFourColor;
  st.fill.color.cyan = 1;  // cyan shows as green and blue
  ASSERT_EQ(style->SetPathStyle(p, &st), kNoErr);
  host::doc::Art* placed = doc->create(kPlacedArt);
  placed->placed.edit().natural = {0, 50, 80, 0};
  placed->placed.edit().file = "images/a&b.png";
  ASSERT_TRUE(doc->place(placed, kPlaceAboveAll, nullptr));
  ASSERT_EQ(layers->SetLayerTitle(nullptr, "x"), kBadParameterErr);
  LayerHandle l = nullptr;
  ASSERT_EQ(layers->GetNthLayer(0, &l), kNoErr);
  ASSERT_EQ(layers->SetLayerTitle(l, "<\xc3\x28>"), kNoErr);  // not UTF-8

  std::string svg = host::io::ExportSvg(*doc);
  EXPECT_EQ(CheckXml(svg), "") << svg;
  // The run of printable characters, escaped, with one x per glyph.
  EXPECT_NE(svg.find(">A&lt;&amp;&gt;&quot;&apos;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("x=\"100 106 112 118 124 130"), std::string::npos) << svg;
  EXPECT_NE(svg.find("名</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#00ffff\""), std::string::npos) << svg;
  // A placed file that cannot be read shows as a gray box in its place.
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"80\" height=\"50\" transform=\"matrix(1 0 0 1 0 792)\""),
            std::string::npos)
      << svg;
  // The document still saves as JSON with the bytes that are not UTF-8.
  EXPECT_NE(host::io::SaveDocument(*doc).find("\"hex\": \"ff\""), std::string::npos);
}

TEST_F(SvgExportTest, ScaledGlyphsAreDrawnOneByOneWithTheirScales) {
  ArtHandle t = PointText({100, 700}, u"ab");
  ate::CharFeatures narrow(ate);
  narrow.setReal(kCharHorizontalScale, 0.5);
  narrow.setReal(kCharVerticalScale, 0.7);
  ate::Story::of(Range(t), ate).whole().setLocalCharFeatures(narrow);
  PointText({100, 600}, u"cd");
  std::string svg = host::io::ExportSvg(*doc);
  EXPECT_EQ(CheckXml(svg), "") << svg;
  EXPECT_NE(svg.find("<text transform=\"translate(100 142) scale(0.5 0.7)\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text transform=\"translate(103 142) scale(0.5 0.7)\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">b</text>"), std::string::npos);
  // Unscaled runs keep one text with a position per glyph.
  EXPECT_NE(svg.find("x=\"100 106\""), std::string::npos) << svg;
  // A column is written glyph by glyph, each on the column's centre line.
  PointText({300, 500}, u"\u3042\u3044", kVerticalText);
  svg = host::io::ExportSvg(*doc);
  EXPECT_NE(svg.find("<text transform=\"translate(294 352.56) scale(1 1)\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text transform=\"translate(294 364.56) scale(1 1)\""), std::string::npos) << svg;
}

// The characters that a browser sets from a text element's content, one for each x: unless the
// element keeps its blanks (xml:space="preserve"; browsers do not take it from the root), leading
// and trailing blanks are dropped and a row of blanks becomes one.
std::u16string CharactersSet(const std::string& svg, std::size_t textStart, const std::string& content) {
  const std::size_t tagEnd = svg.find('>', textStart);
  const bool kept = svg.substr(textStart, tagEnd - textStart).find("xml:space=\"preserve\"") != std::string::npos;
  std::u16string text = host::Utf8ToUtf16(content);
  if (kept) return text;
  std::u16string set;
  for (char16_t c : text)
    if (c != u' ' || (!set.empty() && set.back() != u' ')) set += c;
  while (!set.empty() && set.back() == u' ') set.pop_back();
  return set;
}

// Blanks are characters of the run like any other: each keeps its own x, so the glyphs after a
// run's leading blank, or after two blanks, are drawn where the layout put them.
TEST_F(SvgExportTest, EveryGlyphOfARunWithBlanksKeepsItsOwnPlace) {
  const std::u16string texts[] = {u" lead", u"two  blanks", u"trail ", u"　全角 の 後"};
  for (std::size_t i = 0; i < std::size(texts); ++i) PointText({100, 700.0 - 20 * i}, texts[i]);
  const std::string svg = host::io::ExportSvg(*doc);
  int runs = 0;
  for (std::size_t at = svg.find("<text x=\""); at != std::string::npos; at = svg.find("<text x=\"", at + 1)) {
    const std::size_t xs = at + 9;
    const std::string x = svg.substr(xs, svg.find('"', xs) - xs);
    const std::size_t open = svg.find('>', at) + 1;
    const std::string content = svg.substr(open, svg.find("</text>", open) - open);
    const std::size_t places = std::count(x.begin(), x.end(), ' ') + 1;
    EXPECT_EQ(CharactersSet(svg, at, content).size(), places) << content << " at x=" << x;
    ++runs;
  }
  EXPECT_EQ(runs, static_cast<int>(std::size(texts))) << svg;
}

TEST_F(SvgExportTest, HiddenArtAndGuidesAreLeftOutAndLayersPaintBottomUp) {
  ArtHandle shown = PointText({0, 0}, u"shown");
  ArtHandle hidden = PointText({0, 0}, u"hidden");
  ASSERT_EQ(art->SetArtUserAttr(hidden, kArtHidden, kArtHidden), kNoErr);
  ArtHandle guide = Rectangle({0, 10, 10, 0});
  ASSERT_EQ(path->SetPathGuide(guide, 1), kNoErr);
  LayerHandle top = nullptr;
  ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAbove, &top), kNoErr);
  ASSERT_EQ(layers->SetCurrentLayer(top), kNoErr);
  PointText({0, 0}, u"front");
  std::string svg = host::io::ExportSvg(*doc);
  EXPECT_EQ(svg.find("hidden"), std::string::npos);
  EXPECT_EQ(svg.find("<path"), std::string::npos);
  ASSERT_NE(svg.find("shown"), std::string::npos);
  EXPECT_LT(svg.find("shown"), svg.find("front"));
  (void)shown;
}

// Coordinates are written with at most three decimals and no trailing zeros, -0 as 0, and a
// far one with all its digits.
TEST_F(SvgExportTest, CoordinatesAreRoundedAndWrittenWhole) {
  Rectangle({-0.0001, doc->artboard.top - 0.5, 12.3456, -1e32});
  const std::string svg = host::io::ExportSvg(*doc);
  const size_t d = svg.find("<path d=\"M");
  ASSERT_NE(d, std::string::npos) << svg;
  const std::string data = svg.substr(d, svg.find('"', d + 9) - d);
  EXPECT_NE(data.find("12.346 0.5"), std::string::npos) << data;
  EXPECT_NE(data.find("0 100000000000000005366162204393472"), std::string::npos) << data;
  EXPECT_EQ(data.find("-0 "), std::string::npos) << data;
}

}  // namespace
