// Laid-out characters drawn through the stand-in host: a body element, a 12-pt character style
// in the first host font, text elements placed by hand, and readers of the point texts made in the
// result group. Frame bounds (100, 500, 300, 200), line spacing 2, UTF-8 engine text.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "../layout/MergeFixture.h"
#include "engine/layout/LayoutElements.h"
#include "engine/output/TextRunOutput.h"

class TextOutputTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    g().frame_bounds = {100, 500, 300, 200};
    g().linespacing = 2;
    Fresh();
  }
  void TearDown() override {
    FreeLayoutLists();
    MergeTest::TearDown();
  }

  // A new result group and element list, for each case of a table.
  void Fresh() {
    FreeLayoutLists();
    ASSERT_EQ(sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group), kNoErr);
    ASSERT_EQ(AppendBoxElement(-1, 200, 300, ColourSpec{}, 0, 0), 0);
    CharStyleRecord s;
    std::memset(&s, 0, sizeof s);
    sAIFont->IndexFontList(0, &s.font_key);
    s.size = 12;
    s.horizontal_scale = 1;
    s.vertical_scale = 1;
    s.fill = 1;
    s.fill_color.kind = kGrayColor;
    s.fill_color.gray = 1;
    style = InternCharStyle(s);
    ParaStyleRecord p;
    std::memset(&p, 0, sizeof p);
    p.first_line_indent = 9;
    p.start_indent = 9;
    std::strcpy(p.kinsoku_set, "x");
    para = InternParaStyle(p);
    BeginTextOutput();
  }

  // A character of the body at (x, y) with width w and line height h; advance and asked width w.
  int16_t Char(const char* ch, float x, float y, float w, float h, int16_t flags = 0, int16_t alignment = 0) {
    const int16_t i = static_cast<int16_t>(LayoutElements.count);
    AppendTextElement(0, style, para, ch, 0, alignment, 0, flags, 0, ColourSpec{}, 0);
    EXPECT_EQ(LayoutElements.count, i + 1);
    LayoutElement& e = Element(i);
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    e.asked_width = w;
    e.asked_height = h;
    e.text.advance = w;
    e.text.tume = 0;
    e.text.h_factor = 1;
    e.text.v_factor = 1;
    return i;
  }
  // Draws the elements from..to in order, as the driver does.
  void Draw(int16_t from, int16_t to) {
    for (int16_t i = from; i <= to; ++i) DrawTextElement(group, i);
  }

  std::vector<ArtHandle> Inside(ArtHandle art, int16_t wanted) {
    std::vector<ArtHandle> out;
    ArtHandle child = nullptr;
    sAIArt->GetArtFirstChild(art, &child);
    for (; child != nullptr; sAIArt->GetArtSibling(child, &child)) {
      int16_t type = -1;
      sAIArt->GetArtType(child, &type);
      if (type == wanted) out.push_back(child);
    }
    return out;
  }
  // Point texts of the group, backmost (first made) first.
  std::vector<ArtHandle> Texts() {
    auto t = Inside(group, kTextFrameArt);
    return {t.rbegin(), t.rend()};
  }
  std::vector<ArtHandle> Paths() { return Inside(group, kPathArt); }
  RealPoint Anchor(ArtHandle text) {
    RealPoint p{};
    EXPECT_EQ(sAITextFrame->GetPointTextAnchor(text, &p), kNoErr);
    return p;
  }
  TextRunStateData& Run() { return g().TextRunState; }

  ArtHandle group = nullptr;
  int16_t style = -1, para = -1;
};
