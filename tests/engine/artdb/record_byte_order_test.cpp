/*
 * Checks the swap between a record's stored byte order and the native one, and the checks that
 * keep the element walk inside the record. SwapInt32 and SwapInt16 swap only while the globals'
 * byte_order_flag is set, which is why SetUp installs startup globals before each test.
 * RecordBuilder lays out records from element helpers. ToFile swaps a native copy into stored
 * order, and SwapRecordToNative brings it back, swapping the header alone unless asked to walk the
 * whole record. ElementSpan and ElementFits decide whether an element's size and inner counts stay
 * within the bytes held; the walk skips an element whose counts do not fit and stops at one whose
 * size does not.
 */
#include "engine/artdb/RecordByteOrder.h"

#include <gtest/gtest.h>

#include <memory>

#include "RecordBuilder.h"
#include "engine/requests/EngineGlobals.h"
#include "win/testing/WinScript.h"

using namespace artdb_test;

namespace {

class RecordByteOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    SetEngineStartupValues(*g);
    gPluginGlobals = g.get();
  }
  void TearDown() override { gPluginGlobals = nullptr; }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

// Every element type, with counts that steer the walk.
RecordBuilder EveryElement() {
  // Non-zero counts send the walk through path segments, text runs and blocks, and mesh nodes.
  RecordBuilder b;
  b.Add(MarkerElement("/ GroupArt"))
      .Add(PathElement(3, 4, 2))
      .Add(TextElement(2, {2, 0, 1}))
      .Add(RasterElement())
      .Add(MeshElement(1, 1, {{{1, 2}, {0, 3}}, {}, {{2, 0}}, {{0, 0}}}))
      .Add(MarkerElement("GroupArt /"))
      .Add(NewElement(99, 40));
  return b;
}

Bytes ToFile(Bytes r) {
  // Works on a copy, so the native record is kept for comparison.
  SwapRecordToFile(r.data(), r.size());
  return r;
}

TEST_F(RecordByteOrderTest, SwapsFollowTheFlag) {
  // The startup globals set the flag, so values are swapped.
  EXPECT_EQ(SwapInt32(0x01020304), 0x04030201);
  EXPECT_EQ(SwapInt16(0x0102), 0x0201);
  // With the flag cleared, both calls return their input.
  g->byte_order_flag = 0;
  EXPECT_EQ(SwapInt32(0x01020304), 0x01020304);
  EXPECT_EQ(SwapInt16(0x0102), 0x0102);
}

TEST_F(RecordByteOrderTest, FileToNativeToFileGivesBackEveryByte) {
  const Bytes native = EveryElement().Native();
  const Bytes file = ToFile(native);
  // The differing bytes show the swap changed something, so the round trip below cannot pass by
  // doing nothing.
  EXPECT_NE(file, native);
  Bytes back = file;
  SwapRecordToNative(back.data(), back.size(), 1);
  EXPECT_TRUE(back == native);
  // Swapping back a second time must reproduce the stored bytes as well.
  EXPECT_TRUE(ToFile(back) == file);
}

TEST_F(RecordByteOrderTest, StoredCountReadsBigEndian) {
  RecordBuilder b;
  b.Add(PathElement(1)).Add(PathElement(2));
  Bytes r = ToFile(b.Native());
  // In stored order, the element count 2 reads 00 00 00 02, big-endian.
  EXPECT_EQ(Bytes(r.begin(), r.begin() + 4), (Bytes{0, 0, 0, 2}));
  SwapRecordToNative(r.data(), r.size(), 1);
  EXPECT_EQ(LoadInt32(r.data(), kRecordElementCount), 2);
  // The second path's segment count lies past the first element, whose size the walk steps over.
  EXPECT_EQ(LoadInt16(r.data(), kElementListOffset + b.elements[0].size() + kPathSegmentCount), 2);
}

TEST_F(RecordByteOrderTest, MarkersKeepTheirBytes) {
  RecordBuilder b;
  Bytes marker = MarkerElement("Tag = \"A\", \"string\", \"note\"");
  // A 32-bit value planted in the marker's body must come out with its bytes as they were, like
  // the rest of the text after the header.
  StoreInt32(marker.data(), 28, 0x11223344);
  b.Add(marker);
  Bytes r = ToFile(b.Native());
  EXPECT_TRUE(Bytes(r.begin() + kElementListOffset + kElementHeaderSize, r.begin() + kElementListOffset + marker.size()) ==
              Bytes(marker.begin() + kElementHeaderSize, marker.end()));
}

