// Element trees built through the constructors over a fresh engine block, with the small font
// list of the inline tests (ASCII half an em, everything else one em), and the golden dump of
// the element list. At tear-down every list and context must have been freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "GoldenFile.h"
#include "engine/layout/BreakLines.h"
#include "engine/layout/ElementDump.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/ListLevels.h"
#include "engine/layout/StyleContexts.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/TagRecord.h"
#include "engine/markup/inline_fixture.h"

namespace layout_test {

class LayoutTest : public inline_test::InlineTest {
 protected:
  void SetUp() override {
    InlineTest::SetUp();
    FreeLayoutLists();
    style_ = Style(12);
  }
  void TearDown() override {
    FreeStyleContexts();
    FreeLayoutLists();
    InlineTest::TearDown();
  }

  // A character style of the given size in font 0.
  int16_t Style(float size, float hscale = 1) {
    CharStyleRecord s;
    std::memset(&s, 0, sizeof s);
    s.font_key = inline_test::KeyOf(0);
    s.size = size;
    s.horizontal_scale = hscale;
    s.vertical_scale = 1;
    return InternCharStyle(s);
  }

  // The body box, element 0.
  void Body(float width, float height = 200) { AppendBoxElement(-1, width, height, ColourSpec{}, 0, -1); }

  // Appends each character of text under parent with the given style values.
  void Text(int16_t parent, const std::string& text, int16_t align = -1, int16_t sizeCode = 0, int16_t flags = 0,
            int16_t style = -1, uint8_t collapsible = 1) {
    for (const char* p = text.c_str(); *p;) {
      size_t n = CharBytes(p, g().charset);
      AppendTextElement(parent, style < 0 ? style_ : style, 0, std::string(p, n).c_str(), 0, align, sizeCode, flags,
                        0, ColourSpec{}, collapsible);
      p += n;
    }
  }
  void Cr(int16_t parent, int16_t align = -1) { Text(parent, "\r", align); }
  void Eob(int16_t parent, int16_t align = -1) { Text(parent, "\x03", align); }

  TagRecord Tag(const std::string& tag) {
    TagRecord r{};
    StyleContext scratch{};
    ParseMarkupTag(&scratch, tag.c_str(), &r);
    FreeContextStacks(&scratch);
    return r;
  }
  int16_t Object(int16_t parent, const std::string& tag) {
    TagRecord r = Tag(tag);
    return AppendGraphicElement(parent, &r.object, 0, -1);
  }
  int16_t Table(int16_t parent, const std::string& tag) { return AppendTableElement(parent, Tag(tag).table, 0, -1); }
  int16_t Cell(int16_t table, const std::string& tag, int16_t row) {
    return AppendCellElement(table, Tag(tag).cell, row, 0);
  }

  // W and H from the asked sizes, then lines in the body's width.
  void SizeFromAsked() {
    for (int32_t i = 0; i < LayoutElements.count; ++i) {
      Element(i).w = Element(i).asked_width;
      Element(i).h = Element(i).asked_height;
    }
  }
  void LayOut(double width) {
    SizeFromAsked();
    BreakLines(0, 0, 0, width);
  }

  std::string Dump() {
    std::string out;
    for (int32_t i = 0; i < LayoutElements.count; ++i) out += FormatElementLine(i, Element(i), ElementLineStyle::kGolden);
    return out;
  }

  // Compares the dump with expected/<name>.txt; FOLIX_REBASELINE=1 writes the file instead.
  void ExpectGolden(const std::string& name) {
    folix_testing::ExpectGoldenFile(std::string(FOLIX_SOURCE_DIR) + "/tests/engine/layout/expected/" + name + ".txt",
                                    Dump());
  }

  int16_t style_ = 0;
};

}  // namespace layout_test
