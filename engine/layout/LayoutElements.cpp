/*
 * Builds one frame's layout tree in module-level lists. Each appender grows the element list
 * through GrowByOne and links the new entry under its parent, using gParents and gLastChildren,
 * which AppendElement keeps the same length as LayoutElements. A text element's size, font,
 * advance and scale factors come from the interned character styles and the engine globals' style
 * rows. Blanks and line ends first pass through CollapseBefore, which may drop them or trim
 * trailing blanks. Characters of combined groups go to LayoutSubRuns, and the base text element
 * records where its group starts and how many members it has. FreeLayoutLists releases owned
 * object texts and resets all four tables.
 */
#include "engine/layout/LayoutElements.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/markup/InlineFonts.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/MultiByteString.h"

// Every table starts empty; GrowByOne allocates on the first append.
LayoutElementList LayoutElements = {nullptr, 0, 0};
LayoutElementList LayoutSubRuns = {nullptr, 0, 0};
CharStyleTableData LayoutCharStyles = {nullptr, 0, 0};
ParaStyleTableData LayoutParaStyles = {nullptr, 0, 0};

namespace {

// Style classes: rows of HtmlStyleRow.
constexpr int kClassNone = -1;
constexpr int kClassBold = 0;
constexpr int kClassStrong = 1;
constexpr int kClassItalic = 2;
constexpr int kClassTeletype = 3;
constexpr int kClassHeading = 4;  // H1; H6 is 9

// Grows an array by one entry; the new entry is cleared. -1 when full or out of memory.
template <typename T>
int32_t GrowByOne(T*& entries, int32_t& count, int32_t& capacity) {
  // Capacity goes 0, 16, 32 and so on, doubling; from 16384 doubling would give 32768, so it is
  // capped at 32767.
  if (count < 0 || count >= kLayoutListMax) return -1;
  if (count >= capacity) {
    int32_t wanted = capacity < 16 ? 16 : capacity * 2;
    if (wanted > kLayoutListMax) wanted = kLayoutListMax;
    void* grown = ReallocMemory(entries, sizeof(T) * static_cast<size_t>(wanted));
    if (grown == nullptr) return -1;
    entries = static_cast<T*>(grown);
    capacity = wanted;
  }
  // A cleared entry has first_child and next_sibling 0, meaning no links.
  std::memset(&entries[count], 0, sizeof(T));
  return count++;
}

// Beside the element list: each element's parent (-1 none) and last child (0 none), so that
// neither an append nor a parent lookup walks a row of siblings.
std::vector<int16_t> gParents;
std::vector<int16_t> gLastChildren;

// Parent -1 or out of range, or a self-link, leaves the child unlinked. Element 0 is appended
// first, so it can never be a child, and 0 can safely mean none.
void LinkUnder(int16_t parent, int16_t child) {
  if (parent < 0 || parent >= LayoutElements.count || parent == child) return;
  LayoutElement& p = Element(parent);
  if (p.first_child == 0) {
    p.first_child = child;
  } else {
    // The stored last child makes an append constant-time instead of a walk along the siblings.
    Element(gLastChildren[static_cast<size_t>(parent)]).next_sibling = child;
  }
  gLastChildren[static_cast<size_t>(parent)] = child;
  gParents[static_cast<size_t>(child)] = parent;
}

int16_t AppendElement(int16_t parent, int16_t kind, int16_t indentLevel, int16_t alignment) {
  int32_t index = GrowByOne(LayoutElements.entries, LayoutElements.count, LayoutElements.capacity);
  if (index < 0) return -1;
  // Resized after each growth so both vectors index every element, including any entries
  // CollapseBefore removed and later reuse.
  gParents.resize(static_cast<size_t>(LayoutElements.count));
  gLastChildren.resize(static_cast<size_t>(LayoutElements.count));
  gParents[static_cast<size_t>(index)] = -1;
  gLastChildren[static_cast<size_t>(index)] = 0;
  LayoutElement& e = Element(index);
  e.kind = kind;
  e.indent_level = indentLevel;
  e.alignment = alignment;
  LinkUnder(parent, static_cast<int16_t>(index));
  return static_cast<int16_t>(index);
}

bool IsTextChar(const LayoutElement& e, char c) { return e.kind == kElementText && e.text.character[0] == c; }

bool IsLineEnd(const char* ch) { return ch[0] == kParagraphBreak || ch[0] == kEndOfBlock; }

// Blanks are dropped where a line or block just ended, or after a non-text element; blanks
// before a line end are removed.
bool CollapseBefore(LayoutElementList& list, const char* ch) {
  // A lone blank is refused when the list is empty, when it follows a non-text element, or when it
  // follows a line end. A false return makes the caller append nothing.
  if (ch[0] == ' ' && ch[1] == '\0') {
    if (list.count == 0) return false;
    const LayoutElement& last = list.entries[list.count - 1];
    if (last.kind != kElementText || IsLineEnd(last.text.character)) return false;
  }
  if (IsLineEnd(ch) && ch[1] == '\0') {
    // At a line end, trailing collapsible single blanks are popped while each is a leaf linked as
    // the previous element's next sibling. The first two elements are never popped.
    while (list.count > 2) {
      LayoutElement& last = list.entries[list.count - 1];
      LayoutElement& before = list.entries[list.count - 2];
      if (!IsTextChar(last, ' ') || last.text.character[1] != '\0' || last.text.collapsible != 1 ||
          last.first_child != 0 || before.next_sibling != list.count - 1) {
        break;
      }
      before.next_sibling = 0;
      // Only the main list has parent vectors; the parent's last child falls back to the remaining
      // sibling so the next append links correctly.
      if (&list == &LayoutElements) {
        const int16_t parent = gParents[static_cast<size_t>(list.count - 1)];
        if (parent >= 0) gLastChildren[static_cast<size_t>(parent)] = static_cast<int16_t>(list.count - 2);
      }
      --list.count;
    }
  }
  return true;
}

const CharStyleRecord* StyleAt(int16_t index) {
  return index >= 0 && index < LayoutCharStyles.count ? &LayoutCharStyles.records[index] : nullptr;
}

// Checks run in a fixed order, so bold beats strong, and so on. Italic counts only for single-byte
// characters, and a heading adds its level bits to the H1 row.
int StyleClass(int16_t flags, bool singleByte) {
  if (flags & kStyleBold) return kClassBold;
  if (flags & kStyleStrong) return kClassStrong;
  if ((flags & kStyleItalic) && singleByte) return kClassItalic;
  if (flags & kStyleHeading) return kClassHeading + (flags & kStyleHeadingLevel);
  if (flags & kStyleTeletype) return kClassTeletype;
  return kClassNone;
}

// The host font index of a key, -1 when the host does not list it.
int FontIndexOf(FontKey key) {
  // Linear search over the host's inline fonts.
  const int count = InlineFontCount();
  for (int i = 0; i < count; ++i) {
    if (InlineFontKeyAt(i) == key) return i;
  }
  return -1;
}

// The font of a styled character: the class row's font when the row names one other than the
// current font, else the FACE font, else the style's font.
FontKey ChooseFont(FontKey current, int styleClass, int16_t flags, int32_t face) {
  const EngineGlobals* g = Engine();
  // The row's font is a name prefix. The current font is kept when its name equals the prefix
  // exactly. Otherwise the first host font whose name starts with the prefix (compared over the
  // prefix length) is chosen, and the current font is kept when none matches.
  if (g != nullptr && styleClass >= 0 && styleClass < kHtmlStyleRowCount && g->HtmlStyleRow[styleClass].font[0]) {
    const char* prefix = g->HtmlStyleRow[styleClass].font;
    char name[64] = {};
    const int index = FontIndexOf(current);
    if (index < 0 || !InlineFontName(index, false, name, sizeof name) || std::strcmp(name, prefix) != 0) {
      const int count = InlineFontCount();
      const int n = static_cast<int>(std::strlen(prefix));
      for (int i = 0; i < count; ++i) {
        char candidate[80];
        if (InlineFontName(i, false, candidate, sizeof candidate) &&
            CompareCharsN(candidate, prefix, n, 0, MarkupCharset()) == 0) {
          return InlineFontKeyAt(i);
        }
      }
    }
    return current;
  }
  // face counts from 1, so face 1 is host font 0.
  if (face > 0 && (flags & kStyleFace)) {
    FontKey key = InlineFontKeyAt(face - 1);
    if (key != nullptr) return key;
  }
  return current;
}

int16_t TumeKind(const char* ch) {
  const EngineGlobals* g = Engine();
  // Returns 0 unless mojitsume is on. The right list is checked before the left and centre lists,
  // so a character listed twice takes the first match.
  if (g == nullptr || !g->mojitsume || ch[0] == '\0') return 0;
  const int charset = MarkupCharset();
  if (FindSubstring(g->tume_right, ch, 0, charset) >= 0) return 1;
  if (FindSubstring(g->tume_left, ch, 0, charset) >= 0) return 2;
  if (FindSubstring(g->tume_center, ch, 0, charset) >= 0) return 3;
  return 0;
}

// Fills a text element (already appended and linked) from the character and its style.
void FillTextElement(LayoutElement& e, int16_t charStyle, int16_t paraStyle, const char* character, int16_t sizeCode,
                     int16_t flags, int32_t face, const ColourSpec& colour, uint8_t collapsible) {
  const EngineGlobals* g = Engine();
  const int charset = MarkupCharset();
  TextElementData& t = e.text;
  t.ruby_spacing = 1;
  // Cut to fit the six bytes before the terminating NUL.
  std::string ch = CutText(character, sizeof t.character - 1, charset);
  std::memcpy(t.character, ch.c_str(), ch.size() + 1);
  const bool singleByte = ch.size() <= 1;
  const unsigned char first = static_cast<unsigned char>(ch.empty() ? 0 : ch[0]);
  // kStyleAsciiFace becomes kStyleFace only for a single-byte character below 129; for any other
  // character all flags are cleared.
  if (flags == kStyleAsciiFace) flags = singleByte && first < 129 ? kStyleFace : 0;
  t.collapsible = collapsible;
  t.size_code = sizeCode;
  t.flags = flags;
  t.face = face;
  t.colour = colour;

  // Fallback for a char style index outside the table: size 12 and unit scales.
  CharStyleRecord none{};
  none.size = 12;
  none.horizontal_scale = 1;
  none.vertical_scale = 1;
  const CharStyleRecord& style = StyleAt(charStyle) ? *StyleAt(charStyle) : none;
  const float size = SizedFontSize(style.size, sizeCode, flags);
  int styleClass = StyleClass(flags, singleByte);
  const FontKey font = ChooseFont(style.font_key, styleClass, flags, face);

  float advance;
  float height = size * style.vertical_scale;
  if (first == '\t') {
    advance = kTabAdvance;
    height = size;
  } else if (IsLineEnd(t.character)) {
    advance = 0;
    height = size;
  } else {
    // Example: 0.5 em, size 12, horizontal scale 1 and tracking 100 give 6 + 12·100/1000 = 7.2.
    const double ems = InlineGlyphAdvance(font, t.character);
    advance = static_cast<float>(ems * size * style.horizontal_scale +
                                 size * style.horizontal_scale * style.tracking / 1000.0);
  }
  t.tume = TumeKind(t.character);
  // Tume halves the advance before the style-row scaling is applied.
  if (t.tume != 0) advance /= 2;
  t.advance = advance;
  t.glyph_height = height;

  double h = 100;
  double v = 100;
  // The italic flag picks the italic row for scaling even for double-byte characters, after the
  // font has already been chosen without it.
  if (flags & kStyleItalic) styleClass = kClassItalic;
  if (g != nullptr && styleClass >= 0 && styleClass < kHtmlStyleRowCount) {
    h = g->HtmlStyleRow[styleClass].scaling_h;
    v = g->HtmlStyleRow[styleClass].scaling_v;
    // In writing direction 1, double-byte characters take the row's scales swapped.
    if (g->writing_direction == 1 && !singleByte) std::swap(h, v);
  }
  float finalAdvance = advance;
  float finalHeight = height;
  // Teletype is fixed-pitch: at size 12, 6 for a single-byte character and 12 for a double-byte
  // one.
  if (styleClass == kClassTeletype) finalAdvance = size * 0.5f * (singleByte ? 1 : 2);
  // A zero row scale means no scaling rather than zero size.
  if (h != 0) finalAdvance = static_cast<float>(finalAdvance * h / 100);
  if (v != 0) finalHeight = static_cast<float>(finalHeight * v / 100);
  // A zero-width or missing glyph keeps its own scale rather than 0/0.
  t.h_factor = (advance != 0 ? finalAdvance / advance : 1.0f) * style.horizontal_scale;
  t.v_factor = (height != 0 ? finalHeight / height : 1.0f) * style.vertical_scale;
  e.asked_width = finalAdvance;
  // Line spacing is added only to the asked height, not to the factor.
  e.asked_height = finalHeight + static_cast<float>(g != nullptr ? g->linespacing : 0);
  t.char_style = charStyle;
  t.para_style = paraStyle;
}

}  // namespace

