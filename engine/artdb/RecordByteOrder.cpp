/*
 * Turns stored records between file and native byte order, and checks that the sizes and counts
 * inside each element lie within its bytes before any walk reads by them. SwapInt32 and SwapInt16
 * reverse bytes only while the engine's flag is set. SwapElements steps through the element list
 * with ElementSpan, checks each element with ElementFits, then swaps its body by type. The Steer
 * helpers hand back each count in native order, so a loop can use it in either direction. Going to
 * native, the header is swapped before the body; going to file, the body is swapped before the
 * header, so counts are always read in native order.
 */
#include "engine/artdb/RecordByteOrder.h"

#include <cstring>
#include <initializer_list>

#include "engine/artdb/RecordLayout.h"
#include "engine/requests/EngineGlobals.h"

namespace {

// Without an engine, swapping stays on.
bool SwapOn() {
  const EngineGlobals* g = Engine();
  return g == nullptr || g->byte_order_flag != 0;
}

void Swap32At(unsigned char* p, std::size_t offset) {
  StoreInt32(p, offset, SwapInt32(LoadInt32(p, offset)));
}
void Swap16At(unsigned char* p, std::size_t offset) {
  StoreInt16(p, offset, SwapInt16(LoadInt16(p, offset)));
}
void Swap32Run(unsigned char* p, std::size_t offset, int count) {
  for (int i = 0; i < count; ++i) Swap32At(p, offset + 4 * static_cast<std::size_t>(i));
}
void Swap16Run(unsigned char* p, std::size_t offset, int count) {
  for (int i = 0; i < count; ++i) Swap16At(p, offset + 2 * static_cast<std::size_t>(i));
}

// Swaps a value that steers the walk and returns it in native order, whichever way the walk goes.
int32_t Steer32(unsigned char* p, std::size_t offset, SwapDirection direction) {
  // Going to native, the value after the swap is native; going to file, the value before it is.
  const int32_t before = LoadInt32(p, offset);
  Swap32At(p, offset);
  return direction == SwapDirection::kToNative ? LoadInt32(p, offset) : before;
}
int16_t Steer16(unsigned char* p, std::size_t offset, SwapDirection direction) {
  const int16_t before = LoadInt16(p, offset);
  Swap16At(p, offset);
  return direction == SwapDirection::kToNative ? LoadInt16(p, offset) : before;
}

// Reads a body value for a check: native, or as stored in the file.
int32_t Read32(const unsigned char* p, std::size_t offset, bool stored) {
  const int32_t v = LoadInt32(p, offset);
  return stored ? SwapInt32(v) : v;
}
int16_t Read16(const unsigned char* p, std::size_t offset, bool stored) {
  const int16_t v = LoadInt16(p, offset);
  return stored ? SwapInt16(v) : v;
}

// The count is 16-bit and checked to be non-negative, so segments times the segment size cannot
// overflow; the segment array must end within size.
bool PathFits(const unsigned char* e, int64_t size, bool stored) {
  if (size < static_cast<int64_t>(kPathSegments)) return false;
  const int64_t segments = Read16(e, kPathSegmentCount, stored);
  return segments >= 0 && kPathSegments + segments * kStoredSegmentSize <= static_cast<uint64_t>(size);
}

bool TextFits(const unsigned char* e, int64_t size, bool stored) {
  if (size < static_cast<int64_t>(kTextRuns)) return false;
  const int64_t runs = Read16(e, kTextRunCount, stored);
  const int64_t blocks = Read16(e, kTextBlockCount, stored);
  if (runs < 0 || blocks < 0) return false;
  const int64_t runsEnd = static_cast<int64_t>(kTextRuns) + runs * static_cast<int64_t>(kTextRunSize);
  if (runsEnd > size) return false;
  if (blocks == 0) return true;
  // The block list begins at a stored offset that may not lie before the end of the runs. Each
  // block's header must fit before its count is read, and its segments before the next block.
  int64_t at = Read32(e, kTextBlockOffset, stored);
  if (at < runsEnd) return false;
  for (int64_t b = 0; b < blocks; ++b) {
    if (at + static_cast<int64_t>(kTextBlockSegments) > size) return false;
    const int64_t segments = Read16(e, static_cast<std::size_t>(at) + kTextBlockSegmentCount, stored);
    if (segments < 0) return false;
    at += static_cast<int64_t>(kTextBlockSegments) + segments * static_cast<int64_t>(kStoredSegmentSize);
    if (at > size) return false;
  }
  return true;
}

bool MeshFits(const unsigned char* e, int64_t size, bool stored) {
  if (size < static_cast<int64_t>(kMeshNodes)) return false;
  const int64_t i = Read32(e, kMeshI, stored), j = Read32(e, kMeshJ, stored);
  const int64_t nodes = Read32(e, kMeshNodeCount, stored);
  if (i < 0 || j < 0 || nodes < 0) return false;
  const int64_t room = (size - static_cast<int64_t>(kMeshNodes)) / static_cast<int64_t>(kMeshNodeSegments);
  // Every node the grid names takes a node header; I and J each count at least one row of them.
  if (i > room || j > room || i * j > room) return false;
  return MeshNodesFit(e, static_cast<std::size_t>(size), nodes, stored);
}

// count segments lie back to back, kStoredSegmentSize bytes apart.
void SwapSegments(unsigned char* p, int count) {
  for (int k = 0; k < count; ++k) SwapStoredSegment(p + static_cast<std::size_t>(k) * kStoredSegmentSize);
}

void SwapPathBody(unsigned char* e, SwapDirection d) {
  SwapStoredPathStyle(e + kPathStyleOffset, d);
  SwapStoredGradient(e + kPathGradientOffset, d);
  Swap16At(e, kPathClosed);
  // The segment count comes from Steer16, so it is native whichever way the swap goes.
  SwapSegments(e + kPathSegments, Steer16(e, kPathSegmentCount, d));
}

void SwapTextBody(unsigned char* e, SwapDirection d) {
  Swap16Run(e, 24, 2);
  const int32_t blockOffset = Steer32(e, kTextBlockOffset, d);
  Swap32At(e, 32);
  const int16_t blocks = Steer16(e, kTextBlockCount, d);
  const int16_t runs = Steer16(e, kTextRunCount, d);
  for (int r = 0; r < runs; ++r) SwapTextRun(e + kTextRuns + static_cast<std::size_t>(r) * kTextRunSize, d);
  // This relies on TextFits having accepted the offset and every block; the fields at 24 and 32
  // are swapped without being read.
  unsigned char* block = e + blockOffset;
  for (int b = 0; b < blocks; ++b) {
    Swap32Run(block, 0, 6);
    Swap16At(block, 24);
    const int16_t segments = Steer16(block, kTextBlockSegmentCount, d);
    SwapSegments(block + kTextBlockSegments, segments);
    block += kTextBlockSegments + static_cast<std::size_t>(segments) * kStoredSegmentSize;
  }
}

// The raster body holds no counts, so its swap is the same in both directions.
void SwapRasterBody(unsigned char* e) {
  Swap16Run(e, 24, 6);
  Swap32At(e, 36);
  Swap16Run(e, 40, 4);
  Swap32Run(e, 48, 6);  // matrix
  Swap32Run(e, 72, 4);  // bounding box
  Swap32At(e, 88);
}

void SwapMeshBody(unsigned char* e, SwapDirection d) {
  Swap32Run(e, 24, 3);
  const int32_t nodes = Steer32(e, kMeshNodeCount, d);
  unsigned char* node = e + kMeshNodes;
  for (int32_t n = 0; n < nodes; ++n) {
    // Each node and each segment carries its own byte size, which steps the walk to the next one,
    // as MeshNodesFit checks.
    const int32_t nodeSize = Steer32(node, 0, d);
    SwapStoredColor(node + 4, d);
    Swap32Run(node, 72, 2);
    const int32_t segments = Steer32(node, kMeshNodeSegmentCount, d);
    unsigned char* segment = node + kMeshNodeSegments;
    for (int32_t k = 0; k < segments; ++k) {
      const int32_t segmentSize = Steer32(segment, 0, d);
      Swap32Run(segment, 4, 2);
      Swap16Run(segment, 12, 2);
      const int32_t a = Steer32(segment, kMeshSegmentCountA, d);
      const int32_t b = Steer32(segment, kMeshSegmentCountB, d);
      // 2 × (a + b) 32-bit values follow the segment's fixed fields.
      Swap32Run(segment, kMeshSegmentPoints, 2 * (a + b));
      segment += segmentSize;
    }
    node += nodeSize;
  }
}

void SwapElementBody(unsigned char* e, int32_t type, SwapDirection d) {
  switch (type) {
    case kPathElement: SwapPathBody(e, d); break;
    case kTextElement: SwapTextBody(e, d); break;
    case kRasterElement: SwapRasterBody(e); break;
    case kMeshElement: SwapMeshBody(e, d); break;
    default: break;  // markers and unknown types carry no swapped body
  }
}

void SwapElements(unsigned char* record, std::size_t length, SwapDirection d) {
  const std::size_t recordSize = static_cast<std::size_t>(static_cast<uint32_t>(LoadInt32(record, kRecordSize)));
  // The walk stays within both the size in the native header and the buffer; a record shorter than
  // kRecordBufferSize is left alone.
  const std::size_t end = recordSize < length ? recordSize : length;
  if (end < kRecordBufferSize) return;
  // The last four bytes are kept out of the list. Since span never exceeds available, at never
  // passes listEnd and available cannot wrap.
  const std::size_t listEnd = end - 4;
  const int32_t count = LoadInt32(record, kRecordElementCount);
  std::size_t at = kElementListOffset;
  for (int32_t i = 0; i < count; ++i) {
    unsigned char* e = record + at;
    const std::size_t available = listEnd - at;
    if (available < kElementHeaderSize) return;
    std::size_t span;
    // The header is swapped in a copy first, so an element whose size does not fit stays wholly as
    // stored when the walk ends at it.
    if (d == SwapDirection::kToNative) {
      unsigned char header[kElementHeaderSize];
      std::memcpy(header, e, sizeof header);
      SwapElementHeader(header);
      span = ElementSpan(header, available);
      if (span == 0) return;
      std::memcpy(e, header, sizeof header);
      // The body is still as stored here, hence storedBody true.
      if (ElementFits(e, available, true)) {
        SwapElementBody(e, LoadInt32(e, kElementType), d);
      } else {
        StoreInt32(e, kElementType, kSkippedElement);
      }
    } else {
      span = ElementSpan(e, available);
      if (span == 0) return;
      if (ElementFits(e, available, false)) SwapElementBody(e, LoadInt32(e, kElementType), d);
      SwapElementHeader(e);
    }
    at += span;
  }
}

}  // namespace

