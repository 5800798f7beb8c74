// Builds art database records for tests: the record in native order as the reader leaves it, and
// the stored form a record file holds (elements swapped, both sections packed, header swapped).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/RecordSections.h"
#include "engine/requests/EngineMemory.h"

namespace artdb_test {

using Bytes = std::vector<unsigned char>;

// 16.16 fixed.
inline int32_t ToFixed(double v) { return static_cast<int32_t>(v * 65536.0); }

// Element bodies are filled with a byte pattern, so that every swapped or untouched byte shows;
// the fields that steer a walk are then set to what they must hold.
inline Bytes NewElement(int32_t type, std::size_t size, unsigned seed = 1) {
  Bytes e(size);
  for (std::size_t i = kElementHeaderSize; i < size; ++i) e[i] = static_cast<unsigned char>(i * 31 + seed * 7);
  StoreInt32(e.data(), kElementType, type);
  StoreInt32(e.data(), kElementSizeField, static_cast<int32_t>(size));
  StoreInt32(e.data(), 8, 1);              // blending mode
  StoreInt32(e.data(), 12, ToFixed(1.0));    // opacity
  StoreInt16(e.data(), 16, 1);
  StoreInt16(e.data(), 18, 2);
  StoreInt16(e.data(), 20, 3);
  return e;
}

inline void SetColorKind(Bytes& e, std::size_t color, int16_t kind) { StoreInt16(e.data(), color, kind); }

inline void SetStyleKinds(Bytes& e, std::size_t style, int16_t fill, int16_t stroke) {
  SetColorKind(e, style + 4, fill);
  SetColorKind(e, style + 76, stroke);
  StoreInt16(e.data(), style + 152, 2);  // dash count
}

// Stops of both halves get the colour kinds 0 to 5 in turn.
inline void SetGradientKinds(Bytes& e, std::size_t gradient, int16_t stops = 4) {
  for (std::size_t half : {std::size_t{0}, std::size_t{2436}}) {
    StoreInt16(e.data(), gradient + half, 0);
    StoreInt16(e.data(), gradient + half + 2, stops);
    for (std::size_t k = 0; k < 32; ++k) {
      SetColorKind(e, gradient + half + 4 + k * kStoredGradientStopSize + 8, static_cast<int16_t>(k % 6));
    }
  }
}

inline Bytes MarkerElement(const std::string& text) {
  Bytes e(((kElementHeaderSize + text.size() + 1 + 3) / 4) * 4);
  StoreInt32(e.data(), kElementType, kMarkerElement);
  StoreInt32(e.data(), kElementSizeField, static_cast<int32_t>(e.size()));
  std::memcpy(e.data() + kElementHeaderSize, text.c_str(), text.size());
  return e;
}

inline Bytes PathElement(int16_t segments, int16_t fillKind = 1, int16_t strokeKind = 0) {
  Bytes e = NewElement(kPathElement, kPathSegments + segments * kStoredSegmentSize, 2);
  SetStyleKinds(e, kPathStyleOffset, fillKind, strokeKind);
  SetGradientKinds(e, kPathGradientOffset);
  StoreInt16(e.data(), kPathClosed, 1);
  StoreInt16(e.data(), kPathSegmentCount, segments);
  return e;
}

// A text element with runs and, after them, one path block per entry of blockSegments.
inline Bytes TextElement(int16_t runs, const std::vector<int16_t>& blockSegments) {
  std::size_t size = kTextRuns + runs * kTextRunSize;
  const std::size_t blocksAt = size;
  for (int16_t s : blockSegments) size += kTextBlockSegments + s * kStoredSegmentSize;
  Bytes e = NewElement(kTextElement, size, 3);
  StoreInt32(e.data(), kTextBlockOffset, static_cast<int32_t>(blocksAt));
  StoreInt16(e.data(), kTextBlockCount, static_cast<int16_t>(blockSegments.size()));
  StoreInt16(e.data(), kTextRunCount, runs);
  for (int16_t r = 0; r < runs; ++r) {
    const std::size_t run = kTextRuns + r * kTextRunSize;
    SetStyleKinds(e, run, 5, 2);
    SetGradientKinds(e, run + 760);
  }
  std::size_t at = blocksAt;
  for (int16_t s : blockSegments) {
    StoreInt16(e.data(), at + kTextBlockSegmentCount, s);
    at += kTextBlockSegments + s * kStoredSegmentSize;
  }
  return e;
}

inline Bytes RasterElement(int tiles = 1) { return NewElement(kRasterElement, kRasterTiles + 4096 * tiles, 4); }

// A mesh of I x J with one node per entry of nodes; each node lists its segments' A and B counts.
inline Bytes MeshElement(int32_t i, int32_t j, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& nodes) {
  std::size_t size = kMeshNodes;
  for (const auto& node : nodes) {
    size += kMeshNodeSegments;
    for (const auto& ab : node) size += kMeshSegmentPoints + (ab.first + ab.second) * kStoredPointSize;
  }
  Bytes e = NewElement(kMeshElement, size, 5);
  StoreInt32(e.data(), 24, 0);
  StoreInt32(e.data(), kMeshI, i);
  StoreInt32(e.data(), kMeshJ, j);
  StoreInt32(e.data(), kMeshNodeCount, static_cast<int32_t>(nodes.size()));
  std::size_t at = kMeshNodes;
  int16_t kind = 0;
  for (const auto& node : nodes) {
    std::size_t nodeSize = kMeshNodeSegments;
    for (const auto& ab : node) nodeSize += kMeshSegmentPoints + (ab.first + ab.second) * kStoredPointSize;
    StoreInt32(e.data(), at, static_cast<int32_t>(nodeSize));
    SetColorKind(e, at + 4, kind++ % 6);
    StoreInt32(e.data(), at + kMeshNodeSegmentCount, static_cast<int32_t>(node.size()));
    std::size_t s = at + kMeshNodeSegments;
    for (const auto& ab : node) {
      const std::size_t segmentSize = kMeshSegmentPoints + (ab.first + ab.second) * kStoredPointSize;
      StoreInt32(e.data(), s, static_cast<int32_t>(segmentSize));
      StoreInt32(e.data(), s + kMeshSegmentCountA, ab.first);
      StoreInt32(e.data(), s + kMeshSegmentCountB, ab.second);
      s += segmentSize;
    }
    at += nodeSize;
  }
  return e;
}

struct RecordBuilder {
  std::string name = "Item";
  std::string secondName = "Second";
  int32_t bounds[4] = {0, ToFixed(100), ToFixed(50), 0};
  int32_t itemNumber = 7;
  Bytes sectionOne = DefaultSectionOne();
  std::vector<Bytes> elements;

