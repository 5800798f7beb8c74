/*
 * Applies the form-changing block tags once a block's characters are in InlineOutputList. Each
 * handler gets the block's span through GetBlockSpan and rewrites, replaces or removes the entries
 * there. Combined-group and ruby characters go to InlineAuxList, and output entries name them by
 * index. Handlers that change the number of output characters keep the record's char_count in step
 * with the list.
 */
#include "engine/markup/FormBlocks.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/markup/BlockEdit.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/WidthFitting.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"

namespace {

constexpr size_t kSetTextMax = 1023;
constexpr size_t kReadingSize = sizeof(InlineTagRecord::text) * 3 + 1;  // full width can triple it

// All four bytes are cleared first, so a shorter replacement leaves no trailing bytes of the old
// character; at most four bytes are copied.
void SetBytes(CharEntry& e, const char* bytes) {
  std::memset(e.character, 0, sizeof e.character);
  std::memcpy(e.character, bytes, strnlen(bytes, sizeof e.character));
}

// The placeholder of a combined group: the ideographic space, ○, ●, □ or ■.
const char* Placeholder(int kind) {
  static const char* const kShiftJis[] = {"\x81\x40", "\x81\x9B", "\x81\x9C", "\x81\xA0", "\x81\xA1"};
  static const char* const kUtf8[] = {"\xE3\x80\x80", "\xE2\x97\x8B", "\xE2\x97\x8F", "\xE2\x96\xA1", "\xE2\x96\xA0"};
  // Kinds outside 0..4 fall back to the first placeholder; charset 0 picks the Shift-JIS table and
  // any other charset the UTF-8 one.
  if (kind < 0 || kind > 4) kind = 0;
  return MarkupCharset() == 0 ? kShiftJis[kind] : kUtf8[kind];
}

enum class RunClass { kBreak, kText };

struct Run {
  int32_t first;
  int32_t count;
  RunClass kind;
};

// Control characters always split runs. Under KUMIMOJI a multibyte character does too, so only
// single-byte text is combined there, while the enclosures take any printable character.
RunClass ClassOf(const CharEntry& e, bool kumimoji) {
  if (static_cast<unsigned char>(e.character[0]) < 32) return RunClass::kBreak;
  if (kumimoji && e.character[1] != '\0') return RunClass::kBreak;
  return RunClass::kText;
}

bool TagStoodAt(const InlineState* state, int32_t position) {
  if (state == nullptr || state->tag_positions == nullptr) return false;
  for (int i = 0; i < state->tag_position_count; ++i) {
    if (state->tag_positions[i] == position) return true;
  }
  return false;
}

std::vector<Run> CutRuns(const InlineState* state, int32_t first, int32_t count, bool kumimoji) {
  std::vector<Run> runs;
  for (int32_t i = first; i < first + count; ++i) {
    RunClass kind = ClassOf(InlineOutputList.entries[i], kumimoji);
    // A new run begins where the class changes or where a tag stood, so text runs that touch
    // across a tag stay apart.
    if (runs.empty() || runs.back().kind != kind || TagStoodAt(state, i)) {
      runs.push_back({i, 0, kind});
    }
    ++runs.back().count;
  }
  return runs;
}

// The run becomes its first entry, the kind's placeholder, whose group holds the run's
// characters without its trailing blanks; returns the characters the block lost.
int32_t CombineRun(const Run& run, int kind) {
  // Trailing entries whose first byte is 32 or below are left out of the group but still removed
  // below. For a run of A, B and two blanks, n is 2, the group holds A and B, three entries are
  // removed and 3 is returned.
  int32_t n = run.count;
  while (n > 0 && static_cast<unsigned char>(InlineOutputList.entries[run.first + n - 1].character[0]) <= 32) --n;
  // An all-blank run, or too little room in InlineAuxList, leaves the run as it was and reports no
  // loss.
  if (n == 0 || !AuxListHasRoom(n)) return 0;
  const int32_t start = InlineAuxList.count;
  for (int32_t i = 0; i < n; ++i) {
    if (!AppendCharEntry(InlineAuxList, InlineOutputList.entries[run.first + i])) {
      // A failed append rolls InlineAuxList back, so no partial group remains.
      InlineAuxList.count = start;
      return 0;
    }
  }
  CharEntry& head = InlineOutputList.entries[run.first];
  SetBytes(head, Placeholder(kind));
  head.group_start = static_cast<int16_t>(start);
  head.group_count = static_cast<int16_t>(n);
  head.group_kind = static_cast<int16_t>(kind);
  RemoveOutputChars(run.first + 1, run.count - 1);
  return run.count - 1;
}

// A horizontal KUMIMOJI run set into one em: condensed, spread or centred as WKINTOU does.
int32_t FitRunInEm(const Run& run, int writing_direction) {
  const CharEntry& lead = InlineOutputList.entries[run.first];
  double em = MeasureCharWidth(MakeBlockChar(IdeographicSpace(), lead.style, lead.paragraph), writing_direction);
  // A style whose ideographic space measures zero leaves the run unfitted.
  if (em == 0) return 0;
  return AlignRunInWidth(RunAlignment::kJustify, run.first, run.count, em, writing_direction);
}

}  // namespace