// Reverses the four bytes, e.g. 0x11223344 becomes 0x44332211.
int32_t SwapInt32(int32_t value) {
  if (!SwapOn()) return value;
  const uint32_t u = static_cast<uint32_t>(value);
  return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}

// Swaps the two bytes, e.g. 0x1234 becomes 0x3412.
int16_t SwapInt16(int16_t value) {
  if (!SwapOn()) return value;
  const uint16_t u = static_cast<uint16_t>(value);
  return static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
}

// Swaps six 32-bit words from the start and two more at kRecordItemNumber.
void SwapRecordHeader(unsigned char* record) {
  Swap32Run(record, 0, 6);
  Swap32Run(record, kRecordItemNumber, 2);
}

void SwapElementHeader(unsigned char* element) {
  Swap32Run(element, 0, 4);
  Swap16Run(element, 16, 4);
}

// The kind in the first 16 bits chooses which fields follow; kind 3 and unknown kinds swap only
// the first two 16-bit values.
void SwapStoredColor(unsigned char* c, SwapDirection d) {
  const int16_t kind = Steer16(c, 0, d);
  Swap16At(c, 2);
  switch (kind) {
    case 0: Swap32At(c, 4); break;
    case 1: Swap32Run(c, 4, 4); break;
    case 2:
      Swap32Run(c, 4, 6);
      Swap16At(c, 28);
      Swap32Run(c, 32, 3);
      Swap32Run(c, 44, 6);  // matrix
      break;
    case 4:
      Swap32Run(c, 4, 5);
      Swap32Run(c, 24, 6);  // matrix
      Swap32Run(c, 48, 4);
      break;
    case 5: Swap32Run(c, 4, 3); break;
    default: break;
  }
}