TEST_F(RecordByteOrderTest, ColorSwapsOnlyTheFieldsOfItsKind) {
  Bytes color(kStoredColorSize);
  for (std::size_t i = 0; i < color.size(); ++i) color[i] = static_cast<unsigned char>(i + 1);
  // The bytes 1, 2, 3 and so on make every swap visible; the kind field is written as it would be
  // stored.
  StoreInt16(color.data(), 0, SwapInt16(3));  // kind 3 as stored
  Bytes swapped = color;
  SwapStoredColor(swapped.data(), SwapDirection::kToNative);
  EXPECT_EQ(LoadInt16(swapped.data(), 0), 3);
  // Kind 3 swaps the 16-bit field after the kind and leaves everything from byte 4 on.
  EXPECT_EQ(swapped[2], color[3]);
  EXPECT_EQ(swapped[3], color[2]);
  EXPECT_TRUE(Bytes(swapped.begin() + 4, swapped.end()) == Bytes(color.begin() + 4, color.end()));

  // Gray: the kind, the code and the one value.
  StoreInt16(color.data(), 0, SwapInt16(0));
  swapped = color;
  SwapStoredColor(swapped.data(), SwapDirection::kToNative);
  // Kind 0 also swaps one 32-bit value at byte 4, and leaves the rest.
  EXPECT_EQ(LoadInt32(swapped.data(), 4), SwapInt32(LoadInt32(color.data(), 4)));
  EXPECT_TRUE(Bytes(swapped.begin() + 8, swapped.end()) == Bytes(color.begin() + 8, color.end()));
}

TEST_F(RecordByteOrderTest, TheHeaderAloneUnlessWhole) {
  const Bytes native = EveryElement().Native();
  Bytes r = ToFile(native);
  const Bytes file = r;
  // A last argument of 0 swaps only the header, leaving the element list in stored order.
  SwapRecordToNative(r.data(), r.size(), 0);
  EXPECT_TRUE(Bytes(r.begin(), r.begin() + kRecordHeaderSize) == Bytes(native.begin(), native.begin() + kRecordHeaderSize));
  EXPECT_TRUE(Bytes(r.begin() + kElementListOffset, r.end()) == Bytes(file.begin() + kElementListOffset, file.end()));
}

struct FitCase {
  const char* name;
  Bytes element;
  bool fits;
};

Bytes With32(Bytes e, std::size_t offset, int32_t v) {
  StoreInt32(e.data(), offset, v);
  return e;
}
Bytes With16(Bytes e, std::size_t offset, int16_t v) {
  StoreInt16(e.data(), offset, v);
  return e;
}

