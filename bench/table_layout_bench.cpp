// A table frame of a few thousand characters through the sizing passes and the line breaking:
// every pass walks the list a fixed number of times, so the time grows with the characters.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/layout/BoxSizes.h"
#include "engine/layout/BreakLines.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/StyleContexts.h"
#include "engine/layout/TableLayout.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"

namespace {

// Gives half an em for ASCII code points and a full em otherwise, for any font, with 0 as the
// result.
int32_t GlyphAdvance(FontKey, uint32_t code_point, Real* ems) {
  *ems = code_point < 0x80 ? 0.5 : 1.0;
  return 0;
}
// A font suite with only the glyph advance filled; every other slot is null.
const FontSuite kFonts = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, GlyphAdvance, nullptr};

// Parses one tag's markup into a record through a scratch style context, whose stacks are freed
// before returning.
TagRecord Tag(const char* text) {
  TagRecord r{};
  StyleContext scratch{};
  ParseMarkupTag(&scratch, text, &r);
  FreeContextStacks(&scratch);
  return r;
}

// Element 0 is the 400 by 600 box and element 1 the table. Each row adds three cells of 40
// one-character text elements, so 10 rows give 1,200 characters and 60 rows give 7,200.
void BuildTable(int rows) {
  CharStyleRecord s;
  std::memset(&s, 0, sizeof s);
  // A nonzero font key that GlyphAdvance ignores.
  s.font_key = reinterpret_cast<FontKey>(uintptr_t{1});
  s.size = 10;
  s.horizontal_scale = 1;
  s.vertical_scale = 1;
  const int16_t style = InternCharStyle(s);
  AppendBoxElement(-1, 400, 600, ColourSpec{}, 0, -1);
  const int16_t table = AppendTableElement(0, Tag("TABLE WIDTH=100% BORDER=1 CELLPADDING=2").table, 0, -1);
  const char* const cells[] = {"TD", "TD ALIGN=RIGHT", "TD VALIGN=MIDDLE"};
  const std::string text = "Order line with a description that wraps";
  for (int16_t row = 1; row <= rows; ++row) {
    for (const char* tag : cells) {
      const int16_t cell = AppendCellElement(table, Tag(tag).cell, row, 0);
      for (char c : text) {
        const char ch[2] = {c, '\0'};
        AppendTextElement(cell, style, 0, ch, 0, -1, 0, 0, 0, ColourSpec{}, 1);
      }
    }
  }
}

void TableFrame(benchmark::State& state) {
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  g->charset = 1;
  for (char* set : {g->burasagari, g->oikomi, g->tume_left, g->tume_right, g->tume_center}) set[0] = '\0';
  gPluginGlobals = g.get();
  sAIFont = &kFonts;
  for (auto _ : state) {
    // The lists are freed and rebuilt on each pass, so every pass starts from the same elements.
    FreeLayoutLists();
    BuildTable(static_cast<int>(state.range(0)));
    for (int32_t i = 0; i < LayoutElements.count; ++i) {
      // Each element starts at the size it asks for, before the passes size it.
      Element(i).w = Element(i).asked_width;
      Element(i).h = Element(i).asked_height;
    }
    // The passes run in this order: placement in the 400 by 600 box, table measuring, the root
    // table's width of 400, rows, line breaking, then vertical alignment within the cells.
    PlaceInlineElements(0, 400, 600);
    TableMeasurePass();
    RootTableWidthPass(400);
    TableRowPass();
    BreakLines(0, 0, 0, 400);
    ApplyCellVAlign(0);
    benchmark::DoNotOptimize(Element(1).h);
  }
  // Counts every element of the last pass, the box, table and cells included.
  state.SetItemsProcessed(state.iterations() * LayoutElements.count);
  FreeLayoutLists();
  gPluginGlobals = nullptr;
}
BENCHMARK(TableFrame)->Arg(10)->Arg(30)->Arg(60);

}  // namespace