void SwapStoredPathStyle(unsigned char* s, SwapDirection d) {
  Swap16Run(s, 0, 2);
  SwapStoredColor(s + 4, d);
  Swap16At(s, 72);
  SwapStoredColor(s + 76, d);
  Swap16At(s, 144);
  Swap32At(s, 148);
  Swap16At(s, 152);
  Swap32Run(s, 156, 7);  // dash offset and six dash lengths
  Swap16Run(s, 184, 2);
  Swap32At(s, 188);
  Swap16Run(s, 192, 3);
  Swap32At(s, 200);
}

// The gradient has two halves, at 0 and at 2,436 bytes. Each holds two 16-bit values and 32 stops,
// and each stop holds two 32-bit values and a colour.
void SwapStoredGradient(unsigned char* g, SwapDirection d) {
  for (std::size_t half : {std::size_t{0}, std::size_t{2436}}) {
    Swap16Run(g, half, 2);
    for (std::size_t k = 0; k < 32; ++k) {
      unsigned char* stop = g + half + 4 + k * kStoredGradientStopSize;
      Swap32Run(stop, 0, 2);
      SwapStoredColor(stop + 8, d);
    }
  }
}

void SwapStoredSegment(unsigned char* segment) {
  Swap32Run(segment, 0, 6);
  Swap16At(segment, 24);
}

