// Place requests: files read through the sandbox, placed, raster and picture art, their JSON and
// their SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "PngFiles.h"
#include "host/core/Failures.h"
#include "host/core/FilePaths.h"
#include "host/core/Text.h"
#include "host/doc/Bounds.h"
#include "host/doc/DocSuites.h"
#include "host/io/Base64.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"
#include "sdk/suites/PlacedSuite.h"
#include "win/testing/WinScript.h"

namespace {

using host::doc::Art;

// Each test gets a fresh document from DocFixture and then the placed suite at version 9. Place
// goes through that suite the way a plug-in would, while Found reads the host's document model
// directly to check what the suite stored.
class PlacedTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    // placed stays null until this runs, so every test depends on SetUp having called this first.
    placed = Acquire<PlacedSuite>(kAIPlacedSuite, 9);
  }

  // Writes a sandbox file (Windows path, UTF-8).
  static void PutFile(const std::string& windowsPath, const std::string& bytes) {
    // The Windows path is mapped to its place in the sandbox on the host, so the suite later finds
    // the file under the same Windows name.
    auto where = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(where.parent_path());
    // Written in binary so PNG bytes and any "\r\n" reach the file unchanged.
    std::ofstream(where, std::ios::binary) << bytes;
  }

  // Sends a kPlaceNewArt request for one file, linked or embedded as link says. The new art is
  // handed back even when the call fails, so tests can check that it is then null.
  HostErr Place(const std::string& windowsPath, bool link, ArtHandle* out) {
    PlaceRequest r{};
    r.placeMode = kPlaceNewArt;
    r.parameter = 3;
    r.link = link ? 1 : 0;
    // The path is built from UTF-16 and disposed right after the call, whatever its result.
    r.path = host::NewFilePath(host::Utf8ToUtf16(windowsPath));
    HostErr e = placed->ExecutePlaceRequest(&r);
    host::DisposeFilePath(r.path);
    *out = r.newArt;
    return e;
  }

  // The result is dereferenced without a null check, so this is only used on handles whose place
  // succeeded.
  Art* Found(ArtHandle h) { return host::doc::documents().art(host::doc::handleValue(h)); }

  const PlacedSuite* placed = nullptr;
};

// Size in points is pixels × 72 / dpi, and no pHYs counts as 72 dpi. For example, 30 px at 300 dpi
// gives 30 × 72 / 300 = 7.2 pt, and 60 px gives 14.4.
TEST_F(PlacedTest, PngSizesComeFromTheHeader) {
  struct Case {
    unsigned w, h;
    double dpi;
    double points[2];
  } cases[] = {
      {200, 100, 0, {200, 100}},    // no pHYs: 72 dpi
      {200, 100, 144, {100, 50}},   // twice as dense: half the size
      {30, 60, 300, {7.2, 14.4}},
  };
  for (const Case& c : cases) {
    PutFile("C:\\img\\p.png", MakePng(c.w, c.h, c.dpi));
    ArtHandle a = nullptr;
    ASSERT_EQ(Place("C:\\img\\p.png", true, &a), kNoErr);
    RealRect b{};
    ASSERT_EQ(art->GetArtBounds(a, &b), kNoErr);
    EXPECT_NEAR(b.left, 0, 1e-9);
    EXPECT_NEAR(b.bottom, 0, 1e-9);
    // pHYs holds whole pixels per metre.
    EXPECT_NEAR(b.right, c.points[0], 0.01) << c.w << "x" << c.h << " at " << c.dpi;
    EXPECT_NEAR(b.top, c.points[1], 0.01);
  }
}

TEST_F(PlacedTest, LinkedGivesPlacedArtOnTopAndEmbeddedPngGivesRasterArt) {
  // The layer already holds art, so both places must land above it.
  Rectangle({0, 10, 10, 0});
  PutFile("D:\\img\\a.png", MakePng(20, 10));
  ArtHandle linked = nullptr, embedded = nullptr;
  ASSERT_EQ(Place("D:\\img\\a.png", true, &linked), kNoErr);
  ASSERT_EQ(Place("D:\\img\\a.png", false, &embedded), kNoErr);
  ArtHandle top = nullptr;
  ASSERT_EQ(art->GetArtFirstChild(LayerGroup(), &top), kNoErr);
  // Placed last, the embedded art is the layer's first child, its frontmost.
  EXPECT_EQ(top, embedded);
  int16_t type = 0;
  art->GetArtType(linked, &type);
  EXPECT_EQ(type, kPlacedArt);
  art->GetArtType(embedded, &type);
  EXPECT_EQ(type, kRasterArt);
  // Linked art keeps only the file's name; embedded art keeps the file's bytes.
  EXPECT_TRUE(Found(linked)->placed->image.empty());
  EXPECT_EQ(Found(linked)->placed->file, "D:\\img\\a.png");
  EXPECT_EQ(Found(embedded)->placed->image, MakePng(20, 10));
}