// A code of 101 or more selects FontSizeList[code − 101]. A negative code subtracts a step and a
// positive one adds a step, with indexes clamped to 0–6. The result is clamped to the list's first
// and last entries, and halving for SUP or SUB happens after the clamp.
float SizedFontSize(float styleSize, int16_t sizeCode, int16_t flags) {
  const EngineGlobals* g = Engine();
  double size = styleSize;
  if (g != nullptr && sizeCode != 0) {
    auto clampIndex = [](int i) { return i < 0 ? 0 : (i > 6 ? 6 : i); };
    if (sizeCode >= 101) {
      size = g->FontSizeList[clampIndex(sizeCode - 101)];
    } else if (sizeCode < 0) {
      size -= g->FontSizeStepList[clampIndex(-sizeCode)];
    } else {
      size += g->FontSizeStepList[clampIndex(sizeCode)];
    }
    if (size < g->FontSizeList[0]) size = g->FontSizeList[0];
    if (size > g->FontSizeList[6]) size = g->FontSizeList[6];
  }
  if (flags & (kStyleSup | kStyleSub)) size /= 2;
  return static_cast<float>(size);
}

void FreeLayoutLists() {
  // Object bodies must be released before the block is freed, because the union holds the texts
  // they own.
  for (int32_t i = 0; i < LayoutElements.count; ++i) {
    if (Element(i).kind == kElementObject) ReleaseObjectBody(&Element(i).object);
  }
  gParents.clear();
  gParents.shrink_to_fit();
  gLastChildren.clear();
  gLastChildren.shrink_to_fit();
  FreeMemory(LayoutElements.entries);
  FreeMemory(LayoutSubRuns.entries);
  FreeMemory(LayoutCharStyles.records);
  FreeMemory(LayoutParaStyles.records);
  LayoutElements = {nullptr, 0, 0};
  LayoutSubRuns = {nullptr, 0, 0};
  LayoutCharStyles = {nullptr, 0, 0};
  LayoutParaStyles = {nullptr, 0, 0};
}

