// The LZSS variant that packs both sections of a stored record: a 4,096-byte ring that starts as
// zero bytes, writing from position 4,078, an 18-byte look-ahead, references of 3 to 18 bytes
// given by absolute ring position, one flag byte per 8 items (bit set: a literal). A stream has
// no header and no end mark. Every call starts from a fresh ring and fresh match trees, so its
// output never depends on an earlier call.
#pragma once

#include <cstddef>

// Unpacks inputLength bytes into the global memory block held at *output (null: a new one),
// grown in steps of step bytes; *outputLength receives the bytes written. A reference whose
// second byte is missing is dropped. False when the block cannot grow: *output then still holds
// a valid block with the *outputLength bytes unpacked so far.
bool LzssDecode(void** output, std::size_t* outputLength, const unsigned char* input, std::size_t inputLength,
                std::size_t step);

// Packs inputLength bytes the same way; the result is at most inputLength + ceil(inputLength / 8)
// bytes. False when the block cannot grow (the output is then incomplete).
bool LzssEncode(void** output, std::size_t* outputLength, const unsigned char* input, std::size_t inputLength,
                std::size_t step);
