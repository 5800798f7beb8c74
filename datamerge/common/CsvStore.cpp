/*
 * Holds one CSV text with an index of its non-empty records, plus one process-wide store behind
 * int-indexed wrapper functions. Assign and WriteCell each index a candidate text first and commit
 * it only when no record passes kCsvRecordLimit, so a refused cell write leaves text and index as
 * they were. Reads go through SplitRecord, which keeps the cell spans of the last row read; every
 * change of the text resets splitRow_ so those spans never point into an older text. The wrappers
 * reject negative indexes, turn std::bad_alloc into a failure, and the error left in the store is
 * what CsvErrorMessage words for the user.
 */
#include "datamerge/common/CsvStore.h"

#include <new>

namespace datamerge {

namespace {

// Indexes the non-empty records of text. False, with the number of the offending record,
// when a record is longer than the limit.
bool IndexRecords(std::string_view text, CsvRecordIndex& records, std::size_t& tooLong) {
  CsvRecordIndexer indexer;
  if (!indexer.Extend(text, true)) {
    tooLong = indexer.TooLongRecord();
    return false;
  }
  // The records are moved out of the indexer, which is discarded right after.
  records = std::move(indexer.Records());
  return true;
}

}  // namespace

bool CsvStore::Assign(std::string text) {
  // Everything from the first NUL on is dropped: "a,b\0c" is stored as "a,b".
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  CsvRecordIndex records;
  std::size_t tooLong = 0;
  if (!IndexRecords(text, records, tooLong)) {
    Clear();
    SetError(CsvError::kRecordTooLong, tooLong);
    return false;
  }
  text_ = std::move(text);
  records_ = std::move(records);
  // Cached cell spans are offsets into the old text, so the split record is forgotten.
  splitRow_ = static_cast<std::size_t>(-1);
  SetError(CsvError::kNone);
  return true;
}

void CsvStore::Clear() {
  splitRow_ = static_cast<std::size_t>(-1);
  text_.reset();
  records_.clear();
}

std::string CsvStore::TakeText() {
  std::string text = text_ ? std::move(*text_) : std::string();
  Clear();
  return text;
}

void CsvStore::Adopt(std::string text, CsvRecordIndex records) {
  text_ = std::move(text);
  records_ = std::move(records);
  splitRow_ = static_cast<std::size_t>(-1);
  SetError(CsvError::kNone);
}

std::optional<std::string> CsvStore::ReadCell(std::size_t row, std::size_t column) const {
  std::string value;
  if (!ReadCellInto(row, column, value)) return std::nullopt;
  return value;
}

bool CsvStore::SplitRecord(std::size_t row) const {
  splitRow_ = static_cast<std::size_t>(-1);
  if (!text_ || row >= records_.size()) return false;
  const CsvRecordSpan rec = records_.Span(row, *text_);
  splitBegin_ = rec.begin;
  splitLength_ = rec.RawLength();
  splitCount_ =
      SplitCsvCells(std::string_view(*text_).substr(splitBegin_, splitLength_), splitCells_, text_->size() - splitBegin_);
  splitRow_ = row;
  return true;
}

bool CsvStore::ReadCellInto(std::size_t row, std::size_t column, std::string& value) const {
  value.clear();
  // Every change of the text forgets the split record, so a record split is still there.
  if ((splitRow_ != row || !text_) && !SplitRecord(row)) return false;
  if (column >= splitCount_) return false;
  const char* raw = text_->data() + splitBegin_;
  const CsvCellSpan& cell = splitCells_[column];
  const std::size_t length = cell.end - cell.begin;
  switch (cell.form) {
    case CsvCellSpan::kVerbatim:
      value.append(raw + cell.begin, length);
      break;
    case CsvCellSpan::kInQuotes:
      // The enclosing quotes are dropped: the raw "ab", four bytes, gives ab.
      value.append(raw + cell.begin + 1, length - 2);
      break;
    case CsvCellSpan::kQuotesHalved:
      AppendCsvQuotesHalved(std::string_view(raw + cell.begin, length), value);
      break;
    case CsvCellSpan::kDecoded: {
      // Only this form needs decoding, so the cell is split again from its start with a cell
      // search over the record, appending the decoded value.
      CsvSpecialSearch search(std::string_view(raw, splitLength_), CsvSpecialSearch::kCell, text_->size() - splitBegin_);
      SplitCsvCell(search, cell.begin, &value);
      break;
    }
  }
  // A quoted empty field. Only the raw "" is meant: a value that is one quote, written as
  // an escape, must read back as that quote.
  if (length == 2 && raw[cell.begin] == '"' && raw[cell.begin + 1] == '"') value.clear();
  // Row 0 holds the titles: an empty title in column 3, a quoted "" included, reads "@3".
  if (row == 0 && value.empty()) value.append("@").append(std::to_string(column));
  return true;
}

bool CsvStore::WriteCell(std::size_t row, std::size_t column, std::string_view value) {
  if (!text_ || row >= records_.size()) {
    SetError(CsvError::kNoCell, row);
    return false;
  }
  if (!IsStorableCsvValue(value)) {
    SetError(CsvError::kBadValue, row);
    return false;
  }
  const std::string& text = *text_;
  const CsvRecordSpan rec = records_.Span(row, text);
  std::string_view raw = std::string_view(text).substr(rec.begin, rec.RawLength());
  CsvCellSpan cell;
  std::size_t pos = 0;
  // Walks cell by cell up to the wanted column. For the record a,b and column 2, the second cell
  // ends the record, so pos reaches raw.size() and the write is refused with kNoCell.
  for (std::size_t c = 0;; ++c) {
    if (pos >= raw.size()) {
      SetError(CsvError::kNoCell, row);
      return false;
    }
    cell = SplitCsvCell(raw, pos, nullptr);
    if (c == column) break;
    pos = cell.next;
  }

  // One style serves both the line breaks kept inside the value and the break written after the
  // record.
  const CsvLineBreak style = ChooseCsvLineBreak(text);
  std::string record;
  record.append(raw.substr(0, cell.begin));
  // The new cell is always quoted; the cells before and after it are copied raw.
  record += '"';
  record += CsvEscapeField(value, style);
  record += '"';
  if (cell.next < raw.size()) {
    record += ',';
    record.append(raw.substr(cell.next));
  }
  // The record alone is checked before the whole text is built.
  if (record.size() > kCsvRecordLimit) {
    SetError(CsvError::kRecordTooLong, row);
    return false;
  }

  std::string rewritten;
  rewritten.reserve(text.size() + record.size() + 2);
  rewritten.append(text, 0, rec.begin);
  rewritten += record;
  // The old line break is replaced by one of the chosen style, and only when a record follows.
  if (rec.next < text.size()) {
    rewritten += style == kCsvCr ? "\r" : style == kCsvLf ? "\n" : "\r\n";
    rewritten.append(text, rec.next, std::string::npos);
  }
  CsvRecordIndex records;
  std::size_t tooLong = 0;
  // Offsets after the rewritten record shift, so the whole text is indexed again.
  if (!IndexRecords(rewritten, records, tooLong)) {
    SetError(CsvError::kRecordTooLong, tooLong);
    return false;
  }
  text_ = std::move(rewritten);
  records_ = std::move(records);
  splitRow_ = static_cast<std::size_t>(-1);
  SetError(CsvError::kNone);
  return true;
}

CsvStore& TheCsvStore() {
  // A function-local static: built on first use and shared by every wrapper below.
  static CsvStore store;
  return store;
}

int CsvRecordCount() { return static_cast<int>(TheCsvStore().RecordCount()); }

std::optional<std::string> CsvReadCell(int row, int column) {
  if (row < 0 || column < 0) return std::nullopt;
  try {
    return TheCsvStore().ReadCell(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool CsvReadCellInto(int row, int column, std::string& value) {
  value.clear();
  if (row < 0 || column < 0) return false;
  try {
    return TheCsvStore().ReadCellInto(static_cast<std::size_t>(row), static_cast<std::size_t>(column), value);
  } catch (const std::bad_alloc&) {
    value.clear();
    return false;
  }
}

bool CsvWriteCell(int row, int column, std::string_view value) {
  CsvStore& store = TheCsvStore();
  if (row < 0 || column < 0) {
    // A negative index is refused with error record 0.
    store.SetError(CsvError::kNoCell);
    return false;
  }
  try {
    return store.WriteCell(static_cast<std::size_t>(row), static_cast<std::size_t>(column), value);
  } catch (const std::bad_alloc&) {
    store.SetError(CsvError::kOutOfMemory);
    return false;
  }
}

void ClearCsvStore() {
  // Clear leaves the error as it was, so it is reset separately.
  TheCsvStore().Clear();
  TheCsvStore().SetError(CsvError::kNone);
}

CsvError CsvLastError() { return TheCsvStore().LastError(); }

std::string CsvErrorMessage() {
  const CsvStore& store = TheCsvStore();
  switch (store.LastError()) {
    case CsvError::kNone:
      return {};
    case CsvError::kCannotOpen:
      return "CSVファイルを開けません。";
    case CsvError::kNotText:
      return "CSVファイルの文字コードを判別できません。";
    case CsvError::kRecordTooLong:
      return std::string("CSVファイルのレコード")
          .append(std::to_string(store.ErrorRecord()))
          .append("が長すぎます(")
          .append(std::to_string(kCsvRecordLimit))
          .append("バイトまで)。");
    case CsvError::kOutOfMemory:
      return "メモリが足りません。";
    case CsvError::kCannotCreate:
      return "CSVファイルを作成できません。";
    case CsvError::kCannotWrite:
      return "CSVファイルを書き込めません。";
    case CsvError::kBadValue:
      return "セルの値に書き込めない文字があります。";
    case CsvError::kNoCell:
      return std::string("CSVファイルのレコード")
          .append(std::to_string(store.ErrorRecord()))
          .append("にはこのセルがありません。");
  }
  // Reached only for a value outside the enum's named ones.
  return {};
}

}  // namespace datamerge