TEST_F(PlacedTest, EmbeddedSvgBecomesAGroupOfFilledPaths) {
  PutFile("C:\\s.svg",
          "<?xml version=\"1.0\"?>\n<!-- a picture -->\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100pt\" height=\"50\">"
          "<rect x=\"10\" y=\"5\" width=\"20\" height=\"10\" fill=\"#ff0000\"/>"
          "<polygon points=\"0,0 10,0 10,10\" fill=\"device-cmyk(0, 1, 1, 0)\" stroke=\"#000000\" stroke-width=\"2\"/>"
          "<path d=\"M0 50 C 10 40, 20 40, 30 50 Z M70 0 L70 0 Z M40 50 L50 40 L60 50 Z\"/>"
          "<circle cx=\"5\" cy=\"5\" r=\"5\"/></svg>");
  ArtHandle g = nullptr;
  ASSERT_EQ(Place("C:\\s.svg", false, &g), kNoErr);
  Art* group = Found(g);
  ASSERT_EQ(group->type, kGroupArt);
  // The children are the compound path, the polygon and the rect.
  ASSERT_EQ(group->children.size(), 3u);  // the circle is not read
  RealRect b{};
  ASSERT_EQ(art->GetArtBounds(g, &b), kNoErr);
  // SVG's y axis points down, so its y = 0 becomes the top at 50 and its y = 50 becomes the
  // bottom.
  EXPECT_NEAR(b.top, 50, 1e-9);   // the polygon's corner (0, 0) is the picture's top-left
  EXPECT_NEAR(b.bottom, 0, 1e-9);  // the path's points on y = 50 are the bottom
  // Painted last in the file, so frontmost.
  const Art* compound = group->children[0];
  EXPECT_EQ(compound->type, kCompoundPathArt);
  // The path has three subpaths; "M70 0 L70 0 Z" has no length and yields no child.
  EXPECT_EQ(compound->children.size(), 2u);
  EXPECT_EQ(compound->children[0]->segments.size(), 2u);  // the closing curve ends on the start
  const Art* triangle = group->children[1];
  EXPECT_EQ(triangle->style->fill.color.kind, kFourColor);
  // device-cmyk(0, 1, 1, 0) gives process colour with full magenta.
  EXPECT_EQ(triangle->style->fill.color.magenta, 1);
  EXPECT_TRUE(triangle->style->strokePaint);
  EXPECT_EQ(triangle->style->stroke.width, 2);
  const Art* rect = group->children[2];
  EXPECT_EQ(rect->style->fill.color.kind, kThreeColor);
  EXPECT_EQ(rect->style->fill.color.red, 1);
  RealRect rb = host::doc::artBounds(*rect);
  EXPECT_EQ(rb.left, 10);
  // Flipped in a 50-high picture, y = 5 with height 10 gives top 50 − 5 = 45 and bottom 50 − 15 =
  // 35.
  EXPECT_EQ(rb.top, 45);
  EXPECT_EQ(rb.right, 30);
  EXPECT_EQ(rb.bottom, 35);
}

