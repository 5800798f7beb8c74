// Images placed from a record's placed-file marker: the matrix, options and centring, the link
// store underneath, the retry after a failed place, and names that must touch nothing.
#include "engine/artdb/PlacedFile.h"

#include <gtest/gtest.h>

#include "RebuildFixture.h"
#include "host/core/Failures.h"

using namespace artdb_test;

namespace {

// An SVG image 20 by 10 units, used as the record's image file.
const std::string kImage = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"></svg>";
const std::string kRecord0 = kOrba + "\\Parts.DAT\\0";

class PlacedFileTest : public RebuildTest {
 protected:
  void SetUp() override {
    RebuildTest::SetUp();
    // Every test starts with logo.svg in record 0's folder, where the link store finds it on a
    // first placement.
    WriteSandboxFile(kRecord0 + "\\logo.svg", kImage);
  }
  static RealRect Bounds(ArtHandle art) {
    RealRect r{};
    sAIArt->GetArtBounds(art, &r);
    return r;
  }
};

TEST_F(PlacedFileTest, TheMatrixScalesAndTheTargetCentres) {
  ASSERT_EQ(Place({Marker("PlacedFile = \"logo.svg\"\rPlacedMatrix = 2, 0, 0, 2, 10, 20\rPlaceOptions = 2, 4, 1")}, 2,
                  100, 200),
            0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 1u);
  const host::doc::Art* placed = Model(top[0]);
  ASSERT_EQ(placed->type, kPlacedArt);
  EXPECT_TRUE(placed->placed->linked);
  // The art links to the shared-folder copy that the link store made, not to the record's file.
  EXPECT_EQ(placed->placed->file, kOrba + "\\_%%image\\logo.svg");
  EXPECT_DOUBLE_EQ(placed->placed->matrix.a, 2);
  // PlaceOptions 2, 4, 1 gives method 2 and sets clip.
  EXPECT_EQ(placed->placed->method, 2);
  EXPECT_TRUE(placed->placed->clip);
  // The matrix 2, 0, 0, 2 doubles 20 by 10 to 40 by 20. The centre lands at 110, 220: the 100, 200
  // passed to Place, moved by the matrix offset 10, 20.
  const RealRect r = Bounds(top[0]);
  EXPECT_DOUBLE_EQ(r.right - r.left, 40);
  EXPECT_DOUBLE_EQ(r.top - r.bottom, 20);
  EXPECT_DOUBLE_EQ((r.left + r.right) / 2, 110);
  EXPECT_DOUBLE_EQ((r.top + r.bottom) / 2, 220);
}

// A host that answers a place with raster art (as it does for an image it embeds).
const PlacedSuite* gRealPlaced = nullptr;
// Calls the real suite, then relabels the new art as raster, so the engine's raster handling runs
// on the same placed data.
int32_t PlaceAsRaster(PlaceRequest* request) {
  const int32_t status = gRealPlaced->ExecutePlaceRequest(request);
  if (status == kNoErr) PlacedFileTest::Model(request->newArt)->type = kRasterArt;
  return status;
}

TEST_F(PlacedFileTest, RasterArtTakesItsMatrixAndTheOptionsToo) {
  gRealPlaced = sAIPlaced;
  PlacedSuite rasterHost = *sAIPlaced;
  rasterHost.ExecutePlaceRequest = PlaceAsRaster;
  sAIPlaced = &rasterHost;
  const int32_t status =
      Place({Marker("PlacedFile = \"logo.svg\"\rPlacedMatrix = 2, 0, 0, 2, 10, 20\rPlaceOptions = 3, 1, 1")});
  // The stub is installed only for the Place call; the real suite is back before any assertion can
  // end the test.
  sAIPlaced = gRealPlaced;
  EXPECT_EQ(status, 0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 1u);
  const host::doc::Art* raster = Model(top[0]);
  ASSERT_EQ(raster->type, kRasterArt);
  // Raster art still gets the matrix, and PlaceOptions 3, 1, 1 become method 3, alignment 1 and
  // clip.
  EXPECT_DOUBLE_EQ(raster->placed->matrix.a, 2);
  EXPECT_EQ(raster->placed->method, 3);
  EXPECT_EQ(raster->placed->alignment, 1);
  EXPECT_TRUE(raster->placed->clip);
}

TEST_F(PlacedFileTest, WithoutAFileLineNothingIsPlaced) {
  // A marker without a PlacedFile line, or with an empty name, places nothing and still returns 0.
  EXPECT_EQ(PlacePlacedFile("Parts", 0, "PlacedMatrix = 2,0,0,2,10,20\r", kPlaceAboveAll, nullptr, 0, 0), 0);
  EXPECT_EQ(PlacePlacedFile("Parts", 0, "PlacedFile = \"\"\r", kPlaceAboveAll, nullptr, 0, 0), 0);
  // A missing image resolves nowhere: the move fails with the system's code.
  EXPECT_NE(PlacePlacedFile("Parts", 0, "PlacedFile = \"none.svg\"\r", kPlaceAboveAll, nullptr, 0, 0), 0);
  EXPECT_TRUE(Top().empty());
}

TEST_F(PlacedFileTest, UnsafeNamesTouchNothing) {
  WriteSandboxFile(kOrba + "\\x.png", "PNG");
  WriteSandboxFile(kRecord0 + "\\y.lnk", "orgn_fname = \"y.svg\"\r\ncopy_fname = \"..\\\\..\\\\x.png\"\r\n");
  const std::string before = OrbaListing();
  // Backslashes are doubled because placed-file lines halve them. y.svg reaches a link file that
  // points two folders up, at x.png in kOrba.
  for (const std::string& name : std::vector<std::string>{std::string("..\\\\x.png"), "a\\\\b.png", "c:x.png", std::string(60, 'n') + ".png", "y.svg"}) {
    const std::string text = "PlacedFile = \"" + name + "\"\r";
    // Every name gives -1, and the folder listing must not change.
    EXPECT_EQ(PlacePlacedFile("Parts", 0, text.c_str(), kPlaceAboveAll, nullptr, 0, 0), -1) << name;
    EXPECT_EQ(OrbaListing(), before) << name;
  }
  EXPECT_TRUE(Top().empty());
}

TEST_F(PlacedFileTest, AFailedPlaceLosesItsPartialArtAndIsTriedOnce) {
  host::InjectFailure({"AI Placed Suite", host::kPlaceLeavesArtOperation, 0, 1, kFailErr});
  // With this injection the call still returns 0 and leaves exactly one art, so the failed attempt
  // was tried again and its partial art removed.
  EXPECT_EQ(PlacePlacedFile("Parts", 0, "PlacedFile = \"logo.svg\"\r", kPlaceAboveAll, nullptr, 0, 0), 0);
  EXPECT_EQ(Top().size(), 1u);

  host::InjectFailure({"AI Placed Suite", host::kPlaceLeavesArtOperation, 0, 0, kFailErr});
  // This injection fails the second attempt as well, and the call reports kFailErr.
  EXPECT_EQ(PlacePlacedFile("Parts", 0, "PlacedFile = \"logo.svg\"\r", kPlaceAboveAll, nullptr, 0, 0), kFailErr);
  // Neither attempt leaves its art.
  EXPECT_EQ(Top().size(), 1u);
}

}  // namespace
