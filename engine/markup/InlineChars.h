// The character list of the inline side and its interned character and paragraph styles.
// The four module tables live for the preparation of one text frame; the engine prepares one
// frame at a time, so they are plain module state.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

struct InlineState;

// One character of a list.
struct CharEntry {
  int16_t group_start;  // combined group: index of its first character in InlineAuxList
  int16_t group_count;  // characters of the combined group, 0 for every other entry
  int16_t group_kind;   // 0 KUMIMOJI, 1 WROUND, 2 BROUND, 3 WSQUARE, 4 BSQUARE
  int16_t ruby_start;   // index in InlineAuxList of the first ruby character
  int16_t ruby_count;   // ruby characters attached, 0 when none
  double ruby_spacing;  // half-width units between ruby characters
  double ruby_offset;   // first ruby character relative to this one, half-width units
  int16_t style;        // index into InlineStyleTable
  int16_t paragraph;    // index into InlineParaTable
  char character[4];    // 1 to 3 bytes in the engine charset and a zero byte, or 4 bytes
};

// A snapshot of the character features carried from the source frame to the merged frame.
// Records are zero-filled before members are set and compared byte for byte, so they are only
// ever copied with memcpy (which keeps the zero padding).
struct InlineStyleRecord {
  char font_name[64];
  FontKey font_key;
  float size;
  float horizontal_scale;  // 1.0 = 100 %
  float vertical_scale;
  uint8_t auto_leading;
  float leading;
  int32_t tracking;
  float baseline_shift;
  float character_rotation;
  int32_t kerning_type;  // 0 = manual kerning
  int32_t caps_option;
  int32_t font_baseline_option;
  int32_t opentype_position_option;
  int32_t strikethrough_position;
  int32_t underline_position;
  float underline_offset;
  uint8_t ligature;
  uint8_t discretionary_ligatures;
  uint8_t contextual_ligatures;
  uint8_t alternate_ligatures;
  uint8_t old_style;
  uint8_t fractions;
  uint8_t ordinals;
  uint8_t swash;
  uint8_t titling;
  uint8_t connection_forms;
  uint8_t stylistic_alternates;
  uint8_t ornaments;
  int32_t figure_style;
  uint8_t proportional_metrics;
  uint8_t kana;
  uint8_t ruby;
  uint8_t italics;
  int32_t baseline_direction;
  int32_t language;
  int32_t japanese_alternate_feature;
  float tsume;
  int32_t style_run_alignment;
  uint8_t warichu_enabled;
  int32_t warichu_line_count;
  int32_t warichu_line_gap;
  float warichu_scale;
  float warichu_size;
  int32_t warichu_widow_amount;
  int32_t warichu_orphan_amount;
  int32_t warichu_justification;
  int32_t tcy_up_down_adjustment;
  int32_t tcy_left_right_adjustment;
  float left_aki;
  float right_aki;
  uint8_t no_break;
  FxColor fill_color;
  FxColor stroke_color;
  uint8_t fill;
  uint8_t stroke;
  uint8_t fill_first;
  uint8_t fill_overprint;
  uint8_t stroke_overprint;
  int32_t line_cap;
  int32_t line_join;
  float line_width;
  float miter_limit;
  int16_t dash_count;  // at most 6
  float dash_offset;
  float dashes[6];
  int32_t manual_kern;  // kern value when the kerning type is manual, else 0
};

// A snapshot of the paragraph features of a character's paragraph.
struct InlineParaRecord {
  int32_t justification;
  float first_line_indent;
  float start_indent;
  float end_indent;
  float space_before;
  float space_after;
  uint8_t auto_hyphenate;
  int32_t hyphenated_word_size;
  int32_t pre_hyphen_size;
  int32_t post_hyphen_size;
  int32_t consecutive_hyphen_limit;
  float hyphenation_zone;
  uint8_t hyphenate_capitalized;
  float hyphenation_preference;
  float desired_word_spacing;
  float maximum_word_spacing;
  float minimum_word_spacing;
  float desired_letter_spacing;
  float maximum_letter_spacing;
  float minimum_letter_spacing;
  float desired_glyph_scaling;
  float maximum_glyph_scaling;
  float minimum_glyph_scaling;
  int32_t single_word_justification;
  float auto_leading_percentage;
  int32_t leading_type;
  uint8_t reserved_tab_stops[64];  // tab stops are not carried: always zero
  float default_tab_width;
  uint8_t hanging_roman;
  int32_t auto_tate_chu_yoko;
  uint8_t bunri_kinshi;
  int32_t burasagari_type;
  int32_t preferred_kinsoku_order;
  uint8_t kurikaeshi_moji_shori;
  char kinsoku_set[128];   // at most 63 bytes of name, zero fill
  char mojikumi_set[128];  // the same
  uint8_t every_line_composer;
};

struct InlineCharList {
  CharEntry* entries;
  int32_t count;
};

struct InlineStyleTableData {
  InlineStyleRecord* records;
  int16_t count;
};

struct InlineParaTableData {
  InlineParaRecord* records;
  int16_t count;
};

extern InlineCharList InlineOutputList;
extern InlineCharList InlineAuxList;
extern InlineStyleTableData InlineStyleTable;
extern InlineParaTableData InlineParaTable;

// Empties the four tables: the start of a frame's preparation.
void ResetInlineTables();
// Frees the four tables and empties them.
void FreeInlineTables();
void FreeInlineStyleTables();

// Index of the record equal to the candidate byte for byte, appending the candidate when none
// is. -1 when the table cannot take another record (16-bit count, or no memory).
int InternInlineStyle(const InlineStyleRecord& candidate);
int InternInlineParaStyle(const InlineParaRecord& candidate);

// Appends a copy of an entry to a list; false (and the list unchanged) when it cannot grow.
bool AppendCharEntry(InlineCharList& list, const CharEntry& entry);

// A new entry for one character: links zero, ruby spacing 1.0. The bytes are cut at 4; only a
// four-byte character leaves no zero byte.
CharEntry MakeCharEntry(const char* bytes, int length, int style, int paragraph);

// Length in bytes of the character that starts at text (its first byte and the trail bytes the
// engine charset gives it), never reaching past a zero byte.
int InlineCharLength(const char* text);

// The one way characters enter InlineOutputList: appends the characters of text, each styled
// from the markup state. Characters are taken until the zero byte, or until a character would
// start at or after limit bytes.
void EmitStyledChar(InlineState* state, int style, int paragraph, const char* text, int limit);

// The replacement pre-pass over a frame's input list (MACRO rules and REPLACE tags), a list
// followed by an all-zero entry: a list the pass changes is replaced by a new one followed by an
// all-zero entry, one it leaves as it was is kept. The count stays within 16 bits; a list that
// replacements would make longer is cut there.
void ApplyReplacements(CharEntry*& list, int16_t& count);