int16_t InternCharStyle(const CharStyleRecord& record) {
  // Searches newest first and compares whole records byte for byte, so equal records share one
  // index.
  for (int32_t i = LayoutCharStyles.count - 1; i >= 0; --i) {  // unique: the newest first
    if (std::memcmp(&LayoutCharStyles.records[i], &record, sizeof record) == 0) return static_cast<int16_t>(i);
  }
  int32_t index = GrowByOne(LayoutCharStyles.records, LayoutCharStyles.count, LayoutCharStyles.capacity);
  if (index < 0) return -1;
  std::memcpy(&LayoutCharStyles.records[index], &record, sizeof record);
  return static_cast<int16_t>(index);
}

int16_t InternParaStyle(const ParaStyleRecord& record) {
  for (int32_t i = LayoutParaStyles.count - 1; i >= 0; --i) {  // unique: the newest first
    if (std::memcmp(&LayoutParaStyles.records[i], &record, sizeof record) == 0) return static_cast<int16_t>(i);
  }
  int32_t index = GrowByOne(LayoutParaStyles.records, LayoutParaStyles.count, LayoutParaStyles.capacity);
  if (index < 0) return -1;
  std::memcpy(&LayoutParaStyles.records[index], &record, sizeof record);
  return static_cast<int16_t>(index);
}