TEST_F(RecordByteOrderTest, ElementFitsChecksEveryCountAgainstTheSize) {
  const Bytes mesh = MeshElement(1, 1, {{{1, 2}}, {{0, 0}}});
  // seg is the offset of the first node's segment fields, which the point-count cases build on.
  const std::size_t seg = kMeshNodes + kMeshNodeSegments;
  // Each failing case breaks one field: a count too large for the element's size, a negative
  // count, a huge mesh I, J, node, segment or point count, a text block offset past the end or
  // back inside the runs, or a raster too short to hold tiles.
  const FitCase cases[] = {
      {"Marker", MarkerElement("x"), true},
      {"UnknownType", NewElement(99, 24), true},
      {"Path", PathElement(3), true},
      {"PathShorterThanItsFields", With32(PathElement(0), kElementSizeField, 5000), false},
      {"PathSegmentsPastTheSize", With16(PathElement(3), kPathSegmentCount, 4), false},
      {"PathNegativeSegments", With16(PathElement(3), kPathSegmentCount, -1), false},
      {"Text", TextElement(1, {2, 1}), true},
      {"TextHugeRunCount", With16(TextElement(1, {}), kTextRunCount, 0x7FFF), false},
      {"TextHugeBlockCount", With16(TextElement(1, {2}), kTextBlockCount, 0x7FFF), false},
      {"TextBlockOffsetPastTheSize", With32(TextElement(1, {2}), kTextBlockOffset, 0x7FFFFFF0), false},
      {"TextBlockOffsetInsideTheRuns", With32(TextElement(1, {2}), kTextBlockOffset, 40), false},
      {"TextBlockSegmentsPastTheSize", With16(TextElement(1, {2}), kTextRuns + kTextRunSize + kTextBlockSegmentCount, 3), false},
      {"RasterWithoutTiles", NewElement(kRasterElement, 91), false},
      {"Mesh", mesh, true},
      {"MeshHugeI", With32(mesh, kMeshI, 0x7FFFFFFF), false},
      {"MeshHugeJ", With32(mesh, kMeshJ, 1 << 20), false},
      {"MeshNegativeI", With32(mesh, kMeshI, -1), false},
      {"MeshHugeNodeCount", With32(mesh, kMeshNodeCount, 0x10000000), false},
      {"MeshNodeSizePastTheSize", With32(mesh, kMeshNodes, 100000), false},
      {"MeshNodeSizeBelowItsFields", With32(mesh, kMeshNodes, 8), false},
      {"MeshHugeSegmentCount", With32(mesh, kMeshNodes + kMeshNodeSegmentCount, 0x7FFFFFFF), false},
      {"MeshHugePointCount", With32(mesh, seg + kMeshSegmentCountB, 0x40000000), false},
      {"MeshNegativePointCount", With32(mesh, seg + kMeshSegmentCountA, -1), false},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(ElementFits(c.element.data(), c.element.size(), false), c.fits) << c.name;
  }
  // The size itself: at least a header and within what is held.
  const Bytes path = PathElement(1);
  // ElementSpan gives the element's own size when it is at least a header and no larger than the
  // bytes held, and 0 otherwise.
  EXPECT_EQ(ElementSpan(path.data(), path.size()), path.size());
  // One byte short of its stated size, the element spans nothing and does not fit.
  EXPECT_EQ(ElementSpan(path.data(), path.size() - 1), 0u);
  EXPECT_FALSE(ElementFits(path.data(), path.size() - 1, false));
  // Each of these sizes gives 0.
  for (int32_t size : {0, -1, 23, 0x7FFFFFFF}) {
    const Bytes e = With32(path, kElementSizeField, size);
    EXPECT_EQ(ElementSpan(e.data(), e.size()), 0u) << size;
  }
}

TEST_F(RecordByteOrderTest, AnElementThatDoesNotFitEndsOrSkips) {
  RecordBuilder b;
  b.Add(PathElement(1)).Add(TextElement(1, {1})).Add(PathElement(2));
  const Bytes native = b.Native();
  // second and third are the byte offsets of the text element and of the path after it.
  const std::size_t second = kElementListOffset + b.elements[0].size();
  const std::size_t third = second + b.elements[1].size();

  // Inner counts that do not fit: the element is skipped, its body kept as stored; later ones swap.
  Bytes r = ToFile(native);
  // A run count of 0x7FFF, written as stored, cannot fit the text element.
  StoreInt16(r.data(), second + kTextRunCount, SwapInt16(0x7FFF));
  const Bytes stored = r;
  SwapRecordToNative(r.data(), r.size(), 1);
  EXPECT_EQ(LoadInt32(r.data(), second + kElementType), kSkippedElement);
  EXPECT_TRUE(Bytes(r.begin() + second + kElementHeaderSize, r.begin() + third) ==
              Bytes(stored.begin() + second + kElementHeaderSize, stored.begin() + third));
  EXPECT_TRUE(Bytes(r.begin() + third, r.end()) == Bytes(native.begin() + third, native.end()));

  // A size that does not fit: the walk ends there; the element before it is swapped.
  for (int32_t size : {0, -8, 0x7FFFFFFF}) {
    r = ToFile(native);
    StoreInt32(r.data(), second + kElementSizeField, SwapInt32(size));
    const Bytes before = r;
    SwapRecordToNative(r.data(), r.size(), 1);
    EXPECT_TRUE(Bytes(r.begin() + kElementListOffset, r.begin() + second) ==
                Bytes(native.begin() + kElementListOffset, native.begin() + second)) << size;
    EXPECT_TRUE(Bytes(r.begin() + second, r.end()) == Bytes(before.begin() + second, before.end())) << size;
  }

  // An element count beyond the elements held stops at the end of the list.
  r = ToFile(native);
  // A count of 1000 against three elements: the list still swaps exactly as it would with the
  // right count.
  StoreInt32(r.data(), kRecordElementCount, SwapInt32(1000));
  SwapRecordToNative(r.data(), r.size(), 1);
  EXPECT_TRUE(Bytes(r.begin() + kElementListOffset, r.end()) == Bytes(native.begin() + kElementListOffset, native.end()));
}

}  // namespace
