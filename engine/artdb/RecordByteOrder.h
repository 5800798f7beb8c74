// Byte order of stored records: files hold every integer big-endian, the engine works in its own
// order. One walk turns a record either way, structure by structure; the walk and the rebuild
// both step through the element list with ElementSpan and ElementFits, which check every size
// and count against the bytes held before anything reads past them.
#pragma once

#include <cstddef>
#include <cstdint>

// The value with its bytes reversed while byte_order_flag is set (also without a running
// engine: the flag is set from start-up on), else unchanged.
int32_t SwapInt32(int32_t value);
int16_t SwapInt16(int16_t value);

enum class SwapDirection { kToNative, kToFile };

// One swap per stored structure, at p. Counts and kinds that steer a swap are read after it
// (to native) or before it (to file). The caller makes sure the structure lies in the buffer.
void SwapRecordHeader(unsigned char* record);
void SwapElementHeader(unsigned char* element);
void SwapStoredColor(unsigned char* color, SwapDirection direction);
void SwapStoredPathStyle(unsigned char* style, SwapDirection direction);
void SwapStoredGradient(unsigned char* gradient, SwapDirection direction);
void SwapStoredSegment(unsigned char* segment);
void SwapTextRun(unsigned char* run, SwapDirection direction);

// The size of the element at element (its header in native order) when it is at least a header
// long and lies within the available bytes; 0 otherwise, which ends any walk of the list.
std::size_t ElementSpan(const unsigned char* element, std::size_t available);

// Whether the element's size fits the available bytes and every count inside it (path segments,
// text runs, the text block offset and count, the mesh's I, J, nodes and their segments and
// points) fits within that size. The header is read in native order; storedBody reads the body's
// counts as stored in the file.
bool ElementFits(const unsigned char* element, std::size_t available, bool storedBody);

// Whether the first nodes mesh nodes from the element's node list, with their segments and
// points, lie within its size bytes (counts read as stored in the file with stored).
bool MeshNodesFit(const unsigned char* element, std::size_t size, int64_t nodes, bool stored);

// Turns the record of length bytes (a header read from the file) into native order: the header,
// and with whole, every element of the unpacked element list at 65,960. An element whose size
// does not fit ends the walk (earlier ones stay swapped); an element whose inner counts do not
// fit keeps its body as stored and becomes a kSkippedElement that no reader uses.
void SwapRecordToNative(unsigned char* record, std::size_t length, int16_t whole);

// The writing twin, on an unpacked record in native order: every element, then the header.
// Packing needs the header in native order, so a writer swaps the header back, packs, and swaps
// the header and both packed sizes last.
void SwapRecordToFile(unsigned char* record, std::size_t length);