void AppendTextElement(int16_t parent, int16_t charStyle, int16_t paraStyle, const char* character,
                       int16_t indentLevel, int16_t alignment, int16_t sizeCode, int16_t flags, int32_t face,
                       const ColourSpec& colour, uint8_t collapsible) {
  if (character == nullptr) return;
  // A refused blank appends nothing and leaves the tree unchanged.
  if (collapsible == 1 && !CollapseBefore(LayoutElements, character)) return;
  const int16_t index = AppendElement(parent, kElementText, indentLevel, alignment);
  if (index < 0) return;
  FillTextElement(Element(index), charStyle, paraStyle, character, sizeCode, flags, face, colour, collapsible);
}

int16_t AppendBoxElement(int16_t parent, float width, float height, const ColourSpec& background,
                         int16_t indentLevel, int16_t alignment) {
  const int16_t index = AppendElement(parent, kElementBody, indentLevel, alignment);
  if (index < 0) return -1;
  LayoutElement& e = Element(index);
  e.asked_width = width;
  e.asked_height = height;
  e.body.background = background;
  return index;
}

float AppendHorizontalRuleElement(int16_t parent, const RuleTagBody& rule, int16_t indentLevel, int16_t alignment) {
  // The height is returned even when no element could be appended.
  const float height = rule.size + 4;
  const int16_t index = AppendElement(parent, kElementRule, indentLevel, alignment);
  if (index < 0) return height;
  LayoutElement& e = Element(index);
  e.rule.align = rule.align;
  e.rule.colour = rule.color;
  e.rule.noshade = rule.noshade;
  e.asked_width = rule.width;
  e.asked_height = height;
  return height;
}

