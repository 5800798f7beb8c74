/*
 * Gives the block handlers shared operations on the global InlineOutputList. Those operations
 * clamp a tag record's span to the list, split that span into lines at CR or CR LF, and measure
 * runs through InlineStyleTable and the glyph advances. They also restyle runs by interning edited
 * copies of styles, and insert or remove entries. Widths and scales always use the axis along the
 * line: writing_direction 1 selects vertical_scale, and any other value selects horizontal_scale.
 * Because of this, a run scaled with ScaleAlongLine measures in proportion with MeasureRunWidth.
 */
#include "engine/markup/BlockEdit.h"

#include <algorithm>
#include <cstring>

#include "engine/markup/InlineFonts.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/MarkupText.h"

namespace {

// Only a one-byte entry counts as a line end. A multi-byte character whose first byte matches is
// not one.
bool IsCr(const CharEntry& e) { return e.character[0] == '\r' && e.character[1] == '\0'; }
bool IsLf(const CharEntry& e) { return e.character[0] == '\n' && e.character[1] == '\0'; }

}  // namespace

void GetBlockSpan(const InlineTagRecord& record, int32_t* first, int32_t* count) {
  // Both ends are clamped to the list. For example, first_output 8, char_count 10 and 12 entries
  // give first 8, count 4.
  int32_t f = record.first_output < 0 ? 0 : record.first_output;
  if (f > InlineOutputList.count) f = InlineOutputList.count;
  int32_t n = record.char_count < 0 ? 0 : record.char_count;
  if (n > InlineOutputList.count - f) n = InlineOutputList.count - f;
  *first = f;
  *count = n;
}

bool GetBlockLine(const InlineTagRecord& record, int k, int32_t* first, int32_t* count) {
  int32_t i = 0, n = 0;
  GetBlockSpan(record, &i, &n);
  const int32_t end = i + n;
  const CharEntry* list = InlineOutputList.entries;
  for (int line = 0;; ++line) {
    int32_t start = i;
    while (i < end && !IsCr(list[i])) ++i;
    if (line == k) {
      *first = start;
      *count = i - start;
      return true;
    }
    // A span that ends with a CR gives one more, empty line, so n line ends make n + 1 lines.
    if (i >= end) return false;
    ++i;  // the CR
    // An LF is skipped only right after a CR. A lone LF stays among the line's characters.
    if (i < end && IsLf(list[i])) ++i;
  }
}

double MeasureCharWidth(const CharEntry& e, int writing_direction) {
  // Control characters, including CR and LF, add nothing, so a run with line ends measures only
  // its visible characters.
  if (static_cast<unsigned char>(e.character[0]) < 32) return 0;
  if (e.style < 0 || e.style >= InlineStyleTable.count) return 0;
  const InlineStyleRecord& s = InlineStyleTable.records[e.style];
  // For size 10, advance 0.5 and tracking 100, the width is 5 + 1 = 6, and 4.8 after a scale of
  // 0.8.
  double w = s.size * InlineGlyphAdvance(s.font_key, e.character);
  // The paragraph flag for spacing between single- and multi-byte characters has no member in
  // the paragraph record, so that 0.25 em term never applies.
  w += s.size * s.tracking / 1000.0;
  // Along the line: a run measured here and scaled by a handler must agree in vertical writing.
  return w * (writing_direction == 1 ? s.vertical_scale : s.horizontal_scale);
}

double MeasureRunWidth(int32_t first, int32_t count, int writing_direction) {
  double width = 0;
  if (first < 0) first = 0;
  for (int32_t i = first; i < first + count && i < InlineOutputList.count; ++i) {
    width += MeasureCharWidth(InlineOutputList.entries[i], writing_direction);
  }
  return width;
}

int EditedStyle(int style, int writing_direction, const StyleEdit& edit) {
  if (style < 0 || style >= InlineStyleTable.count) return style;
  InlineStyleRecord copy;
  // The edit works on a copy, so the shared table record stays untouched.
  std::memcpy(&copy, &InlineStyleTable.records[style], sizeof copy);
  edit(copy, writing_direction == 1);
  int edited = InternInlineStyle(copy);
  // When interning fails, the original index comes back and the character is left unscaled.
  return edited >= 0 ? edited : style;
}

int ScaledStyle(int style, double factor, int writing_direction) {
  return EditedStyle(style, writing_direction, [factor](InlineStyleRecord& s, bool vertical) {
    // For example, horizontal_scale 1.0 with factor 0.9 becomes 0.9.
    float& scale = vertical ? s.vertical_scale : s.horizontal_scale;
    scale = static_cast<float>(scale * factor);
  });
}

void ScaleAlongLine(int32_t first, int32_t count, double factor, int writing_direction) {
  // Characters of one style mostly follow each other: the last result is reused.
  int last_from = -1, last_to = -1;
  for (int32_t i = first; i < first + count && i < InlineOutputList.count; ++i) {
    CharEntry& e = InlineOutputList.entries[i];
    // ScaledStyle runs only when the style changes from the previous character.
    if (e.style != last_from) {
      last_from = e.style;
      last_to = ScaledStyle(e.style, factor, writing_direction);
    }
    // The interned index is narrowed to the 16-bit style field.
    e.style = static_cast<int16_t>(last_to);
  }
}

bool InsertOutputChars(int32_t position, const CharEntry* entries, int32_t count) {
  InlineCharList& list = InlineOutputList;
  if (count <= 0) return true;
  // A position equal to the count appends at the end.
  if (position < 0 || position > list.count) return false;
  const int32_t old_count = list.count;
  for (int32_t i = 0; i < count; ++i) {
    if (!AppendCharEntry(list, entries[i])) {
      // Entries appended before a failure are dropped by restoring the count.
      list.count = old_count;
      return false;
    }
  }
  // The new entries were appended; turn them round into place.
  std::rotate(list.entries + position, list.entries + old_count, list.entries + list.count);
  return true;
}

void RemoveOutputChars(int32_t position, int32_t count) {
  InlineCharList& list = InlineOutputList;
  if (position < 0 || count <= 0 || position >= list.count) return;
  if (count > list.count - position) count = list.count - position;
  // The source and destination overlap, hence memmove.
  std::memmove(static_cast<void*>(list.entries + position), list.entries + position + count,
               sizeof(CharEntry) * (list.count - position - count));
  list.count -= count;
}

// Charset 0 uses the two-byte form; every other charset uses the three-byte form.
const char* IdeographicSpace() { return MarkupCharset() == 0 ? "\x81\x40" : "\xE3\x80\x80"; }

CharEntry MakeBlockChar(const char* bytes, int style, int paragraph) {
  // The length is capped at 4 bytes.
  return MakeCharEntry(bytes, static_cast<int>(strnlen(bytes, 4)), style, paragraph);
}

bool AuxListHasRoom(int32_t n) {
  // The sum is taken in 64 bits so it cannot overflow. The limit 32768 keeps the last index at
  // 32767, which fits in 16 bits.
  return InlineAuxList.count >= 0 && n >= 0 && InlineAuxList.count + static_cast<int64_t>(n) <= INT16_MAX + 1;
}
