// The data-format file ([DATA_FORMAT] section) and the CSV inputs of a compose run, as the
// engine indexes them and reads their fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Sets the header count and the two comma counts from data_format_text (all 0 without it).
void ReadDataFormatHeader();

// Fills the record index of every input that has text and an index block.
void IndexCsvRecords(int recordCommaCount);

// Non-zero with the CSV line and column that the token names for that input and record key.
int FindDataFormatColumn(int32_t input, int32_t key, const char* token, int32_t* line,
                         int32_t* column);

// The field at that line and column of the input, escapes decoded, or none.
std::optional<std::string> GetCsvField(int32_t input, int32_t line, int32_t column);

// The field of that record (key from 1) and column, or none.
std::optional<std::string> GetRecordField(int32_t input, int32_t key, int32_t column);
