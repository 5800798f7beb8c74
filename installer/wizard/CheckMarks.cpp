// The check-mark images as pictures of palette letters: "." white, "#" black, "-" grey, "o"
// light grey, "g" green, "y" yellow, blank nothing.

#include "installer/wizard/CheckMarks.h"

#include <array>

namespace cairnset {
namespace {

using Image = std::array<const char*, 16>;

// The classic sunken check box, empty and ticked.
constexpr Image kCheckBox = {
    "                ", " ------------.  ", " -##########o.  ", " -#.........o.  ",
    " -#.........o.  ", " -#.........o.  ", " -#.........o.  ", " -#.........o.  ",
    " -#.........o.  ", " -#.........o.  ", " -#.........o.  ", " -#.........o.  ",
    " -ooooooooooo.  ", " .............  ", "                ", "                "};
constexpr Image kCheckBoxTicked = {
    "                ", " ------------.  ", " -##########o.  ", " -#.........o.  ",
    " -#.......#.o.  ", " -#......##.o.  ", " -#.#...###.o.  ", " -#.##.###..o.  ",
    " -#.#####...o.  ", " -#..###....o.  ", " -#...#.....o.  ", " -#.........o.  ",
    " -ooooooooooo.  ", " .............  ", "                ", "                "};

// The classic round radio button, empty and with its dot.
constexpr Image kRadioButton = {
    "                ", "                ", "      ----      ", "    --####--    ",
    "   -##....#o.   ", "   -#......o.   ", "  -#........o.  ", "  -#........o.  ",
    "  -#........o.  ", "  -#........o.  ", "   -#......o.   ", "   -oo....oo.   ",
    "    ..oooo..    ", "      ....      ", "                ", "                "};
constexpr Image kRadioButtonDot = {
    "                ", "                ", "      ----      ", "    --####--    ",
    "   -##....#o.   ", "   -#......o.   ", "  -#...##...o.  ", "  -#..####..o.  ",
    "  -#..####..o.  ", "  -#...##...o.  ", "   -#......o.   ", "   -oo....oo.   ",
    "    ..oooo..    ", "      ....      ", "                ", "                "};

// A hard disk: a grey box with its light.
constexpr Image kFixedDrive = {
    "                ", "                ", "                ", "                ",
    "   ############ ", "  #...........##", " #...........#o#", "#############oo#",
    "#oooooooooooo#o#", "#oooooooogg-o#o#", "#oooooooooooo## ", "#############   ",
    "                ", "                ", "                ", "                "};
// A floppy drive: the box with its slot.
constexpr Image kRemovableDrive = {
    "                ", "                ", "                ", "                ",
    "   ############ ", "  #...........##", " #...........#o#", "#############oo#",
    "#oooooooooooo#o#", "#o----------o#o#", "#o##########o## ", "#############   ",
    "                ", "                ", "                ", "                "};
// A drive on a network: the box on its cable.
constexpr Image kNetworkDrive = {
    "                ", "   ############ ", "  #...........##", " #...........#o#",
    "#############oo#", "#oooooooooooo#o#", "#oooooooogg-o#o#", "#oooooooooooo## ",
    "#############   ", "      ##        ", "      ##        ", "      ##        ",
    " ############## ", "                ", "                ", "                "};
// A compact disc.
constexpr Image kCdRomDrive = {
    "                ", "     ######     ", "   ##......##   ", "  ##........##  ",
    "  #..........#  ", " #....oooo....# ", " #...oo--oo...# ", " #...o-##-o...# ",
    " #...o-##-o...# ", " #...oo--oo...# ", " #....oooo....# ", "  #..........#  ",
    "  ##........##  ", "   ##......##   ", "     ######     ", "                "};
// A memory module.
constexpr Image kRamDrive = {
    "                ", "                ", "                ", "  ############  ",
    "  #gggggggggg#  ", "  #g##g##g##g#  ", "  #g##g##g##g#  ", "  #g##g##g##g#  ",
    "  #gggggggggg#  ", "  #gyyyyyyyyg#  ", "  ############  ", "   # # # # # #  ",
    "                ", "                ", "                ", "                "};

struct Kind {
  const Image& left;
  const Image* right;  // null: the left image pressed in, one pixel right and down
};

// By image row: C, R, c, r, D, d, N, O, M.
const Kind kKinds[] = {
    {kCheckBox, &kCheckBoxTicked},  {kRadioButton, &kRadioButtonDot}, {kCheckBox, &kCheckBoxTicked},
    {kRadioButton, &kRadioButtonDot}, {kFixedDrive, nullptr},           {kRemovableDrive, nullptr},
    {kNetworkDrive, nullptr},       {kCdRomDrive, nullptr},           {kRamDrive, nullptr},
};

char Letter(const Image& image, int x, int y, bool mask) {
  const char c = x < 0 || y < 0 ? ' ' : image[static_cast<std::size_t>(y)][x];
  if (!mask) return c;
  return c == ' ' ? '.' : '#';
}

}  // namespace

std::vector<std::string> CheckMarkRows(bool mask) {
  std::vector<std::string> rows;
  for (const Kind& kind : kKinds) {
    for (int y = 0; y < 16; ++y) {
      std::string row;
      for (int x = 0; x < 16; ++x) row += Letter(kind.left, x, y, mask);
      for (int x = 0; x < 16; ++x)
        row += kind.right != nullptr ? Letter(*kind.right, x, y, mask) : Letter(kind.left, x - 1, y - 1, mask);
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace cairnset
