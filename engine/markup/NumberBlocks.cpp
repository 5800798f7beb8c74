/*
 * Rewrites the numbers that a block wrote into InlineOutputList, then aligns the block's lines
 * with AlignBlockRight. A number is a run of single-byte digits and full stops inside the span
 * that GetBlockSpan gives for the record. FormatKingaku and FormatSuuji format only the first run
 * as an amount, with and without commas. FormatSuujiDigits and FormatSuujiKanji rewrite every run
 * through FormatKanjiDigits or FormatKanjiNumber. ReplaceBlockChars swaps the characters in place
 * and keeps the record's char_count equal to the block's length.
 */
#include "engine/markup/NumberBlocks.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "engine/markup/BlockEdit.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/WidthFitting.h"
#include "engine/requests/NumberFormat.h"

namespace {

// Each input byte may become up to three bytes, which is why FormatSuujiDigits sizes its piece
// buffer at three times this count plus a terminator.
constexpr size_t kKanjiDigitsPiece = 84;  // what FormatKanjiDigits reads at a time
constexpr size_t kKanjiNumberSize = 256;

// Multi-byte characters, signs and commas end a run. For example, "-1,234.5" holds two numbers,
// "1" and "234.5".
bool IsNumberChar(const CharEntry& e) {
  char c = e.character[0];
  return e.character[1] == '\0' && ((c >= '0' && c <= '9') || c == '.');
}

// The next number of the block at or after from.
bool NextNumber(const InlineTagRecord& record, int32_t from, int32_t* position, int32_t* count) {
  // from is clamped to the block's start. The search fails once no number character is left before
  // the block's end.
  int32_t first = 0, count_in_block = 0;
  GetBlockSpan(record, &first, &count_in_block);
  const int32_t end = first + count_in_block;
  int32_t i = from < first ? first : from;
  while (i < end && !IsNumberChar(InlineOutputList.entries[i])) ++i;
  if (i >= end) return false;
  int32_t j = i;
  while (j < end && IsNumberChar(InlineOutputList.entries[j])) ++j;
  *position = i;
  *count = j - i;
  return true;
}

std::string NumberText(int32_t position, int32_t count) {
  std::string text;
  // Taking the first byte is enough because IsNumberChar admits only single-byte entries.
  for (int32_t i = position; i < position + count; ++i) text.push_back(InlineOutputList.entries[i].character[0]);
  return text;
}

// The first number formatted, then the lines aligned.
void FormatFirstNumber(InlineTagRecord* record, int writing_direction, bool commas) {
  int32_t position = 0, count = 0;
  if (NextNumber(*record, record->first_output, &position, &count)) {
    double value = ParseDecimalReal(NumberText(position, count).c_str());
    ReplaceBlockChars(record, position, count, FormatAmount(value, record->digits, commas));
  }
  // The lines are aligned even when the block holds no number.
  AlignBlockRight(record, writing_direction);
}

// Every number replaced by what convert makes of its text, then the lines aligned.
template <typename Convert>
void FormatEveryNumber(InlineTagRecord* record, int writing_direction, Convert convert) {
  int32_t position = 0, count = 0;
  int32_t from = record->first_output;
  while (NextNumber(*record, from, &position, &count)) {
    std::string text = convert(NumberText(position, count));
    // The scan resumes after the replacement, or after the original run when replacing fails.
    // Otherwise digits in the new text would be read and converted again.
    from = position + count;
    int32_t written = ReplaceBlockChars(record, position, count, text);
    if (written >= 0) from = position + written;
  }
  AlignBlockRight(record, writing_direction);
}

}  // namespace

std::string FormatAmount(double value, int decimals, bool commas) {
  // A negative precision is treated as 6.
  if (decimals < 0) decimals = 6;  // as "%.*f" takes a negative precision
  // The largest double has 309 integer digits.
  std::vector<char> buffer(static_cast<size_t>(decimals) + 320);
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  // A failed conversion gives an empty text.
  std::string text(buffer.data(), result.ec == std::errc() ? result.ptr : buffer.data());
  if (!commas) return text;
  size_t point = text.find('.');
  size_t integer_end = point == std::string::npos ? text.size() : point;
  size_t digits_start = text[0] == '-' ? 1 : 0;
  // Commas are inserted from the integer end leftwards while more than three digits remain after
  // the sign. For "-1234567.50", commas go in at index 5 and then index 2, giving "-1,234,567.50".
  for (size_t at = integer_end; at > digits_start + 3; at -= 3) text.insert(at - 3, 1, ',');
  return text;
}

int32_t ReplaceBlockChars(InlineTagRecord* record, int32_t position, int32_t count, const std::string& text) {
  // The span check is written as position > count - count_of_run so the bounds test cannot
  // overflow. It gives -1 and changes nothing for a negative position, an empty span or a span
  // past the end.
  if (position < 0 || count < 1 || position > InlineOutputList.count - count) return -1;
  // Each new character copies the first replaced entry, so it keeps that entry's style and
  // position data.
  const CharEntry model = InlineOutputList.entries[position];
  std::vector<CharEntry> chars;
  const int charset = MarkupCharset();
  for (const char* p = text.c_str(); *p;) {
    size_t n = CharBytes(p, charset);
    CharEntry e = model;
    std::memset(e.character, 0, sizeof e.character);
    std::memcpy(e.character, p, n < sizeof e.character ? n : sizeof e.character);
    chars.push_back(e);
    p += n;
  }
  const int32_t written = static_cast<int32_t>(chars.size());
  if (!InsertOutputChars(position, chars.data(), written)) return -1;
  // New entries are inserted before the old ones, which are then removed from after them. Turning
  // "1234" into "1,234" writes 5 entries and adds 1 to char_count.
  RemoveOutputChars(position + written, count);
  record->char_count += written - count;
  return written;
}

void FormatKingaku(InlineTagRecord* record, int writing_direction) {
  FormatFirstNumber(record, writing_direction, true);
}

void FormatSuuji(InlineTagRecord* record, int writing_direction) {
  FormatFirstNumber(record, writing_direction, false);
}

void FormatSuujiDigits(InlineTagRecord* record, int writing_direction) {
  const int charset = MarkupCharset();
  FormatEveryNumber(record, writing_direction, [charset](const std::string& number) {
    std::string out;
    // Digits and stops are single bytes, each at most three bytes in kanji.
    for (size_t at = 0; at < number.size(); at += kKanjiDigitsPiece) {
      char piece[kKanjiDigitsPiece * 3 + 1] = {};
      std::string part = number.substr(at, kKanjiDigitsPiece);
      std::memcpy(piece, part.c_str(), part.size());
      FormatKanjiDigits(piece, sizeof piece, charset);
      out += piece;
    }
    return out;
  });
}

void FormatSuujiKanji(InlineTagRecord* record, int writing_direction) {
  const int charset = MarkupCharset();
  // The record's digit count is passed on to FormatKanjiNumber for every number of the block.
  const int digits = record->digits;
  FormatEveryNumber(record, writing_direction, [charset, digits](const std::string& number) {
    char out[kKanjiNumberSize];
    FormatKanjiNumber(ParseDecimalReal(number.c_str()), digits, 1, out, sizeof out, charset);
    return std::string(out);
  });
}
