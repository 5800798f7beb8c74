/*
 * Fits and aligns each line of a block tag's characters in InlineOutputList to the record's width,
 * line by line as GetBlockLine hands them out. FitBlockWidth either scales a line along its
 * direction or passes it to ApplyWidthRule; with more than one allowed line, it takes the factor
 * from LeastTrialWidth, which binary-searches the narrowest trial width at which greedy breaking
 * needs no more sub-lines than allowed. Every alignment entry point goes through AlignLines, which
 * calls AlignRunInWidth per line and adds the inserted blanks to record->char_count before the
 * next line is fetched.
 */
#include "engine/markup/WidthFitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/markup/BlockEdit.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/WidthRules.h"

namespace {

// Trial widths are always width plus a whole number of these steps.
constexpr double kTrialStep = 0.5;

// Sub-lines of a greedy breaking of the widths at trial width t.
int64_t SubLines(const std::vector<double>& widths, double t) {
  // At least one sub-line even for an empty run; e.g. widths {3,3,3} at t 5: 3, then 6 > 5 starts
  // a second, then again a third, giving 3; at t 6 it gives 2.
  int64_t lines = 1;
  double run = 0;
  bool empty = true;
  for (double w : widths) {
    if (empty) {
      run = w;  // a sub-line takes its first character, however wide
      empty = false;
    } else if (run + w <= t) {
      run += w;
    } else {
      ++lines;
      run = w;
    }
  }
  return lines;
}

// Counts only insertions that succeed, so the caller's total matches the characters really added.
void InsertBlank(int32_t position, const CharEntry& blank, int32_t* inserted) {
  if (InsertOutputChars(position, &blank, 1)) ++*inserted;
}

// Runs the aligner over every line of the block; the inserted blanks join the block.
void AlignLines(RunAlignment how, InlineTagRecord* record, int writing_direction) {
  int32_t first = 0, count = 0;
  for (int k = 0; GetBlockLine(*record, k, &first, &count); ++k) {
    // The count is raised before the next GetBlockLine call reads the record, so later lines are
    // found past the new blanks.
    record->char_count += AlignRunInWidth(how, first, count, record->width, writing_direction);
  }
}

}  // namespace

