/*
 * Builds the element structure of lists and paragraph breaks for the layout. MakeListLevel makes a
 * level for a list tag. Each item then becomes a table row: StartListItem or StartDefinitionItem
 * first close the previous item through CloseListLevel, then bump the table context's row and open
 * cells with OpenCell, and each cell pushes a style context of its own. NextListMarker gives the
 * marker text, either the formatted counter or a bullet in the engine charset. A marker cell's
 * context is popped before the content cell opens. A content cell's context is popped by
 * CloseListLevel, which hands back the table's context.
 */
#include "engine/layout/ListLevels.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/layout/StyleContexts.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"

namespace {

// Default colour for end-of-block and break elements, which take no colour from the text.
const ColourSpec kNoColour{};
// One-character C strings, so that the end-of-block and paragraph-break markers can be appended as
// text elements.
constexpr char kMarkerEnd[] = {kEndOfBlock, '\0'};
constexpr char kBreak[] = {kParagraphBreak, '\0'};

// Vertical writing is writing_direction 1; with no globals the writing counts as horizontal.
bool Vertical() {
  const EngineGlobals* g = Engine();
  return g != nullptr && g->writing_direction == 1;
}

// Text in the engine charset from its Shift-JIS and UTF-8 forms.
const char* Local(const char* shiftJis, const char* utf8) { return MarkupCharset() == 0 ? shiftJis : utf8; }

// Indices 0 and 1 have bullets of their own; every other index, up to the cap of 9 that callers
// keep, shows the third.
const char* Bullet(int index) {
  if (index == 0) return Local("\x81\x9C", "\xE2\x97\x8F");  // black circle
  if (index == 1) return Local("\x81\x9B", "\xE2\x97\x8B");  // white circle
  return Local("\x81\xA0", "\xE2\x96\xA1");                  // white square
}

// Bijective base-26 of the counter's absolute value: 1 gives first, 26 gives first + 25, and 27
// gives two copies of first (26 % 26 = 0, then n = 1). Zero gives an empty string. Widening to
// int64 before llabs keeps INT32_MIN from overflowing.
std::string Letters(int32_t counter, char first) {
  std::string out;
  for (int64_t n = std::llabs(static_cast<int64_t>(counter)); n > 0; n = (n - 1) / 26) {
    out.insert(out.begin(), static_cast<char>(first + (n - 1) % 26));
  }
  return out;
}

std::string FormatNumber(int32_t counter, int16_t type) {
  char text[300] = {};
  const int charset = MarkupCharset();
  // Types 6 to 10 share the family of types 1 to 5 and are widened at the end. 11 and 12 are kanji
  // numbers. Any other type, 0 included, leaves the text empty.
  const int family = type > 5 && type <= 10 ? type - 5 : type;
  switch (family) {
    case 1:
      std::snprintf(text, sizeof text, "%d", counter);
      break;
    case 2:
    case 3:
      std::snprintf(text, sizeof text, "%s", Letters(counter, family == 2 ? 'a' : 'A').c_str());
      break;
    case 4:
    case 5:
    {
      const int64_t n = std::llabs(static_cast<int64_t>(counter));
      // Magnitudes above 9999 are passed to ToRoman as 0. Family 4 is the lower-case form of
      // family 5.
      ToRoman(n > 9999 ? 0 : static_cast<int>(n), text, sizeof text);
    }
      if (family == 4) {
        for (char* p = text; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
      }
      break;
    case 11:
    case 12:
      // Type 12 passes 1 as the third argument and type 11 passes 0.
      FormatKanjiNumber(counter, 0, type == 12 ? 1 : 0, text, sizeof text, charset);
      break;
    default:
      break;
  }
  if (type >= 6 && type <= 10) {
    char wide[300];
    ToFullWidth(text, wide, sizeof wide, 0, charset);
    return wide;
  }
  return text;
}

// A missing context reads as container 0.
int16_t ContainerOf(int16_t context) {
  const StyleContext* c = ContextAt(context);
  return c != nullptr ? c->container : 0;
}

// A missing context reads as indent 0.
int16_t IndentOf(int16_t context) {
  const StyleContext* c = ContextAt(context);
  return c != nullptr ? c->indent_level : 0;
}

// Closes whatever block the context's container holds with an end-of-block marker in the list's
// own styles.
void AppendEndOfBlock(int16_t context, const ListLevel& level, int16_t alignment) {
  AppendTextElement(ContainerOf(context), level.char_style, level.para_style, kMarkerEnd, IndentOf(context),
                    alignment, 0, 0, 0, kNoColour, 1);
}

// A new row in the list table's context and a cell in it with a context of its own (the cell's
// alignment pushed on it); returns that context, -1 when none can be had.
int16_t OpenCell(int16_t tableContext, float width, int16_t cellAlignment, int16_t indent) {
  // The table's column is advanced before the cell is appended. After StartRow resets it to 0, the
  // first cell of a row is therefore column 1 and the second is column 2.
  StyleContext* table = ContextAt(tableContext);
  if (table == nullptr) return -1;
  table->column = static_cast<int16_t>(table->column + 1);
  CellTagBody body{};
  body.width = width;
  const int16_t cell = AppendCellElement(table->container, body, table->row, table->column);
  const int16_t context = PushStyleContext();
  StyleContext* c = ContextAt(context);
  if (c == nullptr) return -1;
  // A failed cell append (negative index) leaves the new context on container 0.
  c->container = cell < 0 ? 0 : cell;
  c->indent_level = indent;
  c->align_stack = PushInt(c->align_stack, cellAlignment);
  return context;
}

// Rows count up from the table context's current row, and the column reset lets OpenCell number
// the row's cells from 1.
void StartRow(int16_t tableContext) {
  StyleContext* table = ContextAt(tableContext);
  if (table == nullptr) return;
  table->row = static_cast<int16_t>(table->row + 1);
  table->column = 0;
}

// Closes an open item of an enclosing level without a marker of its own: the content cell ends,
// a DD gives back its indent step, and the context is popped.
int16_t CloseOpenItem(int16_t context, const ListLevel& level, int16_t openItem, int16_t alignment) {
  // With no item open, the context passed in is already the table's, so nothing is closed.
  if (openItem == kNoItem) return context;
  return CloseListLevel(context, level, openItem, alignment);
}

}  // namespace

// OL keeps its TYPE, or 1 when it has none. UL maps TYPE t to 100 + t, so a UL without TYPE gets
// 101. DL keeps type 0.
ListLevel MakeListLevel(int16_t code, const ListTagBody& body, int16_t charStyle, int16_t paraStyle) {
  ListLevel level{};
  level.code = code;
  if (code == kTagOl) {
    level.type = body.type != 0 ? body.type : 1;
  } else if (code == kTagUl) {
    level.type = static_cast<int16_t>(101 + (body.type != 0 ? body.type : 1) - 1);
  }
  level.counter = body.start;
  level.char_style = charStyle;
  level.para_style = paraStyle;
  const EngineGlobals* g = Engine();
  // The marker width is the larger of indentwidth and three times the style's size times its
  // horizontal scale. For example, indentwidth 12 and size 10 at scale 1 gives 30. A style index
  // out of range leaves indentwidth as the width.
  float width = g != nullptr ? static_cast<float>(g->indentwidth) : 0;
  if (charStyle >= 0 && charStyle < LayoutCharStyles.count) {
    const CharStyleRecord& s = LayoutCharStyles.records[charStyle];
    if (3 * s.size * s.horizontal_scale > width) width = 3 * s.size * s.horizontal_scale;
  }
  level.marker_width = width;
  return level;
}

// Counts the break elements already at the end of the list (at most two, and element 0 is never
// tested). It then appends up to the target, which is two when any break is there or blankLine is
// 1, else one. For example, one trailing break with blankLine 0 appends one more, two trailing
// breaks append none, and none with blankLine 0 appends one.
void InsertParagraphBreak(int16_t context, const LayoutCharEntry& entry, int16_t alignment, int blankLine) {
  const StyleContext* c = ContextAt(context);
  if (c == nullptr) return;
  const int32_t n = LayoutElements.count;
  auto isBreak = [](int32_t i) {
    const LayoutElement& e = Element(i);
    return e.kind == kElementText && e.text.character[0] == kParagraphBreak;
  };
  int existing = 0;
  if (n > 1 && isBreak(n - 1)) {
    existing = 1;
    if (n > 2 && isBreak(n - 2)) existing = 2;
  }
  const int wanted = existing > 0 || blankLine == 1 ? 2 : 1;
  for (int i = existing; i < wanted; ++i) {
    AppendTextElement(c->container, entry.char_style, entry.para_style, kBreak, c->indent_level, alignment, 0, 0, 0,
                      kNoColour, 1);
  }
}

int16_t CloseListLevel(int16_t context, const ListLevel& level, int16_t openItem, int16_t alignment) {
  // The end marker goes in before the pop so that it lands in the item's own cell.
  AppendEndOfBlock(context, level, alignment);
  if (StyleContext* c = ContextAt(context)) {
    // The definition depth added for DT/DD indents is taken back, plus one more step for an open
    // DD as long as the indent is still positive.
    c->indent_level = static_cast<int16_t>(c->indent_level - level.def_depth);
    if (openItem == kOpenDefinition && c->indent_level > 0) --c->indent_level;
  }
  return PopStyleContext();
}

int16_t OpenListContext(int16_t context, ListLevel& level, int16_t openItem, int16_t alignment) {
  // Codes other than UL, OL and DL leave the context as it is.
  if (level.code != kTagUl && level.code != kTagOl && level.code != kTagDl) return context;
  const int16_t table = CloseOpenItem(context, level, openItem, alignment);
  StartRow(table);
  if (level.code != kTagDl) {
    // UL and OL rows keep their marker column with an empty marker cell, which is closed and
    // popped at once so that the table's context is current again for the content cell.
    const int16_t marker = OpenCell(table, level.marker_width, 2, 0);
    if (marker >= 0) {
      AppendEndOfBlock(marker, level, 2);
      PopStyleContext();
    }
  }
  return OpenCell(table, 0, 0, IndentOf(table));
}

std::string NextListMarker(ListLevel& level, int depth, int16_t liType, int32_t liValue) {
  std::string marker;
  // Numbered types. The LI's VALUE resets the counter, and its TYPE replaces the level's type for
  // this item and every later one. For example, counter 3 with type 1 gives "3" plus the separator
  // and leaves the counter at 4. The counter stops at INT32_MAX.
  if (level.type >= 1 && level.type <= 99) {
    if (liValue != kNoListValue) level.counter = liValue;
    if (liType != 0) level.type = liType;
    marker = FormatNumber(level.counter, level.type);
    marker += Vertical() ? Local("\x81\x41", "\xE3\x80\x81") : ". ";
    if (level.counter < INT32_MAX) ++level.counter;
    return marker;
  }
  // For bullets, depth picks the index (depth 1 gives 0, capped at 9), a UL type overrides the
  // depth, and an LI TYPE overrides both.
  int index = depth - 1 > 9 ? 9 : depth - 1;
  if (level.type > 100) index = level.type - 101;
  if (liType != 0) index = liType - 1;
  // A bullet type without a bullet of its own shows the bullet of its depth.
  if (index < 0 || index > 9) index = depth - 1 < 0 ? 0 : (depth - 1 > 9 ? 9 : depth - 1);
  return std::string(Bullet(index)) + " ";
}

int16_t StartListItem(int16_t context, ListLevel& level, int depth, int16_t* openItem, const ListTagBody& li,
                      const ColourSpec& colour, int16_t alignment) {
  const int16_t table = CloseOpenItem(context, level, *openItem, alignment);
  *openItem = kOpenItem;
  StartRow(table);
  const int16_t markerContext = OpenCell(table, level.marker_width, 2, 0);
  if (markerContext < 0) return table;
  const int16_t cell = ContainerOf(markerContext);
  const std::string marker = NextListMarker(level, depth, li.type, li.start);
  const int charset = MarkupCharset();
  const bool vertical = Vertical();
  // The first marker element; the narrowing pass below indexes the elements from here.
  const int32_t firstElement = LayoutElements.count;
  int16_t base = 0;  // the upright run's base in vertical writing
  std::vector<int32_t> offsets;  // byte offset in the marker of each text element appended
  // Each marker character becomes one text element. In vertical writing, a run of printable
  // single-byte characters instead becomes sub-run elements on one base element, appended once, so
  // the run stays together. A multi-byte or control character ends the run.
  for (size_t at = 0; at < marker.size();) {
    const size_t n = CharBytes(marker.c_str() + at, charset);
    const std::string ch = marker.substr(at, n);
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    if (vertical && n == 1 && c >= 32) {
      if (base == 0) {
        const int32_t before = LayoutElements.count;
        AppendTextElement(cell, level.char_style, level.para_style, Local("\x81\x40", "\xE3\x80\x80"), 0, 2, 0, 0, 0,
                          colour, 0);
        if (LayoutElements.count > before) base = static_cast<int16_t>(before);
      }
      if (base != 0) AppendSubRunElement(base, 0, level.char_style, level.para_style, ch.c_str(), 0, 0, 0, colour, 0);
    } else {
      base = 0;
      const int32_t before = LayoutElements.count;
      AppendTextElement(cell, level.char_style, level.para_style, ch.c_str(), 0, 2, 0, 0, 0, colour, 0);
      // Offsets are kept only for elements that were appended, so offsets[i] matches element
      // firstElement + i.
      if (LayoutElements.count > before) offsets.push_back(static_cast<int32_t>(at));
    }
    at += n;
  }
  // A number of two or more characters is narrowed to fit one em.
  if (!vertical && marker.size() >= 2) {
    // The limit leaves out the last two bytes (the horizontal separator), so only number elements
    // are summed. For example, "12. " gives limit 2, and the elements at offsets 0 and 1 count.
    // With em 10 and a summed width of 14, q is 10/14, and both widths and horizontal factors
    // shrink by that. A single character never narrows, because count must reach 2.
    const int32_t limit = static_cast<int32_t>(marker.size()) - 2;
    int32_t count = 0;
    float sum = 0;
    for (size_t i = 0; i < offsets.size() && offsets[i] < limit; ++i) {
      sum += Element(firstElement + static_cast<int32_t>(i)).asked_width;
      ++count;
    }
    const int16_t style = level.char_style;
    if (count >= 2 && sum > 0 && style >= 0 && style < LayoutCharStyles.count) {
      const float em = LayoutCharStyles.records[style].size * LayoutCharStyles.records[style].horizontal_scale;
      const float q = em / sum;
      if (q < 1) {
        for (int32_t i = 0; i < count; ++i) {
          LayoutElement& e = Element(firstElement + i);
          e.asked_width *= q;
          e.text.h_factor *= q;
        }
      }
    }
  }
  // Closing and popping the marker cell brings the table's context back before the content cell
  // opens with alignment -1.
  AppendEndOfBlock(markerContext, level, 2);
  PopStyleContext();
  const int16_t content = OpenCell(table, 0, -1, IndentOf(table));
  return content < 0 ? table : content;
}

int16_t StartDefinitionItem(int16_t context, ListLevel& level, int16_t* openItem, bool definition,
                            int16_t alignment) {
  const int16_t table = CloseOpenItem(context, level, *openItem, alignment);
  *openItem = definition ? kOpenDefinition : kOpenItem;
  StartRow(table);
  // For example, a DD at table indent 2 in a DL of def_depth 1 gets a content indent of 2 + 1 + 1
  // = 4, and a DT there gets 3.
  const int16_t indent = static_cast<int16_t>(IndentOf(table) + level.def_depth + (definition ? 1 : 0));
  const int16_t content = OpenCell(table, 0, -1, indent);
  return content < 0 ? table : content;
}
