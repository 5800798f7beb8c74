#include "datamerge/common/CsvRecordIndex.h"

#include "datamerge/common/CsvBlockFlags.h"

namespace datamerge {

// Takes the record found at pos_ into the index, unless it is too long or its end may still
// change: it counts only once a byte follows its line break (a CR may yet get its LF).
inline CsvRecordIndexer::Taken CsvRecordIndexer::Take(const CsvRecordSpan& span, std::size_t size, bool last) {
  // A record never ends earlier for bytes that come after it, so one already too long is
  // refused at once: a text without line breaks is not scanned again for every piece.
  if (span.RawLength() > kCsvRecordLimit) {
    tooLong_ = records_.size();
    return kTooLong;
  }
  if (!last && span.next >= size) return kWaiting;
  if (span.RawLength() > 0) records_.push_back(span.begin, span.rawEnd);
  pos_ = span.next;
  return kTaken;
}

bool CsvRecordIndexer::ExtendPlain(std::string_view text, bool last) {
  CsvSpecialSearch search(text, CsvSpecialSearch::kRecord);
  while (pos_ < text.size()) {
    const Taken taken = Take(ScanCsvRecord(search, pos_), text.size(), last);
    if (taken != kTaken) return taken != kTooLong;
  }
  return true;
}

// The bytes of a block that a backslash escapes: those after an odd run of backslashes
// (ScanCsvRecord takes backslashes two at a time, and a lone one with the quote after it).
// carry: 1 when the block's first byte is escaped; set for the next block.
inline std::uint64_t EscapedBytes(std::uint64_t backslash, std::uint64_t& carry) {
  constexpr std::uint64_t kEven = 0x5555555555555555;
  backslash &= ~carry;  // an escaped backslash escapes nothing
  const std::uint64_t follows = backslash << 1 | carry;
  // Adding its first bit to a run that starts on an odd place clears the run, so that what
  // is left marks the runs that start on even places.
  const std::uint64_t oddStarts = backslash & ~kEven & ~follows;
  std::uint64_t evenRuns = 0;
  carry = __builtin_add_overflow(oddStarts, backslash, &evenRuns) ? 1 : 0;
  return (kEven ^ evenRuns << 1) & follows;
}

// Walks the text 64 bytes at a time: where no quote, line break or backslash of a block is
// one that a lead byte before it may hold, the quotes that no backslash escapes toggle as
// ScanCsvRecord toggles them (a doubled quote twice), so the records end at the line breaks
// outside quotes. A record that such a held byte touches is read by ScanCsvRecord, and the
// walk goes on after it.
bool CsvRecordIndexer::Extend(std::string_view text, bool last) {
  constexpr std::size_t kBlock = CsvBlockClassifier::kBlock;
  const std::size_t n = text.size();
  const char* bytes = text.data();
  CsvSpecialSearch search(text, CsvSpecialSearch::kRecord);
  // pos_ follows a line break that a whole character took: nothing before it reaches past it,
  // and no quote is open there.
  CsvBlockClassifier classifier;
  std::uint64_t quoted = 0;  // all ones when the bytes before the block are inside quotes
  std::uint64_t escaped = 0;  // 1 when the block's first byte is escaped
  std::size_t pos = pos_;
  std::size_t at = pos;
  Taken taken = kTaken;
  while (at < n) {
    const std::size_t count = std::min(kBlock, n - at);
    const CsvBlockFlags f = classifier.Next(bytes + at, count, n - at);
    std::uint64_t quotes = f.quote;
    if ((f.backslash | escaped) != 0) quotes &= ~EscapedBytes(f.backslash, escaped);
    const std::uint64_t inside = quoted ^ PrefixParity(quotes);
    const std::uint64_t exact = (f.quote | f.lineBreak | f.backslash) & f.held;
    std::uint64_t ends = f.lineBreak & ~inside;
    if (exact != 0) ends &= (exact & (0 - exact)) - 1;
    for (; ends != 0; ends &= ends - 1) {
      const std::size_t end = at + static_cast<std::size_t>(__builtin_ctzll(ends));
      if (end < pos) continue;  // the LF of a CR LF
      const std::size_t next = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
      if (end - pos > kCsvRecordLimit || (next >= n && !last)) {
        taken = end - pos > kCsvRecordLimit ? kTooLong : kWaiting;
        break;
      }
      if (end > pos) records_.push_back(pos, end);
      pos = next;
    }
    if (taken != kTaken) break;
    if (exact != 0) {
      pos_ = pos;
      taken = Take(ScanCsvRecord(search, pos), n, last);
      if (taken != kTaken) break;
      pos = at = pos_;
      classifier = CsvBlockClassifier();
      quoted = escaped = 0;
      continue;
    }
    at += count;
    // The record open here ends at or after at (pos may be past it, after a CR LF): refused
    // as soon as it is known to be too long.
    if (at > pos + kCsvRecordLimit) {
      taken = kTooLong;
      break;
    }
    quoted = 0 - (inside >> 63);
  }
  if (taken == kTooLong) {
    tooLong_ = records_.size();
    return false;
  }
  pos_ = pos;
  if (taken == kTaken && pos < n) return Take({pos, n, n}, n, last) != kTooLong;
  return true;
}

}  // namespace datamerge
