#pragma once
// Where each non-empty record of a CSV text lies, found once so that a cell is read without
// scanning the text from its start; and the search that finds them in a text that is still
// growing at its end, as it is read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "datamerge/common/CsvRules.h"

namespace datamerge {

static_assert(kCsvRecordLimit <= 0xFFFF, "a record's length is kept in 16 bits");

// Six bytes a record, in blocks that are never moved as the index grows: next to a large
// text the index stays small, and building it never holds two copies.
class CsvRecordIndex {
 public:
  std::size_t size() const { return lengths_.size(); }
  bool empty() const { return lengths_.empty(); }

  void clear() {
    low_.clear();
    low_.shrink_to_fit();
    lengths_.clear();
    lengths_.shrink_to_fit();
    highs_.clear();
  }

  // Records come in text order, at most kCsvRecordLimit bytes each.
  void push_back(std::size_t begin, std::size_t rawEnd) {
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(begin) >> 32);
    if (high != (highs_.empty() ? 0 : highs_.back().second)) highs_.emplace_back(size(), high);
    low_.push_back(static_cast<std::uint32_t>(begin));
    lengths_.push_back(static_cast<std::uint16_t>(rawEnd - begin));
  }

  CsvRecordSpan Span(std::size_t i, std::string_view text) const {
    CsvRecordSpan span;
    span.begin = Begin(i);
    span.rawEnd = span.begin + lengths_[i];
    span.next = span.rawEnd;
    if (span.next < text.size()) {
      span.next += text[span.next] == '\r' && span.next + 1 < text.size() && text[span.next + 1] == '\n' ? 2 : 1;
    }
    return span;
  }

 private:
  std::size_t Begin(std::size_t i) const {
    std::uint64_t high = 0;
    if (!highs_.empty()) {
      auto it = std::upper_bound(highs_.begin(), highs_.end(), i,
                                 [](std::size_t at, const std::pair<std::size_t, std::uint32_t>& h) { return at < h.first; });
      if (it != highs_.begin()) high = std::prev(it)->second;
    }
    return static_cast<std::size_t>(high << 32 | low_[i]);
  }

  std::deque<std::uint32_t> low_;
  std::deque<std::uint16_t> lengths_;
  std::vector<std::pair<std::size_t, std::uint32_t>> highs_;  // (first record, high half of begin)
};

// Indexes the records of a text given again each time it has grown. A record counts once a
// byte follows its line break: until then the next bytes may still change where it ends.
class CsvRecordIndexer {
 public:
  // False, with TooLongRecord set, when a record is longer than kCsvRecordLimit (known as
  // soon as that many bytes of it are read). With last the text is whole.
  bool Extend(std::string_view text, bool last);
  // The same, a record at a time through ScanCsvRecord: the reading that Extend's block walk
  // must agree with.
  bool ExtendPlain(std::string_view text, bool last);
  std::size_t TooLongRecord() const { return tooLong_; }
  CsvRecordIndex& Records() { return records_; }

 private:
  enum Taken { kTaken, kWaiting, kTooLong };
  Taken Take(const CsvRecordSpan& span, std::size_t size, bool last);

  std::size_t pos_ = 0;
  std::size_t tooLong_ = 0;
  CsvRecordIndex records_;
};

}  // namespace datamerge
