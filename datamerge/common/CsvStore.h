#pragma once
// FOLIX2's records: a whole CSV file held as one UTF-8 text, read by record and column,
// edited cell by cell and saved whole. Record 0 holds the column titles.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamerge/common/CsvRecordIndex.h"
#include "datamerge/common/CsvRules.h"

namespace datamerge {

// Why the last load, save or cell write of the store did not go through.
enum class CsvError {
  kNone,
  kCannotOpen,      // the file could not be opened
  kNotText,         // binary data, or an encoding that could not be decided
  kRecordTooLong,   // a record holds more than kCsvRecordLimit bytes
  kOutOfMemory,
  kCannotCreate,    // the file to save could not be created
  kCannotWrite,     // the file to save was not written whole
  kBadValue,        // a cell value with a NUL byte or a cut UTF-8 sequence
  kNoCell,          // a cell write to a record that lacks the cell (or no such record)
};

// A CSV text with an index of its records, so that a cell is found without scanning the
// text from its start.
class CsvStore {
 public:
  bool HasText() const { return text_.has_value(); }
  const std::string* Text() const { return text_ ? &*text_ : nullptr; }

  // Takes a UTF-8 text (cut at its first NUL). A text with a record longer than
  // kCsvRecordLimit is refused: the store is emptied and the error says which record.
  bool Assign(std::string text);
  void Clear();
  // Empties the store and gives up its text, whose memory a load may use again.
  std::string TakeText();
  // Takes a text read by LoadCsvFile with the index of its records made while it was read.
  void Adopt(std::string text, CsvRecordIndex records);

  std::size_t RecordCount() const { return records_.size(); }
  std::optional<std::string> ReadCell(std::size_t row, std::size_t column) const;
  // ReadCell into a string the caller keeps, so that reading many cells allocates nothing
  // once it is large enough; false (value emptied) where ReadCell gives none.
  bool ReadCellInto(std::size_t row, std::size_t column, std::string& value) const;
  bool WriteCell(std::size_t row, std::size_t column, std::string_view value);

  CsvError LastError() const { return error_; }
  // The record (counted as CsvReadCell counts them) that the last refusal was about.
  std::size_t ErrorRecord() const { return errorRecord_; }
  void SetError(CsvError error, std::size_t record = 0) {
    error_ = error;
    errorRecord_ = record;
  }

 private:
  // Splits a record's cells for ReadCellInto; false without the record.
  bool SplitRecord(std::size_t row) const;

  std::optional<std::string> text_;
  CsvRecordIndex records_;  // non-empty records only
  // The cells of the record read last, split once for all its columns.
  mutable std::size_t splitRow_ = static_cast<std::size_t>(-1);
  mutable std::size_t splitBegin_ = 0, splitLength_ = 0;
  mutable std::vector<CsvCellSpan> splitCells_;  // the first splitCount_ are the record's
  mutable std::size_t splitCount_ = 0;
  CsvError error_ = CsvError::kNone;
  std::size_t errorRecord_ = 0;
};

// The plug-in's own store, which the operations below work on.
CsvStore& TheCsvStore();

// Loads a CSV file (path in the system code page) in any of the accepted encodings.
// 1 when loaded; 0 when the file cannot be opened (the store keeps its text) or is refused
// (the store is emptied). A read error part-way through also empties the store once the
// load has taken its memory. CsvLastError tells why.
int LoadCsvFile(const char* path);
// Non-empty records, the title record included; 0 without a text.
int CsvRecordCount();
// A cell's value; none without a text, record or cell. An empty title reads "@<column>".
std::optional<std::string> CsvReadCell(int row, int column);
// CsvReadCell into a string the caller keeps (see CsvStore::ReadCellInto).
bool CsvReadCellInto(int row, int column, std::string& value);
// Writes a cell so that it reads back as value; false (nothing changed) without a text or
// cell, for a value that cannot be stored, or when the record would grow past the limit.
bool CsvWriteCell(int row, int column, std::string_view value);
// Writes the text to path (replaced), as UTF-8 without a byte-order mark; false when there
// is no text or the file could not be written.
bool WriteCsvFile(const char* path);
// Empties the store.
void ClearCsvStore();

CsvError CsvLastError();
// The last error as a message for the user (UTF-8), empty when there was none.
std::string CsvErrorMessage();

// Reads a whole file and turns it into UTF-8 as LoadCsvFile does, for readers that keep
// their own copy (the title panel). On failure the error is given and text is untouched.
bool ReadCsvText(const char* path, std::string& text, CsvError& error);

}  // namespace datamerge
