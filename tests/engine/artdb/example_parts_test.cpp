// The example database examples/artdb/Parts.ORB: its record "Logo" is made here from the record
// builder (FOLIX_REBASELINE=1 writes the file anew), and placing it gives the clipped group with
// the gradient path, the two-run text, the tagged text and the linked image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RebuildFixture.h"
#include "host/io/SvgExport.h"

using namespace artdb_test;

namespace {

// FOLIX_SOURCE_DIR comes from the build, so the example files are read from the source tree.
const std::string kExample = std::string(FOLIX_SOURCE_DIR) + "/examples/artdb/";

std::string ReadFile(const std::string& path) {
  // Read as binary so the record file compares byte for byte; a missing file gives an empty
  // string, and the comparison then fails.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A rectangle 120 x 60 filled with a four-stop gradient from red over yellow and green to blue.
Bytes GradientPanel() {
  Bytes e = Path({{0, 0}, {120, 0}, {120, 60}, {0, 60}});
  const std::size_t fill = kPathStyleOffset + 4;
  // Stroke kind 0 turns the stroke off; fill kind 4 below gives the gradient fill.
  StoreInt16(e.data(), kPathStyleOffset + 2, 0);  // no stroke
  StoreInt16(e.data(), fill, 4);
  PutPoint(e, fill + 8, 0, 30);
  PutFixed(e, fill + 20, 120);
  PutMatrix(e, fill + 24, {1, 0, 0, 1, 0, 0});
  StoreInt32(e.data(), fill + 56, static_cast<int32_t>(0x80000000u));
  StoreInt32(e.data(), fill + 60, static_cast<int32_t>(0x80000000u));
  // Unlike the gradient in the rebuild tests, nothing is written at half itself, and the export
  // shows a linear gradient.
  const std::size_t half = kPathGradientOffset + 2436;
  StoreInt16(e.data(), half + 2, 4);
  const double colors[4][3] = {{0.9, 0.1, 0.1}, {0.95, 0.85, 0.1}, {0.1, 0.7, 0.3}, {0.1, 0.3, 0.9}};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t at = half + 4 + k * kStoredGradientStopSize;
    PutFixed(e, at, 50);
    // Four stops at 0, 33.3, 66.7 and 100.
    PutFixed(e, at + 4, 100.0 * static_cast<double>(k) / 3);
    PutRgb(e, at + 8, colors[k][0], colors[k][1], colors[k][2]);
  }
  return e;
}

// Point text "Parts " and "Logo" at (6, 22).
Bytes TwoRunText() {
  // Both runs come before the block, so the block matrix sits past them; it moves the text to (6,
  // 22).
  const std::size_t blocks = kTextRuns + 2 * kTextRunSize;
  Bytes e = Element(kTextElement, blocks + kTextBlockSegments);
  StoreInt32(e.data(), kTextBlockOffset, static_cast<int32_t>(blocks));
  StoreInt16(e.data(), kTextBlockCount, 1);
  StoreInt16(e.data(), kTextRunCount, 2);
  PutMatrix(e, blocks, {1, 0, 0, 1, 6, 22});
  const char* texts[2] = {"Parts ", "Logo"};
  const double sizes[2] = {12, 16};
  for (std::size_t r = 0; r < 2; ++r) {
    const std::size_t at = kTextRuns + r * kTextRunSize;
    StoreInt16(e.data(), at, 1);
    if (r == 0) {
      PutRgb(e, at + 4, 1, 1, 1);
    } else {
      PutGray(e, at + 4, 1);
    }
    PutFixed(e, at + 568, sizes[r]);
    PutFixed(e, at + 588, 100);
    PutFixed(e, at + 592, 100);
    // Each run's characters go at run + 5632; the two runs come back as one story, "Parts Logo".
    std::memcpy(e.data() + at + 5632, texts[r], std::strlen(texts[r]));
  }
  return e;
}

// The record "Logo", its elements in stored order (the rebuild walks them from the last).
Bytes LogoRecord() {
  RecordBuilder b;
  b.name = "Logo";
  b.secondName = "";
  b.itemNumber = 1;
  b.bounds[0] = 0;
  b.bounds[1] = ToFixed(60);
  b.bounds[2] = ToFixed(120);
  b.bounds[3] = 0;
  b.sectionOne.assign(kSectionOneSize, 0);
  // Walked from the last, "/ GroupArt" opens the group and the panel is placed. The tag marker
  // then goes to the next art, the text, and the placed-file marker makes the image. The first
  // element closes the group and clips it.
  b.Add(Marker("GroupArt / Clipped=TRUE"))
      .Add(Marker("PlacedFile = \"logo.png\"\rPlacedMatrix = 0.75, 0, 0, 0.75, 100, 30\rPlaceOptions = 0, 4, 0\r"))
      .Add(TwoRunText())
      .Add(Marker("Tag = \"Logo\", \"string\", \"folix_part\"\r"))
      .Add(GradientPanel())
      .Add(Marker("/ GroupArt"));
  return b.Stored();
}

using ExamplePartsTest = RebuildTest;

TEST_F(ExamplePartsTest, TheCommittedDatabaseIsTheBuildersOutput) {
  const std::string built = RecordFile({LogoRecord()});
  // With FOLIX_REBASELINE set, the file is written before the check, so the check then compares
  // against the new file.
  if (std::getenv("FOLIX_REBASELINE") != nullptr) std::ofstream(kExample + "Parts.ORB", std::ios::binary) << built;
  EXPECT_TRUE(ReadFile(kExample + "Parts.ORB") == built) << "run with FOLIX_REBASELINE=1 to write it anew";
}

TEST_F(ExamplePartsTest, LogoPlacesItsGradientTextAndImage) {
  WriteSandboxFile(kOrba + "\\Parts.ORB", ReadFile(kExample + "Parts.ORB"));
  // Puts the image beside the database, so the placed-file marker's "logo.png" has a file to link.
  WriteSandboxFile(kOrba + "\\Parts.DAT\\0\\logo.png", ReadFile(kExample + "logo.png"));
  // Alignment 4 centres the 120 x 60 bounds on (300, 400).
  ASSERT_EQ(OrbaPlaceArt(nullptr, "Parts", "Logo", 4, 300, 400), 0);
  const auto top = Top();
  ASSERT_EQ(top.size(), 1u);
  const host::doc::Art* group = Model(top[0]);
  EXPECT_TRUE(group->clipped);
  ASSERT_EQ(group->children.size(), 3u);
  // Children come in reverse of handling order: the image, handled last, comes first.
  EXPECT_EQ(group->children[0]->type, kPlacedArt);
  EXPECT_EQ(group->children[1]->type, kTextFrameArt);
  EXPECT_EQ(group->children[1]->text->thread->story->text(), u"Parts Logo");
  ASSERT_EQ(group->children[1]->tags.size(), 1u);
  EXPECT_EQ(group->children[1]->tags[0].value, "Logo");
  EXPECT_EQ(group->children[2]->type, kPathArt);
  // Centred on the point: the panel spans 240 .. 360 and 370 .. 430.
  EXPECT_DOUBLE_EQ(group->children[2]->segments[0].p.h, 240);
  EXPECT_DOUBLE_EQ(group->children[2]->segments[0].p.v, 370);
  const std::string svg = host::io::ExportSvg(*doc);
  EXPECT_NE(svg.find("<linearGradient"), std::string::npos);
  EXPECT_NE(svg.find(">Parts </text>"), std::string::npos);
  EXPECT_NE(svg.find("<image"), std::string::npos);
  // Setting FOLIX_ARTDB_SVG saves the export to that path.
  if (const char* out = std::getenv("FOLIX_ARTDB_SVG")) std::ofstream(out) << svg;
}

}  // namespace