// The run begins with a path style and ends with a gradient at 760. Between them is a fixed
// layout, including 15 pairs of a 16-bit and a 32-bit value, 8 bytes apart from 636.
void SwapTextRun(unsigned char* r, SwapDirection d) {
  SwapStoredPathStyle(r, d);
  Swap32Run(r, 204, 10);
  Swap16Run(r, 244, 9);
  Swap32At(r, 264);
  Swap16At(r, 268);
  Swap16Run(r, 272, 5);
  Swap16Run(r, 540, 14);
  Swap32Run(r, 568, 4);
  Swap16At(r, 584);
  Swap32Run(r, 588, 2);
  Swap16Run(r, 596, 3);
  Swap32Run(r, 604, 2);
  Swap16At(r, 612);
  Swap32At(r, 616);
  Swap16At(r, 620);
  Swap32Run(r, 624, 3);
  for (std::size_t k = 0; k < 15; ++k) {
    Swap16At(r, 636 + 8 * k);
    Swap32At(r, 640 + 8 * k);
  }
  Swap32At(r, 756);
  SwapStoredGradient(r + 760, d);
}

// The size is signed: a negative size, or one below a header, fails like one past available; e.g.
// size 120 with 100 bytes available gives 0.
std::size_t ElementSpan(const unsigned char* element, std::size_t available) {
  if (available < kElementHeaderSize) return 0;
  const int32_t size = LoadInt32(element, kElementSizeField);
  if (size < static_cast<int32_t>(kElementHeaderSize) || static_cast<std::size_t>(size) > available) return 0;
  return static_cast<std::size_t>(size);
}

bool MeshNodesFit(const unsigned char* e, std::size_t size, int64_t nodes, bool stored) {
  const int64_t end = static_cast<int64_t>(size);
  // A node count larger than the number of node headers the bytes could hold fails before any node
  // is read.
  if (size < kMeshNodes || nodes < 0 || nodes > (end - static_cast<int64_t>(kMeshNodes)) / static_cast<int64_t>(kMeshNodeSegments)) {
    return false;
  }
  int64_t at = kMeshNodes;
  for (int64_t n = 0; n < nodes; ++n) {
    if (at + static_cast<int64_t>(kMeshNodeSegments) > end) return false;
    const int64_t nodeSize = Read32(e, static_cast<std::size_t>(at), stored);
    const int64_t segments = Read32(e, static_cast<std::size_t>(at) + kMeshNodeSegmentCount, stored);
    // nodeSize must cover at least its header and end within the element; its segments must then
    // end within the node.
    if (nodeSize < static_cast<int64_t>(kMeshNodeSegments) || at + nodeSize > end || segments < 0) return false;
    const int64_t nodeEnd = at + nodeSize;
    int64_t s = at + static_cast<int64_t>(kMeshNodeSegments);
    for (int64_t k = 0; k < segments; ++k) {
      if (s + static_cast<int64_t>(kMeshSegmentPoints) > nodeEnd) return false;
      const int64_t segSize = Read32(e, static_cast<std::size_t>(s), stored);
      const int64_t a = Read32(e, static_cast<std::size_t>(s) + kMeshSegmentCountA, stored);
      const int64_t b = Read32(e, static_cast<std::size_t>(s) + kMeshSegmentCountB, stored);
      // a and b come from 32-bit values, so their sum times kStoredPointSize fits in 64 bits; the
      // points must end within the segment's own size.
      if (segSize < static_cast<int64_t>(kMeshSegmentPoints) || s + segSize > nodeEnd || a < 0 || b < 0 ||
          static_cast<int64_t>(kMeshSegmentPoints) + (a + b) * static_cast<int64_t>(kStoredPointSize) > segSize) {
        return false;
      }
      s += segSize;
    }
    at = nodeEnd;
  }
  return true;
}

bool ElementFits(const unsigned char* element, std::size_t available, bool storedBody) {
  const std::size_t span = ElementSpan(element, available);
  if (span == 0) return false;
  const int64_t size = static_cast<int64_t>(span);
  switch (LoadInt32(element, kElementType)) {
    case kPathElement: return PathFits(element, size, storedBody);
    case kTextElement: return TextFits(element, size, storedBody);
    // A raster only has to reach its tile data; markers and unknown types have no counts to check.
    case kRasterElement: return size >= static_cast<int64_t>(kRasterTiles);
    case kMeshElement: return MeshFits(element, size, storedBody);
    default: return true;
  }
}

void SwapRecordToNative(unsigned char* record, std::size_t length, int16_t whole) {
  if (length < kRecordHeaderSize) return;
  // The header is swapped even without whole, because SwapElements reads the element count and the
  // record size from it in native order.
  SwapRecordHeader(record);
  if (whole != 0) SwapElements(record, length, SwapDirection::kToNative);
}

void SwapRecordToFile(unsigned char* record, std::size_t length) {
  if (length < kRecordHeaderSize) return;
  // The elements go first because the walk needs the header still native.
  SwapElements(record, length, SwapDirection::kToFile);
  SwapRecordHeader(record);
}
