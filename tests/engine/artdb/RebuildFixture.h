// Rebuilds stored records through OrbaPlaceArt in the in-process host: one open document with one
// layer, the engine's suites acquired, a fresh engine block, and Parts.ORB in the sandbox's
// default database folder. Elements are built zero-filled with only the fields a test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "engine/artdb/ItemReference.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "win/testing/WinScript.h"
#include "engine/ArtChildren.h"
#include "engine/EngineHostFixture.h"

namespace artdb_test {

inline const std::string kOrba = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA";

inline void WriteSandboxFile(const std::string& windowsPath, const std::string& bytes) {
  const auto path = win::WinScript::HostPath(windowsPath);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file of the sandbox's ORBA folder, as relative paths.
inline std::string OrbaListing() {
  std::string out;
  const auto root = win::WinScript::HostPath(kOrba);
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    out += std::filesystem::relative(e.path(), root).generic_string() + "\n";
  }
  return out;
}

inline void PutFixed(Bytes& e, std::size_t at, double v) { StoreInt32(e.data(), at, ToFixed(v)); }
inline void PutPoint(Bytes& e, std::size_t at, double h, double v) {
  PutFixed(e, at, h);
  PutFixed(e, at + 4, v);
}
inline void PutMatrix(Bytes& e, std::size_t at, const RealMatrix& m) {
  const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  for (std::size_t i = 0; i < 6; ++i) PutFixed(e, at + 4 * i, values[i]);
}

// A zero-filled element, opaque, blending mode 0.
inline Bytes Element(int32_t type, std::size_t size) {
  Bytes e(size, 0);
  StoreInt32(e.data(), kElementType, type);
  StoreInt32(e.data(), kElementSizeField, static_cast<int32_t>(size));
  PutFixed(e, 12, 1.0);
  return e;
}

// A stored colour at at: gray, RGB or another kind with its first values.
inline void PutGray(Bytes& e, std::size_t at, double gray) {
  StoreInt16(e.data(), at, 0);
  PutFixed(e, at + 4, gray);
}
inline void PutRgb(Bytes& e, std::size_t at, double r, double g, double b) {
  StoreInt16(e.data(), at, 5);
  PutFixed(e, at + 4, r);
  PutFixed(e, at + 8, g);
  PutFixed(e, at + 12, b);
}

// A path through the given anchors (no curves), filled gray 0.5 and stroked black 1 pt.
inline Bytes Path(const std::vector<RealPoint>& anchors, bool closed = true) {
  Bytes e = Element(kPathElement, kPathSegments + anchors.size() * kStoredSegmentSize);
  const std::size_t style = kPathStyleOffset;
  StoreInt16(e.data(), style + 0, 1);
  StoreInt16(e.data(), style + 2, 1);
  PutGray(e, style + 4, 0.5);
  PutGray(e, style + 76, 1.0);
  PutFixed(e, style + 148, 1.0);
  StoreInt16(e.data(), kPathClosed, closed ? 1 : 0);
  StoreInt16(e.data(), kPathSegmentCount, static_cast<int16_t>(anchors.size()));
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    const std::size_t at = kPathSegments + k * kStoredSegmentSize;
    for (std::size_t p = 0; p < 3; ++p) PutPoint(e, at + 8 * p, anchors[k].h, anchors[k].v);
    StoreInt16(e.data(), at + 24, 1);
  }
  return e;
}

inline Bytes Square(double x = 0, double y = 0, double side = 10) {
  return Path({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// A marker whose text is followed by extra bytes (the closing plug-in marker's fields).
inline Bytes Marker(const std::string& text, std::size_t size = 0) {
  Bytes e = MarkerElement(text);
  if (size > e.size()) {
    e.resize(size, 0);
    StoreInt32(e.data(), kElementSizeField, static_cast<int32_t>(size));
  }
  return e;
}

class RebuildTest : public EngineHostTest {
 public:
  static int16_t Type(ArtHandle art) {
    int16_t type = 0;
    sAIArt->GetArtType(art, &type);
    return type;
  }
  static std::vector<PathSegment> Segments(ArtHandle path) {
    int16_t n = 0;
    sAIPath->GetPathSegmentCount(path, &n);
    std::vector<PathSegment> s(static_cast<std::size_t>(n));
    if (n > 0) sAIPath->GetPathSegments(path, 0, n, s.data());
    return s;
  }
  static PathStyle Style(ArtHandle path) {
    PathStyle s{};
    sAIPathStyle->GetPathStyle(path, &s);
    return s;
  }
  static host::doc::Art* Model(ArtHandle art) { return host::doc::documents().art(host::doc::handleValue(art)); }

 protected:
  void SetUp() override {
    EngineHostTest::SetUp();
    if (HasFatalFailure()) return;
    ResetArtDbSeam();
  }
  void TearDown() override {
    FreeGlobalBlock(g().orba_record);
    g().orba_record = nullptr;
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
    EngineHostTest::TearDown();
  }

  // Writes Parts.ORB with one record of the elements (first to last) and places it.
  int32_t Place(const std::vector<Bytes>& elements, int16_t alignment = 2, double x = 0, double y = 0,
                ArtHandle parent = nullptr, const int32_t bounds[4] = nullptr) {
    RecordBuilder b;
    b.name = "Logo";
    if (bounds != nullptr) std::memcpy(b.bounds, bounds, sizeof b.bounds);
    for (const Bytes& e : elements) b.Add(e);
    WriteSandboxFile(kOrba + "\\Parts.ORB", RecordFile({b.Stored()}));
    return OrbaPlaceArt(parent, "Parts", "Logo", alignment, x, y);
  }

  ArtHandle LayerGroup() const { return host::doc::toHandle<ArtHandle>(doc->layers[0]->group->handle); }
  std::vector<ArtHandle> Top() const { return Children(LayerGroup()); }

};

}  // namespace artdb_test
