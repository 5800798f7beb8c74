// What the block handlers share: the lines of a block, the width of a run of output characters,
// restyling one character, and moving characters in and out of InlineOutputList.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/markup/InlineChars.h"

struct InlineTagRecord;

// The block's characters as far as InlineOutputList holds them: first index and count.
void GetBlockSpan(const InlineTagRecord& record, int32_t* first, int32_t* count);

// Line k (from 0) of the block: its first output index and its character count, line ends not
// included. A line ends at CR; a CR followed by LF is one line end. False when the block has no
// line k (a block of n line ends has n + 1 lines).
bool GetBlockLine(const InlineTagRecord& record, int k, int32_t* first, int32_t* count);

// Width in points of count output characters from first, with each style's scale along the line
// (horizontal, or vertical in vertical writing). Characters below 32 count 0.
double MeasureRunWidth(int32_t first, int32_t count, int writing_direction);
// The width one character adds to a run (the term MeasureRunWidth sums).
double MeasureCharWidth(const CharEntry& entry, int writing_direction);

using StyleEdit = std::function<void(InlineStyleRecord&, bool vertical)>;
// Copies the style, lets edit change the copy and interns it: the index of the changed style,
// or style itself when it is no index or the table can take no more.
int EditedStyle(int style, int writing_direction, const StyleEdit& edit);
// The style with its scale along the line multiplied by factor.
int ScaledStyle(int style, double factor, int writing_direction);
// Multiplies the scale along the line of count characters from first by factor.
void ScaleAlongLine(int32_t first, int32_t count, double factor, int writing_direction);

// Inserts copies of count entries at position (0..InlineOutputList.count); the entries lie
// outside the list, which may move. False, and the list unchanged, when it cannot grow.
bool InsertOutputChars(int32_t position, const CharEntry* entries, int32_t count);
// Removes count entries from position on; the entries after them move down.
void RemoveOutputChars(int32_t position, int32_t count);

// The ideographic space in the engine charset.
const char* IdeographicSpace();
// A new entry for one character (its bytes, up to the zero) in a style and paragraph.
CharEntry MakeBlockChar(const char* bytes, int style, int paragraph);

// Room left in InlineAuxList for n more entries, whose indexes CharEntry keeps in 16 bits.
bool AuxListHasRoom(int32_t n);