void StoreSetVariable(InlineTagRecord* record) {
  int32_t first = 0, count = 0;
  GetBlockSpan(*record, &first, &count);
  BoundedText text(kSetTextMax);
  for (int32_t i = first; i < first + count; ++i) {
    const CharEntry& e = InlineOutputList.entries[i];
    text.Append(e.character, strnlen(e.character, sizeof e.character));
  }
  // The characters leave the block even when V is outside 1..kOptionStringCount and nothing is
  // stored.
  RemoveOutputChars(first, count);
  record->char_count = 0;
  EngineGlobals* g = Engine();
  if (g == nullptr || record->value < 1 || record->value > kOptionStringCount) return;
  // Copying size + 1 bytes takes the terminating zero byte along.
  std::memcpy(g->opt_string[record->value - 1], text.text.c_str(), text.text.size() + 1);
}

void ToFullWidthBlock(InlineTagRecord* record, int writing_direction) {
  int32_t first = 0, count = 0;
  GetBlockSpan(*record, &first, &count);
  const int charset = MarkupCharset();
  const char* middle_dot = charset == 0 ? "\x81\x45" : "\xE3\x83\xBB";
  for (int32_t i = first; i < first + count; ++i) {
    CharEntry& e = InlineOutputList.entries[i];
    // Multibyte entries and control characters are kept as they are.
    if (e.character[1] != '\0' || static_cast<unsigned char>(e.character[0]) < 32) continue;
    if (writing_direction == 1 && e.character[0] == '.') {
      SetBytes(e, middle_dot);
      continue;
    }
    const char one[2] = {e.character[0], '\0'};
    char wide[8] = {};
    // A character that ToFullWidth does not convert (a result of 0 or below) keeps its single
    // byte.
    if (ToFullWidth(one, wide, sizeof wide, 0, charset) > 0) SetBytes(e, wide);
  }
}

void ComposeKumimoji(const InlineState* state, InlineTagRecord* record, int writing_direction) {
  int32_t first = 0, count = 0;
  GetBlockSpan(*record, &first, &count);
  const int kind = record->kind;
  const bool kumimoji = kind == 0;
  std::vector<Run> runs = CutRuns(state, first, count, kumimoji);
  // From the last run back, so that the runs before keep their places.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (run->kind != RunClass::kText) continue;
    // Enclosures, and KUMIMOJI in vertical writing, shrink to one placeholder whose lost
    // characters are subtracted. Horizontal KUMIMOJI is fitted into an em, and the fitting's
    // result is added to the block's count.
    if (!kumimoji || writing_direction == 1) {
      record->char_count -= CombineRun(*run, kind);
    } else {
      record->char_count += FitRunInEm(*run, writing_direction);
    }
  }
}

void AttachRuby(InlineTagRecord* record) {
  int32_t first = 0, count = 0;
  GetBlockSpan(*record, &first, &count);
  if (count <= 0) return;
  const int charset = MarkupCharset();
  char reading[kReadingSize] = {};
  ToFullWidth(record->text, reading, sizeof reading, 0, charset);
  std::vector<const char*> chars;
  // The full-width reading is split into characters by the charset's byte lengths.
  for (const char* p = reading; *p; p += CharBytes(p, charset)) chars.push_back(p);
  const int n = static_cast<int>(chars.size());
  if (n == 0 || !AuxListHasRoom(n)) return;

  // A base character holds two reading characters, which are set at half size.
  const double c = 2.0 * count;
  // c counts half-width slots. With fewer reading characters than slots, they are spread so the
  // first sits at 0 and the last at c - 1; otherwise they are packed c / n apart. For 3 bases and
  // 4 characters, c is 6 and step is 1.67, so positions 0, 1.67, 3.33 and 5 fall on bases 0, 0, 1
  // and 2. With 8 characters, step is 0.75 and the bases carry 3, 3 and 2.
  double step = n < c ? 1 + (c - n) / (n - 1) : c / n;
  double start = 0;
  // With three bases, start is 2.5, so the one character lands on base 1 at offset 0.5.
  if (n == 1) {
    step = 1;  // one reading character cannot be spread: it is centred over its bases
    start = (c - 1) / 2;
  }
  // Every reading character takes the style and paragraph of the block's first character.
  const CharEntry model = InlineOutputList.entries[first];
  for (int i = 0; i < n; ++i) {
    double p = start + i * step;
    const char* ch = chars[i];
    const int32_t index = InlineAuxList.count;
    if (!AppendCharEntry(InlineAuxList, MakeCharEntry(ch, static_cast<int>(CharBytes(ch, charset)), model.style,
                                                      model.paragraph))) {
      // On a failed append, the characters already attached stay and the rest of the reading is
      // dropped.
      return;
    }
    double base_index = std::floor(p / 2);
    // The negated test also catches NaN; both bounds keep k on a base of the block.
    if (!(base_index >= 0)) base_index = 0;
    if (base_index > count - 1) base_index = count - 1;
    const int32_t k = static_cast<int32_t>(base_index);
    CharEntry& base = InlineOutputList.entries[first + k];
    // Only a base's first reading character sets its start, spacing and offset. Positions only
    // grow, so the base's later characters follow it in InlineAuxList and ruby_count alone widens
    // the range.
    if (base.ruby_count == 0) {
      base.ruby_start = static_cast<int16_t>(index);
      base.ruby_spacing = step;
      base.ruby_offset = p - 2 * k;
    }
    if (base.ruby_count < INT16_MAX) ++base.ruby_count;
  }
}
