// The layout tree of one frame: one element per character, the body box, each inline object,
// table, cell and rule, linked by 16-bit indexes (0 = none; element 0 is the body and nobody's
// child). A second list holds the characters of combined groups and ruby readings. The lists and
// the interned style tables are module state, emptied and freed by the driver per frame.
#pragma once

#include <cstdint>

#include "engine/markup/ColourSpec.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/TagRecord.h"

enum LayoutElementKind : int16_t {
  kElementText = 0,
  kElementBody = 1,
  kElementObject = 2,
  kElementTable = 3,
  kElementCell = 4,
  kElementRule = 6,
};

// Indexes, counts and links are 16-bit: appending stops at this many entries.
inline constexpr int32_t kLayoutListMax = 32767;

// Characters of text elements that are laid out but never drawn.
inline constexpr char kParagraphBreak = '\r';
inline constexpr char kEndOfBlock = '\x03';
inline constexpr float kTabAdvance = 50.0f;

// The character and paragraph features at one character, as the text engine reports them
// (the inline side's records: the same interface, read the same way).
using CharStyleRecord = InlineStyleRecord;
using ParaStyleRecord = InlineParaRecord;

struct TextElementData {
  int16_t group_start;  // sub-run index of the first character of the combined group
  int16_t group_count;  // 0: no group
  int16_t group_kind;   // 0 KUMIMOJI, 1 WROUND, 2 BROUND, 3 WSQUARE, 4 BSQUARE
  int16_t ruby_start;
  int16_t ruby_count;
  float ruby_spacing;  // pitch of the reading in half base characters
  float ruby_offset;
  int16_t char_style;
  int16_t para_style;
  int16_t size_code;
  int16_t flags;
  int32_t face;
  ColourSpec colour;
  int16_t tume;         // 0 none, 1 tume_right, 2 tume_left, 3 tume_center
  char character[7];    // engine charset, NUL-terminated
  uint8_t collapsible;  // 1: a blank here may be dropped
  float advance;        // before the style-row scales
  float glyph_height;
  float h_factor;  // scale factors the output applies to the glyph
  float v_factor;
};

struct BodyElementData {
  ColourSpec background;
};

struct TableElementData {
  float border;
  ColourSpec border_color;
  ColourSpec border_color_light;
  ColourSpec border_color_dark;
  float cell_spacing;
  float cell_padding;
  int16_t columns;
  int16_t rows;
  int16_t align;
  int16_t centre;  // 1 in the flow, 0 floating
  float min_width;
  float max_width;
};

struct CellElementData {
  int16_t column;  // from 1
  int16_t row;
  int16_t nowrap;
  int16_t rowspan;  // 0 and 1 both mean one
  int16_t colspan;
  ColourSpec background;
  int16_t valign;
  float min_width;
  float max_width;
};

struct RuleElementData {
  ColourSpec colour;
  int16_t noshade;
  int16_t align;
};

struct LayoutElement {
  int16_t kind;
  int16_t first_child;
  int16_t next_sibling;
  union {
    TextElementData text;
    BodyElementData body;
    ObjectTagBody object;  // its texts and pairs are owned by the element (ReleaseObjectBody)
    TableElementData table;
    CellElementData cell;
    RuleElementData rule;
  };
  void* art;           // objects: the art made or measured for it
  float asked_width;   // negative: a percentage of the room; text: the advance
  float asked_height;  // text: the line height
  float w;
  float h;
  float x;  // top-left corner, y growing upward
  float y;
  int16_t indent_level;
  int16_t alignment;  // 0 left, 1 centre, 2 right, -1 inherited
};

// Each list grows by doubling its block (capacity), so a long frame is not copied once per entry.
struct LayoutElementList {
  LayoutElement* entries;
  int32_t count;
  int32_t capacity;
};

struct CharStyleTableData {
  CharStyleRecord* records;
  int32_t count;
  int32_t capacity;
};

struct ParaStyleTableData {
  ParaStyleRecord* records;
  int32_t count;
  int32_t capacity;
};

// One character of the driver's character list.
struct LayoutCharEntry {
  int16_t char_style;
  int16_t para_style;
  char character[10];
};

extern LayoutElementList LayoutElements;
extern LayoutElementList LayoutSubRuns;
extern CharStyleTableData LayoutCharStyles;
extern ParaStyleTableData LayoutParaStyles;

// Frees every list and table of the frame and leaves them empty. Object elements still holding
// texts are released too.
void FreeLayoutLists();

// Index of a record equal byte for byte, else of the appended copy; -1 when the table is full
// or cannot grow.
int16_t InternCharStyle(const CharStyleRecord& record);
int16_t InternParaStyle(const ParaStyleRecord& record);

inline LayoutElement& Element(int32_t index) { return LayoutElements.entries[index]; }

// Constructors: each appends one element, links it as the last child of parent (-1 links
// nothing) and returns its index; -1 when the list is full or cannot grow.
void AppendTextElement(int16_t parent, int16_t charStyle, int16_t paraStyle, const char* character,
                       int16_t indentLevel, int16_t alignment, int16_t sizeCode, int16_t flags, int32_t face,
                       const ColourSpec& colour, uint8_t collapsible);
int16_t AppendBoxElement(int16_t parent, float width, float height, const ColourSpec& background,
                         int16_t indentLevel, int16_t alignment);
// Returns the asked height (SIZE + 4).
float AppendHorizontalRuleElement(int16_t parent, const RuleTagBody& rule, int16_t indentLevel, int16_t alignment);
// The element takes over what the body owns; the body's pointers are cleared.
int16_t AppendGraphicElement(int16_t parent, ObjectTagBody* object, int16_t indentLevel, int16_t alignment);
int16_t AppendTableElement(int16_t parent, const TableTagBody& table, int16_t indentLevel, int16_t alignment);
// The cell goes under a table element only; its column is the first one not taken by the
// table's cells that span into the row. -1 for any other parent.
int16_t AppendCellElement(int16_t table, const CellTagBody& cell, int16_t row, int16_t column);
// Appends the character to the sub-run list as a member of base's combined group (the base's
// character becomes the group's frame character on the first one); returns the base's new
// group count, or 0 when nothing was appended.
int16_t AppendSubRunElement(int16_t base, int16_t groupKind, int16_t charStyle, int16_t paraStyle,
                            const char* character, int16_t sizeCode, int16_t flags, int32_t face,
                            const ColourSpec& colour, uint8_t collapsible);

// The element's parent as the constructors linked it; -1 for element 0, for an element linked
// under nothing and for indexes outside the list.
int16_t ParentElement(int16_t element);

// Appends a copy of entry to the sub-run list; its index, -1 when the list is full.
int32_t AppendSubRunCopy(const LayoutElement& entry);

// The frame character of a combined group kind (0 to 4) in the engine charset.
const char* GroupFrameCharacter(int16_t kind);

// The element's size in points from its size code over the character style's size (kept within
// the first and last FontSizeList entries), halved for SUP or SUB.
float SizedFontSize(float styleSize, int16_t sizeCode, int16_t flags);
