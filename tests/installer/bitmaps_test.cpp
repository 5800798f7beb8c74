// Bitmap files and their palettes: what is accepted, what the block holds, and the colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <win/Resources.h>

#include "HostFixture.h"
#include "installer/wizard/Bitmaps.h"
#include "installer/wizard/Resources.h"
#include "win/testing/WindowScript.h"

namespace cairnset::testing {
namespace {

// A file header (magic, size field) before the body.
std::string BitmapFile(const std::string& magic, uint32_t sizeField, const std::string& body) {
  std::string file = magic;
  for (int i = 0; i < 4; ++i) file += static_cast<char>(sizeField >> (8 * i) & 0xFF);
  file += std::string(8, '\0');
  return file + body;
}

// A 40-byte information header and colour table entries (blue, green, red, 0).
std::string InfoBody(int bits, uint32_t used, int colours) {
  BITMAPINFOHEADER info{};
  info.biSize = 40;
  info.biWidth = 4;
  info.biHeight = 4;
  info.biPlanes = 1;
  info.biBitCount = static_cast<WORD>(bits);
  info.biClrUsed = used;
  std::string body(reinterpret_cast<const char*>(&info), sizeof info);
  for (int i = 0; i < colours; ++i) body += std::string{static_cast<char>(i), static_cast<char>(2 * i), static_cast<char>(3 * i), 0};
  return body;
}

class BitmapsTest : public HostFixture {
 protected:
  HGLOBAL Load(const std::string& bytes) {
    WriteFile("C:\\SETUP\\COVER.BMP", bytes);
    return LoadBitmapFile("C:\\SETUP\\COVER.BMP");
  }
};

TEST_F(BitmapsTest, FileIsTakenByItsMagicAndItsSizeField) {
  const std::string body = "0123456789";
  struct Case {
    std::string file;
    bool loads;
  };
  const Case cases[] = {
      {BitmapFile("BM", 24, body), true},
      {BitmapFile("MB", 24, body), true},
      {BitmapFile("BM", 20, body), true},   // the size field decides, not the file's length
      {BitmapFile("XB", 24, body), false},
      {BitmapFile("BM", 14, body), false},  // no body
      {BitmapFile("BM", 3, body), false},
      {BitmapFile("BM", 25, body), false},  // past the end of the file
      {BitmapFile("BM", 0xFFFFFFFF, body), false},
      {"BM", false},
  };
  for (const Case& c : cases) {
    HGLOBAL block = Load(c.file);
    EXPECT_EQ(block != nullptr, c.loads) << c.file.size();
    if (block == nullptr) continue;
    uint32_t declared = static_cast<unsigned char>(c.file[2]);
    ASSERT_EQ(GlobalSize(block), declared - 14);
    EXPECT_EQ(std::memcmp(GlobalLock(block), body.data(), declared - 14), 0);
    GlobalUnlock(block);
    GlobalFree(block);
  }
  EXPECT_EQ(LoadBitmapFile("C:\\SETUP\\NONE.BMP"), nullptr);
}

TEST_F(BitmapsTest, PaletteTakesTheColoursThatLieInTheBlock) {
  struct Case {
    int bits;
    uint32_t used;
    int present;
    int colours;
  };
  const Case cases[] = {
      {1, 0, 2, 2},   {4, 0, 16, 16}, {8, 0, 256, 256}, {8, 5, 256, 5},
      {8, 0, 3, 3},      // a short table: only what is there
      {8, 300, 300, 256},  // never more than 256
      {16, 0, 4, 0},  // no table for other depths
  };
  for (const Case& c : cases) {
    std::string body = InfoBody(c.bits, c.used, c.present);
    HGLOBAL block = Load(BitmapFile("BM", static_cast<uint32_t>(14 + body.size()), body));
    ASSERT_NE(block, nullptr);
    int16_t colours = -1;
    HPALETTE palette = CreateBitmapPalette(block, &colours);
    EXPECT_EQ(colours, c.colours) << c.bits << " bits, " << c.used << " used, " << c.present << " present";
    if (palette != nullptr) {
      PALETTEENTRY e[2] = {};
      ASSERT_EQ(GetPaletteEntries(palette, 0, 2, e), 2u);
      EXPECT_EQ(e[1].peRed, 3);
      EXPECT_EQ(e[1].peGreen, 2);
      EXPECT_EQ(e[1].peBlue, 1);
      DeleteObject(palette);
    }
    GlobalFree(block);
  }
}

TEST_F(BitmapsTest, TrueColourPicturesGetTheFixedPalette) {
  std::string body = InfoBody(24, 0, 0);
  HGLOBAL block = Load(BitmapFile("BM", static_cast<uint32_t>(14 + body.size()), body));
  int16_t colours = 0;
  HPALETTE palette = CreateBitmapPalette(block, &colours);
  ASSERT_EQ(colours, 256);
  PALETTEENTRY e{};
  GetPaletteEntries(palette, 100, 1, &e);
  EXPECT_EQ(e.peRed, 128);
  EXPECT_EQ(e.peGreen, 128);
  EXPECT_EQ(e.peBlue, 64);
  GetPaletteEntries(palette, 255, 1, &e);
  EXPECT_EQ((std::vector<int>{e.peRed, e.peGreen, e.peBlue}), (std::vector<int>{224, 224, 192}));
  DeleteObject(palette);
  GlobalFree(block);
}

TEST_F(BitmapsTest, PaletteNeedsTheFortyByteHeader) {
  std::string body = InfoBody(8, 0, 256);
  body[0] = 12;  // an older, smaller header
  HGLOBAL block = Load(BitmapFile("BM", static_cast<uint32_t>(14 + body.size()), body));
  int16_t colours = -1;
  EXPECT_EQ(CreateBitmapPalette(block, &colours), nullptr);
  EXPECT_EQ(colours, 0);
  GlobalFree(block);
  EXPECT_EQ(CreateBitmapPalette(nullptr, &colours), nullptr);
}

TEST_F(BitmapsTest, ResourceBitmapIsCopiedIntoAMemoryContext) {
  HDC screen = GetDC(nullptr);
  MemoryBitmap m = LoadBitmapToMemoryDC(screen, kCheckBitmap, 32, 144);
  ASSERT_NE(m.dc, nullptr);
  HDC target = GetDC(nullptr);
  win::WindowScript::ClearDrawLog();
  BitBlt(target, 0, 0, 16, 16, m.dc, 16, 0, SRCCOPY);
  ASSERT_EQ(win::WindowScript::DrawLog().size(), 1u);
  EXPECT_EQ(win::WindowScript::DrawLog()[0].args.back(), kCheckBitmap);  // the picture travelled
  FreeMemoryBitmap(m);
  ReleaseDC(nullptr, target);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(win::WindowScript::LiveGdiObjects(), 0u);
  EXPECT_TRUE(win::WindowScript::GdiFaults().empty());
  EXPECT_EQ(LoadBitmapToMemoryDC(nullptr, 999, 1, 1).dc, nullptr);
}

// The check-mark bitmaps as the program carries them: each caption kind's 16 x 16 image (the
// mask's "#" where it is drawn), left column unchecked or unpressed, right column the other.
struct CheckCell {
  std::vector<std::string> image, mask;
  bool operator==(const CheckCell& o) const { return image == o.image && mask == o.mask; }
};

CheckCell Cell(int row, int column) {
  const win::ImageResource* image = win::FindBitmap(ProgramResources(), kCheckBitmap);
  const win::ImageResource* mask = win::FindBitmap(ProgramResources(), kCheckMaskBitmap);
  CheckCell cell;
  if (image == nullptr || mask == nullptr) return cell;
  for (int y = row; y < row + 16; ++y) {
    cell.image.push_back(image->rows.at(static_cast<std::size_t>(y)).substr(static_cast<std::size_t>(column), 16));
    cell.mask.push_back(mask->rows.at(static_cast<std::size_t>(y)).substr(static_cast<std::size_t>(column), 16));
  }
  return cell;
}

// The corners of the smallest rectangle that holds what the mask draws: all drawn for a square
// image, none for a round one.
int DrawnCorners(const CheckCell& c) {
  int left = 16, top = 16, right = -1, bottom = -1;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (c.mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return 0;
  int drawn = 0;
  for (int y : {top, bottom})
    for (int x : {left, right}) drawn += c.mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
  return drawn;
}

int Count(const CheckCell& c, char letter) {
  int n = 0;
  for (const std::string& row : c.image) n += static_cast<int>(std::count(row.begin(), row.end(), letter));
  return n;
}

TEST_F(BitmapsTest, EachCaptionKindHasItsOwnCheckMarkImage) {
  struct Kind {
    char letter;
    int row;
    const char* shape;  // "square", "round" or "drive"
  };
  const Kind kinds[] = {{'C', 0, "square"}, {'R', 16, "round"}, {'c', 32, "square"}, {'r', 48, "round"},
                        {'D', 64, "drive"}, {'d', 80, "drive"},  {'N', 96, "drive"},  {'O', 112, "drive"},
                        {'M', 128, "drive"}};
  for (const Kind& a : kinds) {
    SCOPED_TRACE(std::string(1, a.letter));
    const CheckCell off = Cell(a.row, 0), on = Cell(a.row, 16);
    ASSERT_EQ(off.image.size(), 16u);
    // Only the check box and the radio button of the other use look like their rows' own.
    for (const Kind& b : kinds) {
      const bool same = std::tolower(a.letter) == std::tolower(b.letter) && std::string(a.shape) != "drive";
      EXPECT_EQ(Cell(a.row, 0) == Cell(b.row, 0), same || a.row == b.row) << "against " << b.letter;
    }
    if (std::string(a.shape) == "square") {
      EXPECT_EQ(DrawnCorners(off), 4);
    }
    if (std::string(a.shape) == "round") {
      EXPECT_EQ(DrawnCorners(off), 0);
    }
    if (std::string(a.shape) == "drive") {
      // Pressed, a drive's picture moves one pixel right and down.
      for (int y = 1; y < 16; ++y) EXPECT_EQ(on.image[y].substr(1), off.image[y - 1].substr(0, 15)) << "row " << y;
    } else {
      // Checked, the same outline holds a black mark in its white inside.
      EXPECT_EQ(on.mask, off.mask);
      EXPECT_GT(Count(on, '#') - Count(off, '#'), 4);
      EXPECT_EQ(Count(on, '#') - Count(off, '#'), Count(off, '.') - Count(on, '.'));
    }
  }
}

}  // namespace
}  // namespace cairnset::testing

namespace cairnset::testing {
namespace {

// The program's manifest, kept as text beside the sources.
TEST(ManifestTest, AsksForAdministratorRightsAsVersion2010) {
  std::ifstream in(std::string(FOLIX_SOURCE_DIR) + "/resources/installer/cairnset.manifest");
  std::stringstream text;
  text << in.rdbuf();
  const std::string manifest = text.str();
  EXPECT_NE(manifest.find("name=\"CAIRNSET\" version=\"2.0.1.0\" processorArchitecture=\"*\""), std::string::npos);
  EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
  EXPECT_NE(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
  EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), std::string::npos);
}

}  // namespace
}  // namespace cairnset::testing