int16_t AppendGraphicElement(int16_t parent, ObjectTagBody* object, int16_t indentLevel, int16_t alignment) {
  const int16_t index = AppendElement(parent, kElementObject, indentLevel, alignment);
  if (index < 0) return -1;
  LayoutElement& e = Element(index);
  e.object = *object;
  e.asked_width = object->width;
  e.asked_height = object->height;
  // The element owns the texts now.
  std::memset(object, 0, sizeof *object);
  return index;
}

int16_t AppendTableElement(int16_t parent, const TableTagBody& table, int16_t indentLevel, int16_t alignment) {
  const int16_t index = AppendElement(parent, kElementTable, indentLevel, alignment);
  if (index < 0) return -1;
  LayoutElement& e = Element(index);
  TableElementData& t = e.table;
  t.border = table.border;
  t.border_color = table.border_color;
  t.border_color_light = table.border_color_light;
  t.border_color_dark = table.border_color_dark;
  t.cell_spacing = table.cell_spacing;
  t.cell_padding = table.cell_padding;
  t.align = table.align;
  t.centre = table.centre;
  e.asked_width = table.width;
  e.asked_height = table.height;
  return index;
}

int16_t AppendCellElement(int16_t table, const CellTagBody& cell, int16_t row, int16_t column) {
  // A cell belongs under a table; one asked for under anything else adds nothing.
  if (table < 0 || table >= LayoutElements.count) return -1;
  // Index 0 is accepted as parent without the column search, so the given column is kept.
  if (table != 0 && Element(table).kind != kElementTable) return -1;
  if (table != 0) {
    constexpr int kColumnMap = 1024;
    // Marks columns 1 to 1024 taken by cells that span into the row. Example: a cell at row 1,
    // column 1 with rowspan 2 and colspan 2 makes a row-2 cell land in column 3. The passed column
    // is always replaced.
    bool taken[kColumnMap + 1] = {};
    for (int16_t c = Element(table).first_child; c != 0; c = Element(c).next_sibling) {
      const LayoutElement& other = Element(c);
      if (other.kind != kElementCell) continue;
      const int rows = other.cell.rowspan < 1 ? 1 : other.cell.rowspan;
      if (row < other.cell.row || row > other.cell.row + rows - 1) continue;
      const int span = other.cell.colspan < 1 ? 1 : other.cell.colspan;
      for (int k = other.cell.column; k < other.cell.column + span && k <= kColumnMap; ++k) {
        if (k >= 1) taken[k] = true;
      }
    }
    int free = 1;
    while (free <= kColumnMap && taken[free]) ++free;
    // When all 1024 columns are taken, the cell goes one past the table's widest column.
    column = free <= kColumnMap ? static_cast<int16_t>(free) : static_cast<int16_t>(Element(table).table.columns + 1);
    // The table's row and column counts only grow, to the largest cell seen.
    if (Element(table).table.rows < row) Element(table).table.rows = row;
    if (Element(table).table.columns < column) Element(table).table.columns = column;
  }
  const int16_t index = AppendElement(table, kElementCell, 0, 0);
  if (index < 0) return -1;
  LayoutElement& e = Element(index);
  e.cell.row = row;
  e.cell.column = column;
  e.cell.nowrap = cell.nowrap;
  e.cell.rowspan = cell.rowspan;
  e.cell.colspan = cell.colspan;
  e.cell.background = cell.bgcolor;
  e.cell.valign = cell.valign;
  e.asked_width = cell.width;
  e.asked_height = cell.height;
  return index;
}

