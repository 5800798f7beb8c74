// "^" data references: option strings (^$1 .. ^$99), check states (^$C1 .. ^$C5), literal
// values (^#text) and the columns that the data-format file names in the CSV inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Values read from the request's data are cut (at a character boundary) to this many bytes.
inline constexpr size_t kReferenceValueMax = 2047;
// Slice texts keep at most this many bytes.
inline constexpr size_t kSliceTextMax = 7;

// Reads the reference that begins at the circumflex of text: its input number, record key and
// slice texts (absent ones 0, 0 and empty). Returns its extent in characters, the argument list
// with its closing parenthesis included; 0 when text does not begin with a circumflex.
int ParseDataReference(const char* text, int32_t* input, int32_t* key,
                       char sliceStart[kSliceTextMax + 1], char sliceLength[kSliceTextMax + 1]);
// The same in the given charset (0 Shift-JIS, else UTF-8), for a script read outside a compose.
int ParseDataReference(const char* text, int charset, int32_t* input, int32_t* key,
                       char sliceStart[kSliceTextMax + 1], char sliceLength[kSliceTextMax + 1]);

// The value of a reference token ("^$5", "^$C2", "^#text", "^A", "^[name]" ...), or none when
// the data holds no such value. spaceFlag: full-width spaces of option strings become two blanks
// (running text).
std::optional<std::string> ResolveDataReference(int32_t input, int32_t key, const char* token,
                                                bool spaceFlag);

// Cuts value as the slice start and length say (bit tests, unit counts, search texts, lines).
void SliceReferenceValue(std::string& value, const char* sliceStart, const char* sliceLength);

// 1 and the n-th (from 0) comma-separated item of text, or 0 when it has fewer items.
int GetListItem(const char* text, int n, std::string* out);
