// Where the fields of a stored record lie, and the readers and writers of those fields. Records
// are byte arrays from outside: fields are copied out and in by offset, never cast in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Record header.
inline constexpr std::size_t kRecordElementCount = 0;
inline constexpr std::size_t kRecordSize = 4;
inline constexpr std::size_t kRecordBounds = 8;
inline constexpr std::size_t kRecordName = 24;
inline constexpr std::size_t kRecordSecondName = 88;
inline constexpr std::size_t kRecordNameSize = 64;
inline constexpr std::size_t kRecordItemNumber = 408;
inline constexpr std::size_t kRecordPackedOne = 416;
inline constexpr std::size_t kRecordPackedTwo = 420;
inline constexpr std::size_t kRecordHeaderSize = 424;
// The header and the 4 bytes that close every record: the smallest record there is.
inline constexpr std::size_t kRecordMinimum = 428;

// Unpacked record in memory: section 1 at the header's end, the element list after it.
inline constexpr std::size_t kSectionOneSize = 65536;
inline constexpr std::size_t kElementListOffset = kRecordHeaderSize + kSectionOneSize;  // 65,960
inline constexpr std::size_t kRecordBufferSize = kElementListOffset + 4;               // 65,964

// Growth steps of the blocks that hold records and sections.
inline constexpr std::size_t kRecordStep = 2 * 1024 * 1024;
inline constexpr std::size_t kSectionOneStep = 128 * 1024;

// Element header.
inline constexpr std::size_t kElementType = 0;
inline constexpr std::size_t kElementSizeField = 4;
inline constexpr std::size_t kElementHeaderSize = 24;

enum ElementType : int32_t {
  kSkippedElement = 0,  // what the read makes of an element whose inner counts do not fit
  kPathElement = 2,
  kTextElement = 4,
  kMarkerElement = 7,
  kRasterElement = 9,
  kMeshElement = 11,
};

// Path element.
inline constexpr std::size_t kPathStyleOffset = 24;
inline constexpr std::size_t kPathGradientOffset = 228;
inline constexpr std::size_t kPathClosed = 5100;
inline constexpr std::size_t kPathSegmentCount = 5102;
inline constexpr std::size_t kPathSegments = 5104;

// Text element.
inline constexpr std::size_t kTextBlockOffset = 28;
inline constexpr std::size_t kTextBlockCount = 36;
inline constexpr std::size_t kTextRunCount = 38;
inline constexpr std::size_t kTextRuns = 40;
inline constexpr std::size_t kTextRunSize = 5888;
inline constexpr std::size_t kTextBlockSegmentCount = 26;
inline constexpr std::size_t kTextBlockSegments = 28;

// Raster element.
inline constexpr std::size_t kRasterTiles = 92;

// Mesh element, its nodes and their segments.
inline constexpr std::size_t kMeshI = 28;
inline constexpr std::size_t kMeshJ = 32;
inline constexpr std::size_t kMeshNodeCount = 36;
inline constexpr std::size_t kMeshNodes = 40;
inline constexpr std::size_t kMeshNodeSegmentCount = 80;
inline constexpr std::size_t kMeshNodeSegments = 84;
inline constexpr std::size_t kMeshSegmentCountA = 16;
inline constexpr std::size_t kMeshSegmentCountB = 20;
inline constexpr std::size_t kMeshSegmentPoints = 24;

// Sizes of the stored structures.
inline constexpr std::size_t kStoredColorSize = 68;
inline constexpr std::size_t kStoredPathStyleSize = 204;
inline constexpr std::size_t kStoredGradientSize = 4872;
inline constexpr std::size_t kStoredGradientStopSize = 76;
inline constexpr std::size_t kStoredSegmentSize = 28;
inline constexpr std::size_t kStoredPointSize = 8;

inline int32_t LoadInt32(const void* base, std::size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
  return v;
}
inline int16_t LoadInt16(const void* base, std::size_t offset) {
  int16_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
  return v;
}
inline void StoreInt32(void* base, std::size_t offset, int32_t v) {
  std::memcpy(static_cast<unsigned char*>(base) + offset, &v, sizeof v);
}
inline void StoreInt16(void* base, std::size_t offset, int16_t v) {
  std::memcpy(static_cast<unsigned char*>(base) + offset, &v, sizeof v);
}
