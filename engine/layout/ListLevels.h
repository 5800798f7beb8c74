// Paragraph breaks and the lists of the layout side. A list is a table of rows: a marker cell
// (UL and OL) and a content cell per item; a nested list takes a row of its own in the
// enclosing list's table.
#pragma once

#include <cstdint>
#include <string>

#include "engine/layout/LayoutElements.h"

// One open UL, OL or DL.
struct ListLevel {
  int16_t code;        // kTagUl, kTagOl or kTagDl
  int16_t type;        // OL 1 to 12; UL 101 + TYPE - 1
  int16_t def_depth;   // DL directly inside a DL: the enclosing depth + 1
  int32_t counter;     // number of the next item
  int16_t char_style;  // of the character that opened the list
  int16_t para_style;
  float marker_width;  // the larger of indentwidth and three times the opening character's size
};

// Open items.
inline constexpr int16_t kNoItem = 0;
inline constexpr int16_t kOpenItem = 1;  // LI or DT
inline constexpr int16_t kOpenDefinition = 2;  // DD

// The level for a list tag opened at a character of charStyle; definition depth 0.
ListLevel MakeListLevel(int16_t code, const ListTagBody& body, int16_t charStyle, int16_t paraStyle);

// Appends CR elements under the context's container until the list ends in one break, or in
// two when one is already there or blankLine is 1.
void InsertParagraphBreak(int16_t context, const LayoutCharEntry& entry, int16_t alignment, int blankLine);

// Closes the open item's content cell with an end-of-block marker and pops its context; returns
// the new current context.
int16_t CloseListLevel(int16_t context, const ListLevel& level, int16_t openItem, int16_t alignment);

// A list opened inside an item of level: closes that item and starts a row of its own (with an
// empty marker cell for UL and OL); returns the context of the row's content cell, which holds
// the nested list.
int16_t OpenListContext(int16_t context, ListLevel& level, int16_t openItem, int16_t alignment);

// The marker of the next LI of level at the given depth (1 = outermost), in the engine charset:
// the number and its separator for OL types 1 to 12, else a bullet and a blank. liType and
// liValue are the LI's TYPE (0 none) and VALUE (kNoListValue none); a numbered item advances the
// counter.
std::string NextListMarker(ListLevel& level, int depth, int16_t liType, int32_t liValue);

// LI: closes the open item, starts a row with the marker cell (its marker in colour) and the
// content cell; returns the content cell's context. *openItem becomes kOpenItem.
int16_t StartListItem(int16_t context, ListLevel& level, int depth, int16_t* openItem, const ListTagBody& li,
                      const ColourSpec& colour, int16_t alignment);
// DT and DD: closes the open item and starts a row with only a content cell, indented by the
// definition depth (and one more for DD); returns its context.
int16_t StartDefinitionItem(int16_t context, ListLevel& level, int16_t* openItem, bool definition,
                            int16_t alignment);