  static Bytes DefaultSectionOne() {
    Bytes s(kSectionOneSize);
    const char* text = "section one carries the producer's own data. ";
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<unsigned char>(text[i % 45]);
    return s;
  }

  RecordBuilder& Add(Bytes element) {
    elements.push_back(std::move(element));
    return *this;
  }

  // The record as a whole read leaves it: native order, both sections unpacked.
  Bytes Native() const {
    std::size_t listSize = 0;
    for (const Bytes& e : elements) listSize += e.size();
    Bytes r(kRecordBufferSize + listSize);
    StoreInt32(r.data(), kRecordElementCount, static_cast<int32_t>(elements.size()));
    StoreInt32(r.data(), kRecordSize, static_cast<int32_t>(r.size()));
    for (int i = 0; i < 4; ++i) StoreInt32(r.data(), kRecordBounds + 4 * i, bounds[i]);
    std::memcpy(r.data() + kRecordName, name.data(), std::min(name.size(), kRecordNameSize));
    std::memcpy(r.data() + kRecordSecondName, secondName.data(), std::min(secondName.size(), kRecordNameSize));
    for (std::size_t i = 152; i < kRecordItemNumber; ++i) r[i] = static_cast<unsigned char>(i);
    StoreInt32(r.data(), kRecordItemNumber, itemNumber);
    StoreInt32(r.data(), 412, 0x01020304);
    std::memcpy(r.data() + kRecordHeaderSize, sectionOne.data(), kSectionOneSize);
    std::size_t at = kElementListOffset;
    for (const Bytes& e : elements) {
      std::memcpy(r.data() + at, e.data(), e.size());
      at += e.size();
    }
    return r;
  }

  // The record as a file holds it: elements swapped, both sections packed, then the header and
  // both packed sizes swapped. edit, when given, changes the unpacked record in file order first.
  Bytes Stored(const std::function<void(unsigned char*)>& edit = {}) const { return Store(Native(), edit); }

  static Bytes Store(const Bytes& native, const std::function<void(unsigned char*)>& edit = {}) {
    void* block = AllocGlobalBlock(native.size(), 0);
    std::memcpy(block, native.data(), native.size());
    auto* r = static_cast<unsigned char*>(block);
    SwapRecordToFile(r, native.size());
    if (edit) edit(r);
    SwapRecordHeader(r);
    CompressRecordSections(&block);
    r = static_cast<unsigned char*>(block);
    const std::size_t size = static_cast<std::size_t>(LoadInt32(r, kRecordSize));
    SwapRecordHeader(r);
    StoreInt32(r, kRecordPackedOne, SwapInt32(LoadInt32(r, kRecordPackedOne)));
    StoreInt32(r, kRecordPackedTwo, SwapInt32(LoadInt32(r, kRecordPackedTwo)));
    Bytes stored(r, r + size);
    FreeGlobalBlock(block);
    return stored;
  }
};

// A record file: the big-endian count, then the records.
inline std::string RecordFile(const std::vector<Bytes>& records) {
  std::string file(4, '\0');
  const uint32_t n = static_cast<uint32_t>(records.size());
  for (int i = 0; i < 4; ++i) file[i] = static_cast<char>(n >> (24 - 8 * i));
  for (const Bytes& r : records) file.append(r.begin(), r.end());
  return file;
}

}  // namespace artdb_test
