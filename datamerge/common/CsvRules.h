#pragma once
// The CSV rules shared by the record store and the title reader: how a text splits into
// records, a record into cells, and how a value is written back into a cell.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/UnicodeText.h"

namespace datamerge {

// Longest raw record (its bytes without the line break) that the store takes.
inline constexpr std::size_t kCsvRecordLimit = 32767;

// Line-break styles of a rewritten record.
enum CsvLineBreak : int { kCsvCrLf = 0, kCsvCr = 1, kCsvLf = 2 };

// Bytes of the UTF-8 sequence that a first byte announces (1 to 6); the bytes after it are
// taken with it whatever they are. Utf8TrailCount's reading, kept inline: the record and cell
// searches ask it about the bytes before every special byte they meet.
inline std::size_t Utf8SequenceLength(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
}

// The search for the bytes that change how a record (quote, backslash, CR, LF) or a cell
// (quote, backslash, comma) is read. It keeps the flags of the 64 bytes it tested last, so
// that the specials of a record or of a cell's neighbours are found without testing their
// bytes again.
class CsvSpecialSearch {
 public:
  enum Kind { kRecord, kCell };
  // readable: how many bytes from text.data() may be read, when more than the text's (a record
  // within a larger text); bytes past the text are read but never found.
  CsvSpecialSearch(std::string_view text, Kind kind, std::size_t readable = 0);

  std::string_view Text() const { return text_; }
  // The first special byte at or after k (a character start) that starts a character, as a
  // reading from k one character at a time meets it: a byte of 0xC0 and above takes the bytes
  // after it with it whatever they are. The text's size when there is none.
  std::size_t Next(std::size_t k) {
    const std::size_t p = Find(k);
    if (p >= text_.size()) return text_.size();
    // A byte d places back takes p with it when its sequence is longer than d: 0xC0 and above
    // one place back, 0xE0 two, 0xF0 three, 0xF8 four, 0xFC five. Where there are five bytes
    // before p they are tested at once, those before k too, which can only send the search the
    // slow way more often; only a sequence that swallows ASCII sends it there.
    if (p >= 5) {
      const auto* b = reinterpret_cast<const unsigned char*>(text_.data() + p);
      if (((b[-1] >= 0xC0) | (b[-2] >= 0xE0) | (b[-3] >= 0xF0) | (b[-4] >= 0xF8) | (b[-5] >= 0xFC)) == 0) return p;
    }
    return Held(k, p);
  }

 private:
  static constexpr std::size_t kBlock = 64;
  bool IsSpecial(char x) const { return x == a_ || x == b_ || x == c_ || x == d_; }
  // The first special byte at or after k, whether it starts a character or not.
  std::size_t Find(std::size_t k) {
    const std::size_t n = text_.size();
    while (k < n) {
      const std::size_t block = k - k % kBlock;
      if (block != block_) FlagBlock(block);
      const std::uint64_t ahead = flags_ >> (k - block);
      if (ahead != 0) return k + static_cast<std::size_t>(__builtin_ctzll(ahead));
      k = block + kBlock;
    }
    return n;
  }
  // Next for a special byte p that a sequence before it may hold: tested byte by byte from k.
  std::size_t Held(std::size_t k, std::size_t p) const;
  void FlagBlock(std::size_t block);

  std::string_view text_;
  std::size_t readable_;
  char a_, b_, c_, d_;
  std::size_t block_ = static_cast<std::size_t>(-1);  // where the flagged bytes start
  std::uint64_t flags_ = 0;
};

// One record found by ScanCsvRecord: its raw text is text[begin, rawEnd); the next record
// starts at next (after the line break).
struct CsvRecordSpan {
  std::size_t begin = 0;
  std::size_t rawEnd = 0;
  std::size_t next = 0;
  std::size_t RawLength() const { return rawEnd - begin; }
};

// Scans the record that starts at pos (pos < text.size()). Line breaks inside quotes belong
// to the record; an empty raw text is an empty line, which callers skip.
CsvRecordSpan ScanCsvRecord(std::string_view text, std::size_t pos);
// The same through a record search over the text, kept from one record to the next.
CsvRecordSpan ScanCsvRecord(CsvSpecialSearch& search, std::size_t pos);

// One cell found by SplitCsvCell in a raw record: its raw bytes are raw[begin, end); the
// next cell starts at next, and there is one only when next < raw.size().
struct CsvCellSpan {
  // How the decoded value stands in the raw bytes: nowhere as it is (it must be decoded),
  // as the raw bytes themselves, as the raw bytes within the enclosing quotes, or as the raw
  // bytes with each run of quotes halved (no escapes in the record).
  enum Form : unsigned char { kDecoded, kVerbatim, kInQuotes, kQuotesHalved };
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  Form form = kDecoded;
};

// Splits the cell that starts at pos of a raw record (pos < raw.size()) and, when value is
// given, appends the cell's decoded value to it (quotes dropped, doubled quotes and
// backslash escapes decoded).
CsvCellSpan SplitCsvCell(std::string_view raw, std::size_t pos, std::string* value);
CsvCellSpan SplitCsvCell(CsvSpecialSearch& search, std::size_t pos, std::string* value);

// Every cell of a raw record, as SplitCsvCell finds them one after the other, into the first
// places of cells (grown when short, never shrunk: the places after are left as they were);
// returns how many. readable as for CsvSpecialSearch.
std::size_t SplitCsvCells(std::string_view raw, std::vector<CsvCellSpan>& cells, std::size_t readable = 0);

// Appends raw with each run of quotes halved (rounded down): the value of a cell of the
// kQuotesHalved form.
void AppendCsvQuotesHalved(std::string_view raw, std::string& value);

// Every decoded cell value of a raw record, in order.
std::vector<std::string> SplitCsvRecord(std::string_view raw);

// The cells of the first non-empty record, as the title panel lists them (no column names
// for empty cells); none when the text holds no record or that record is over the limit.
std::optional<std::vector<std::string>> FirstCsvRecordCells(std::string_view text);

// The style a rewritten record takes: CR LF when the text holds a CR LF pair, else CR when
// it holds a CR, else LF when it holds an LF, else CR LF.
CsvLineBreak ChooseCsvLineBreak(std::string_view text);

// The text to put between the enclosing quotes of a cell so that the cell reads back as
// value: quotes doubled, backslashes doubled, line breaks of the given style kept as they
// are and any other CR or LF written as \r or \n.
std::string CsvEscapeField(std::string_view value, int style);

// Whether a value can be stored in a cell and read back unchanged: no NUL byte, and no
// UTF-8 sequence cut short at its end (whose missing bytes the closing quote would fill).
bool IsStorableCsvValue(std::string_view value);

}  // namespace datamerge
