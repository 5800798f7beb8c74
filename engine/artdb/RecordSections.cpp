/*
 * Unpacks and packs the two LZSS sections of a record block in place. DecompressRecordSections
 * checks the packed sizes at 416 and 420 against the block and decodes into temporary blocks. It
 * copies into the record only after both decodes have worked and the record has been grown.
 * CompressRecordSections goes the other way from the unpacked layout: packed section 2 goes right
 * after packed section 1, followed by 4 zero bytes. The sizes and the record size field are
 * rewritten in both directions, and TemporaryBlock frees the coder output on every return path.
 */
#include "engine/artdb/RecordSections.h"

#include <cstring>

#include "engine/artdb/Lzss.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/requests/EngineMemory.h"

namespace {

// A temporary block freed at the end of the scope.
struct TemporaryBlock {
  void* block = nullptr;
  std::size_t length = 0;
  // Runs on every return, the early failure returns included, so no coder output outlives the
  // call.
  ~TemporaryBlock() { FreeGlobalBlock(block); }
  const unsigned char* bytes() const { return static_cast<const unsigned char*>(block); }
};

}  // namespace

bool DecompressRecordSections(void** record, int16_t both) {
  unsigned char* r = static_cast<unsigned char*>(*record);
  const std::size_t held = GlobalBlockSize(r);
  // A block under 428 bytes cannot hold the header fields read next.
  if (held < kRecordMinimum) return false;
  const int64_t packedOne = LoadInt32(r, kRecordPackedOne);
  // Without both, section 2 counts as 0 bytes and is not decoded, so the record comes out with an
  // empty element list.
  const int64_t packedTwo = both != 0 ? LoadInt32(r, kRecordPackedTwo) : 0;
  // The sum is taken in 64 bits so that two sizes near INT32_MAX cannot wrap. For example, packed
  // sizes 1,000 and 2,000 need a block of at least 424 + 3,000 = 3,424 bytes.
  if (packedOne < 0 || packedTwo < 0 ||
      static_cast<int64_t>(kRecordHeaderSize) + packedOne + packedTwo > static_cast<int64_t>(held)) {
    return false;
  }

  TemporaryBlock one, two;
  if (!LzssDecode(&one.block, &one.length, r + kRecordHeaderSize, static_cast<std::size_t>(packedOne),
                  kSectionOneStep)) {
    return false;
  }
  // Section 1 has one size; an element list placed after anything else would be misread.
  if (one.length != kSectionOneSize) return false;
  if (both != 0 && !LzssDecode(&two.block, &two.length,
                               r + kRecordHeaderSize + static_cast<std::size_t>(packedOne),
                               static_cast<std::size_t>(packedTwo), kRecordStep)) {
    return false;
  }

  // For example, an element list that unpacks to 10,000 bytes gives 65,964 + 10,000 = 75,964. The
  // check keeps that value within the int32 record size field.
  const std::size_t size = kRecordBufferSize + two.length;
  if (size > INT32_MAX) return false;
  // The block may move. Nothing has been written to the record before this point, so every failure
  // above leaves its bytes as they were.
  void* grown = GrowGlobalBlock(*record, size, kRecordStep);
  if (grown == nullptr) return false;
  *record = grown;
  r = static_cast<unsigned char*>(grown);
  // Section 1 is written over the packed bytes from 424 on. This is why both sections were decoded
  // into separate blocks first.
  std::memcpy(r + kRecordHeaderSize, one.bytes(), kSectionOneSize);
  if (two.length != 0) std::memcpy(r + kElementListOffset, two.bytes(), two.length);
  // Zero packed sizes mark the record as unpacked.
  StoreInt32(r, kRecordPackedOne, 0);
  StoreInt32(r, kRecordPackedTwo, 0);
  StoreInt32(r, kRecordSize, static_cast<int32_t>(size));
  return true;
}

bool CompressRecordSections(void** record) {
  unsigned char* r = static_cast<unsigned char*>(*record);
  const std::size_t held = GlobalBlockSize(r);
  if (held < kRecordBufferSize) return false;
  const int64_t size = LoadInt32(r, kRecordSize);
  // The size field must cover the header, section 1 and the 4-byte tail, and must stay within the
  // block. The element list is whatever lies past 65,964.
  if (size < static_cast<int64_t>(kRecordBufferSize) || size > static_cast<int64_t>(held)) return false;

  TemporaryBlock one, two;
  if (!LzssEncode(&one.block, &one.length, r + kRecordHeaderSize, kSectionOneSize, kSectionOneStep) ||
      !LzssEncode(&two.block, &two.length, r + kElementListOffset,
                  static_cast<std::size_t>(size) - kRecordBufferSize, kRecordStep)) {
    return false;
  }
  // For example, section 1 packed to 3,000 bytes and the list to 500 gives 428 + 3,500 = 3,928
  // bytes.
  const std::size_t packed = kRecordMinimum + one.length + two.length;
  void* grown = GrowGlobalBlock(*record, packed, kRecordStep);
  if (grown == nullptr) return false;
  *record = grown;
  r = static_cast<unsigned char*>(grown);
  // The packed output replaces the unpacked sections it was made from, so encoding into temporary
  // blocks had to finish first.
  if (one.length != 0) std::memcpy(r + kRecordHeaderSize, one.bytes(), one.length);
  if (two.length != 0) std::memcpy(r + kRecordHeaderSize + one.length, two.bytes(), two.length);
  // The 4 zero bytes after section 2 are the closing bytes counted in kRecordMinimum.
  std::memset(r + kRecordHeaderSize + one.length + two.length, 0, 4);
  StoreInt32(r, kRecordPackedOne, static_cast<int32_t>(one.length));
  StoreInt32(r, kRecordPackedTwo, static_cast<int32_t>(two.length));
  StoreInt32(r, kRecordSize, static_cast<int32_t>(packed));
  return true;
}
