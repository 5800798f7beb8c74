#include "datamerge/common/CsvRecordIndex.h"

namespace datamerge {

bool CsvRecordIndexer::Extend(std::string_view text, bool last) {
  CsvSpecialSearch search(text, CsvSpecialSearch::kRecord);
  while (pos_ < text.size()) {
    const CsvRecordSpan span = ScanCsvRecord(search, pos_);
    // A record never ends earlier for bytes that come after it, so one already too long is
    // refused at once: a text without line breaks is not scanned again for every piece.
    if (span.RawLength() > kCsvRecordLimit) {
      tooLong_ = records_.size();
      return false;
    }
    if (!last && span.next >= text.size()) break;
    if (span.RawLength() > 0) records_.push_back(span.begin, span.rawEnd);
    pos_ = span.next;
  }
  return true;
}

}  // namespace datamerge