double LeastTrialWidth(int32_t first, int32_t count, double width, int lines, int writing_direction) {
  std::vector<double> widths;
  widths.reserve(static_cast<size_t>(std::max(count, 0)));
  double total = 0;
  // Stops at the end of the output list, so a run reaching past it is measured only in part.
  for (int32_t i = first; i < first + count && i < InlineOutputList.count; ++i) {
    widths.push_back(MeasureCharWidth(InlineOutputList.entries[i], writing_direction));
    total += widths.back();
  }
  // Zero or negative lines, or a run that already fits, leave the width unchanged.
  if (lines < 1 || SubLines(widths, width) <= lines) return width;
  // The sub-line count never grows with the trial width, so the least step is found by halving
  // instead of stepping half a point at a time. At the run's whole width one sub-line is enough.
  constexpr double kMostSteps = static_cast<double>(int64_t{1} << 52);
  // At width + steps × 0.5 the trial width reaches the run's total, the upper end of the search.
  double steps = std::ceil((total - width) / kTrialStep);
  if (!(steps >= 1)) steps = 1;  // NaN too
  // Capped at 2^52 so the step count stays exact both as a double and as an int64.
  if (steps > kMostSteps) steps = kMostSteps;
  int64_t low = 0;
  int64_t high = static_cast<int64_t>(steps);
  while (SubLines(widths, width + high * kTrialStep) > lines && high < (int64_t{1} << 52)) high *= 2;
  while (high - low > 1) {
    int64_t middle = low + (high - low) / 2;
    if (SubLines(widths, width + middle * kTrialStep) <= lines) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return width + high * kTrialStep;
}

void FitBlockWidth(InlineTagRecord* record, int writing_direction) {
  const double w = record->width;
  int32_t first = 0, count = 0;
  for (int k = 0; GetBlockLine(*record, k, &first, &count); ++k) {
    // Empty lines are skipped, as is every line when the width is zero, negative or NaN.
    if (count == 0 || !(w > 0)) continue;
    double x = MeasureRunWidth(first, count, writing_direction);
    double factor = x == 0 ? 1 : w / x;
    if (record->line_count > 1 && record->code != kBlockRuleW) {
      // The least trial width is never below w, so this factor only condenses.
      factor = w / LeastTrialWidth(first, count, w, record->line_count, writing_direction);
    }
    // Only FIXW goes on with a line narrower than w; the others leave such lines as they are.
    if (record->code != kBlockFixW && x < w) continue;
    if (record->code == kBlockRuleW) {
      ApplyWidthRule(record->text, first, count, w, writing_direction);
    } else if (factor != 1) {
      ScaleAlongLine(first, count, factor, writing_direction);
    }
  }
}

int32_t AlignRunInWidth(RunAlignment how, int32_t first, int32_t count, double width, int writing_direction) {
  if (count <= 0 || !(width > 0)) return 0;
  double x = MeasureRunWidth(first, count, writing_direction);
  if (x > width) {
    // A wider run is condensed to width and gets no blanks.
    ScaleAlongLine(first, count, width / x, writing_direction);
    return 0;
  }
  if (!(x > 0) || x == width) return 0;

  const CharEntry& lead = InlineOutputList.entries[first];
  CharEntry blank = MakeBlockChar(" ", lead.style, lead.paragraph);
  double b = MeasureCharWidth(blank, writing_direction);
  if (!(b > 0)) return 0;  // a blank of no width cannot fill the room

  // One character has no gap between characters, so it is centred instead.
  if (how == RunAlignment::kJustify && count == 1) how = RunAlignment::kCenter;
  int gaps = how == RunAlignment::kCenter ? 2 : (how == RunAlignment::kJustify ? count - 1 : 1);
  // E.g. width 100, x 70, b 5, centred: 30 spare points over 2 gaps and one blank of 5 give the
  // factor 3.
  blank.style = static_cast<int16_t>(ScaledStyle(blank.style, (width - x) / b / gaps, writing_direction));

  // From the end backwards, so that the positions still to be filled stay where they were.
  int32_t inserted = 0;
  switch (how) {
    case RunAlignment::kLeft:
      InsertBlank(first + count, blank, &inserted);
      break;
    case RunAlignment::kRight:
      InsertBlank(first, blank, &inserted);
      break;
    case RunAlignment::kCenter:
      // The end blank goes first so that first still marks the start of the run.
      InsertBlank(first + count, blank, &inserted);
      InsertBlank(first, blank, &inserted);
      break;
    case RunAlignment::kJustify:
      // One blank before each character but the first, from the last gap back.
      for (int32_t j = count - 1; j >= 1; --j) InsertBlank(first + j, blank, &inserted);
      break;
  }
  return inserted;
}

void JustifyBlockLines(InlineTagRecord* record, int writing_direction) {
  AlignLines(RunAlignment::kJustify, record, writing_direction);
}

void AlignBlockLeft(InlineTagRecord* record, int writing_direction) {
  AlignLines(RunAlignment::kLeft, record, writing_direction);
}

void AlignBlockRight(InlineTagRecord* record, int writing_direction) {
  AlignLines(RunAlignment::kRight, record, writing_direction);
}

void AlignBlockCenter(InlineTagRecord* record, int writing_direction) {
  AlignLines(RunAlignment::kCenter, record, writing_direction);
}

void SpaceBlockCharacters(InlineTagRecord* record, int writing_direction) {
  if (!(record->width > 0)) return;
  int32_t first = 0, count = 0;
  for (int k = 0; GetBlockLine(*record, k, &first, &count); ++k) {
    // A line of fewer than two characters has no gap to space.
    if (count < 2) continue;
    const CharEntry& lead = InlineOutputList.entries[first];
    CharEntry space = MakeBlockChar(IdeographicSpace(), lead.style, lead.paragraph);
    space.style = static_cast<int16_t>(ScaledStyle(space.style, record->width, writing_direction));
    int32_t inserted = 0;
    for (int32_t j = count - 1; j >= 1; --j) InsertBlank(first + j, space, &inserted);
    record->char_count += inserted;
  }
}