const char* GroupFrameCharacter(int16_t kind) {
  static const char* const kShiftJis[] = {"\x81\x40", "\x81\x9B", "\x81\x9C", "\x81\xA0", "\x81\xA1"};
  static const char* const kUtf8[] = {"\xE3\x80\x80", "\xE2\x97\x8B", "\xE2\x97\x8F", "\xE2\x96\xA1", "\xE2\x96\xA0"};
  // Out-of-range kinds fall back to 0; markup charset 0 selects the first table and any other
  // charset the second.
  if (kind < 0 || kind > 4) kind = 0;
  return MarkupCharset() == 0 ? kShiftJis[kind] : kUtf8[kind];
}

int16_t AppendSubRunElement(int16_t base, int16_t groupKind, int16_t charStyle, int16_t paraStyle,
                            const char* character, int16_t sizeCode, int16_t flags, int32_t face,
                            const ColourSpec& colour, uint8_t collapsible) {
  // Returns 0 for a missing character or a base that is not a text element.
  if (character == nullptr || base < 0 || base >= LayoutElements.count) return 0;
  if (Element(base).kind != kElementText) return 0;
  // A refused blank leaves the group count unchanged.
  if (collapsible == 1 && !CollapseBefore(LayoutSubRuns, character)) return Element(base).text.group_count;
  const int32_t index = GrowByOne(LayoutSubRuns.entries, LayoutSubRuns.count, LayoutSubRuns.capacity);
  if (index < 0) return Element(base).text.group_count;
  LayoutElement& e = LayoutSubRuns.entries[index];
  e.kind = kElementText;
  e.alignment = 2;
  FillTextElement(e, charStyle, paraStyle, character, sizeCode, flags, face, colour, collapsible);
  TextElementData& b = Element(base).text;
  // Only the first member records the group's start and kind and replaces the base's character.
  // Later members just raise the count, capped at kLayoutListMax.
  if (b.group_count == 0) {
    b.group_start = static_cast<int16_t>(index);
    b.group_kind = groupKind;
    std::string frame = GroupFrameCharacter(groupKind);
    std::memcpy(b.character, frame.c_str(), frame.size() + 1);
  }
  if (b.group_count < kLayoutListMax) ++b.group_count;
  return b.group_count;
}

int32_t AppendSubRunCopy(const LayoutElement& entry) {
  const int32_t index = GrowByOne(LayoutSubRuns.entries, LayoutSubRuns.count, LayoutSubRuns.capacity);
  if (index >= 0) LayoutSubRuns.entries[index] = entry;
  return index;
}

int16_t ParentElement(int16_t element) {
  // Element 0, out-of-range indexes and indexes beyond the parent vector give -1.
  if (element <= 0 || element >= LayoutElements.count || static_cast<size_t>(element) >= gParents.size()) return -1;
  return gParents[static_cast<size_t>(element)];
}