TEST_F(PlacedTest, FailuresLeaveNoArtUnlessTheyComeAfterIt) {
  // Seeded non-null so the test shows that a failing Place writes null.
  ArtHandle a = reinterpret_cast<ArtHandle>(1);
  EXPECT_EQ(Place("C:\\missing.png", true, &a), kMissingErr);
  EXPECT_EQ(a, nullptr);
  // HTML bytes under a .png name are rejected by their content, not their extension.
  PutFile("C:\\page.png", "<HTML><BODY>not found</BODY></HTML>");
  EXPECT_EQ(Place("C:\\page.png", true, &a), kBadParameterErr);
  // Twenty bytes end inside the PNG header, before the image height.
  PutFile("C:\\cut.png", MakePng(10, 10).substr(0, 20));
  EXPECT_EQ(Place("C:\\cut.png", true, &a), kBadParameterErr);
  PutFile("C:\\ok.png", MakePng(10, 10));
  // An open refused with access denied is reported as kMissingErr, like an absent file.
  win::WinScript::FailFiles("C:\\ok.png", ERROR_ACCESS_DENIED, 1, win::kFileOpen);
  EXPECT_EQ(Place("C:\\ok.png", true, &a), kMissingErr);
  // A failure injected at the suite's entry comes before any art is made, so the layer stays
  // empty.
  host::InjectFailure({kAIPlacedSuite, "ExecutePlaceRequest", 0, 1, kFailErr});
  EXPECT_EQ(Place("C:\\ok.png", true, &a), kFailErr);
  EXPECT_TRUE(Found(LayerGroup())->children.empty());

  // A failure after the art is made leaves it, as a real failing place may.
  host::InjectFailure({kAIPlacedSuite, host::kPlaceLeavesArtOperation, 0, 1, kFailErr});
  EXPECT_EQ(Place("C:\\ok.png", true, &a), kFailErr);
  // The art is left in the layer, yet out is still null.
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(Found(LayerGroup())->children.size(), 1u);
  EXPECT_EQ(Place("C:\\ok.png", true, &a), kNoErr);

  PlaceRequest r{};
  r.placeMode = kPlaceReplace;
  // kPlaceReplace with no art or path is rejected as a bad parameter.
  EXPECT_EQ(placed->ExecutePlaceRequest(&r), kBadParameterErr);
}

TEST_F(PlacedTest, RasterBytesRoundTripAndTheSvgShowsImages) {
  PutFile("C:\\a.png", MakePng(40, 20));
  ArtHandle linked = nullptr, raster = nullptr;
  ASSERT_EQ(Place("C:\\a.png", true, &linked), kNoErr);
  ASSERT_EQ(Place("C:\\a.png", false, &raster), kNoErr);
  RealMatrix m{0, 1, -1, 0, 100, 50};  // a quarter turn, then moved
  ASSERT_EQ(placed->SetPlacedMatrix(raster, &m), kNoErr);
  PlaceOptions o{kPlaceFit, 4, 1};
  ASSERT_EQ(placed->SetPlaceOptions(raster, &o), kNoErr);

  std::string saved = host::io::SaveDocument(*doc);
  std::string error;
  host::doc::Document* loaded = host::io::LoadDocument(saved, &error);
  ASSERT_NE(loaded, nullptr) << error;
  // Saving the loaded document reproduces the same text, so loading lost nothing.
  EXPECT_EQ(host::io::SaveDocument(*loaded), saved);
  // The raster was placed last, so it is the first child.
  const Art* back = loaded->layers[0]->group->children[0];
  EXPECT_EQ(back->type, kRasterArt);
  EXPECT_EQ(back->placed->image, MakePng(40, 20));
  EXPECT_EQ(back->placed->method, kPlaceFit);
  EXPECT_TRUE(back->placed->clip);
  // Embedded, it keeps the name of the file it came from.
  EXPECT_EQ(back->placed->file, "C:\\a.png");
  EXPECT_FALSE(back->placed->linked);

  std::string svg = host::io::ExportSvg(*loaded);
  std::string uri = "data:image/png;base64," + host::io::Base64Encode(MakePng(40, 20));
  size_t first = svg.find(uri);
  ASSERT_NE(first, std::string::npos);
  // At export the linked art's file is read from the sandbox, so the same data URI appears a
  // second time.
  EXPECT_NE(svg.find(uri, first + 1), std::string::npos);  // the linked file, read from the sandbox
  // b and c change sign because SVG's y axis points down.
  EXPECT_NE(svg.find("transform=\"matrix(0 -1 1 0 80 792)\""), std::string::npos) << svg;
}

TEST_F(PlacedTest, Base64RoundTripsEveryLength) {
  std::string bytes;
  // Lengths 0 to 7 cover every remainder modulo 3, so each padding case is met. Bytes from 0xF0
  // have the high bit set.
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(host::io::Base64Decode(host::io::Base64Encode(bytes)), bytes);
    bytes += static_cast<char>(0xF0 + n);
  }
  // Three bytes fill four characters exactly; two bytes need one '='.
  EXPECT_EQ(host::io::Base64Encode("Man"), "TWFu");
  EXPECT_EQ(host::io::Base64Encode("Ma"), "TWE=");
  // These are rejected: a length that is not a multiple of 4, '=' before data, a character outside
  // the alphabet, and data after padding.
  for (const char* bad : {"TWF", "TW=u", "T*Fu", "TQ==TWFu"}) EXPECT_FALSE(host::io::Base64Decode(bad)) << bad;
}

}  // namespace
