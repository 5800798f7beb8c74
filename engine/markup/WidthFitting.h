// Block tags that fit each line of a block to a width (FIXW, MAXW, RULEW) or align and space its
// characters within one (WKINTOU, WLEFT, WRIGHT, WCENTER, WSPACE). They change the styles of the
// block's characters in InlineOutputList and insert scaled blanks; the record's character count
// follows the inserted characters.
#pragma once

#include <cstdint>

struct InlineTagRecord;

// FIXW scales every line to WIDTH (with LINE > 1 only condensing, to LINE lines' worth); MAXW
// condenses lines wider than WIDTH; RULEW tries the sections of its rule file on such lines.
void FitBlockWidth(InlineTagRecord* record, int writing_direction);

// Lines narrower than WIDTH get scaled blanks: between the characters (WKINTOU), after the line
// (WLEFT), before it (WRIGHT) or on both sides (WCENTER). Wider lines are condensed to WIDTH.
void JustifyBlockLines(InlineTagRecord* record, int writing_direction);
void AlignBlockLeft(InlineTagRecord* record, int writing_direction);
void AlignBlockRight(InlineTagRecord* record, int writing_direction);
void AlignBlockCenter(InlineTagRecord* record, int writing_direction);

// An ideographic space after every character of a line but the last, its scale along the line
// multiplied by WIDTH (a factor here).
void SpaceBlockCharacters(InlineTagRecord* record, int writing_direction);

enum class RunAlignment { kLeft, kRight, kCenter, kJustify };
// Aligns count output characters from first within width; returns the blanks inserted.
int32_t AlignRunInWidth(RunAlignment how, int32_t first, int32_t count, double width, int writing_direction);

// The least trial width, from width up in steps of 0.5 point, at which the run breaks greedily
// into at most lines sub-lines. A character wider than the trial width takes a sub-line of its
// own.
double LeastTrialWidth(int32_t first, int32_t count, double width, int lines, int writing_direction);
