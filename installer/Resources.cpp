// The program's resources as data. The check-mark bitmaps hold nine 16 x 16 images a column
// (check box, radio button, other check box, other radio button, five drive kinds), unpressed
// in the left column and pressed in the right one.

#include "installer/Resources.h"

#include <win/Resources.h>

#include <string>
#include <vector>

#include "installer/HostSearch.h"
#include "installer/MessageBox.h"

namespace cairnset {
namespace {

// A 32 x 144 picture of two columns of nine 16 x 16 cells, each framed (".": white, "#":
// black, "x": the mark of the pressed column).
std::vector<std::string> CheckCells(bool mask) {
  std::vector<std::string> rows;
  for (int cell = 0; cell < 9; ++cell) {
    for (int y = 0; y < 16; ++y) {
      std::string row;
      for (int column = 0; column < 2; ++column) {
        for (int x = 0; x < 16; ++x) {
          bool edge = x == 1 || x == 14 || y == 1 || y == 14;
          bool inside = x > 1 && x < 14 && y > 1 && y < 14;
          bool mark = column == 1 && x >= 5 && x <= 10 && y >= 5 && y <= 10;
          if (mask)
            row += edge || inside ? '#' : '.';
          else
            row += mark ? 'x' : edge ? '#' : inside ? '.' : ' ';
        }
      }
      rows.push_back(row);
    }
  }
  return rows;
}

// A 32 x 32 floppy disk; the current disk's icon is filled.
std::vector<std::string> DiskPicture(bool current) {
  std::vector<std::string> rows;
  for (int y = 0; y < 32; ++y) {
    std::string row;
    for (int x = 0; x < 32; ++x) {
      bool edge = x == 2 || x == 29 || y == 2 || y == 29;
      bool shutter = y >= 3 && y <= 10 && x >= 9 && x <= 22;
      bool inside = x > 2 && x < 29 && y > 2 && y < 29;
      row += edge ? '#' : shutter ? 'o' : inside ? (current ? 'x' : '.') : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

win::ModuleResources Build() {
  win::ModuleResources r;
  r.strings.push_back(win::StringResource{kClassNameString, u"CAIRNSET"});
  r.dialogs.push_back(win::DialogTemplate{kMessageBoxTemplate, u"ERROR", u"Courier", 9, RECT{0, 0, 239, 120},
                                          WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, {}});
  r.dialogs.push_back(win::DialogTemplate{
      kSearchBoxTemplate,
      u"",
      u"Courier",
      9,
      RECT{0, 0, 191, 41},
      WS_POPUP | WS_BORDER,
      0,
      {win::DialogControl{"STATIC", u"", 1, RECT{10, 8, 95, 20}, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0},
       win::DialogControl{"STATIC", u"", 2, RECT{10, 22, 180, 32}, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0}}});
  r.bitmaps.push_back(win::ImageResource{kCheckBitmap, 32, 144, CheckCells(false)});
  r.bitmaps.push_back(win::ImageResource{kCheckMaskBitmap, 32, 144, CheckCells(true)});
  r.icons.push_back(win::ImageResource{kWindowIcon, 32, 32, DiskPicture(false)});
  r.icons.push_back(win::ImageResource{kDiskIcon, 32, 32, DiskPicture(false)});
  r.icons.push_back(win::ImageResource{kCurrentDiskIcon, 32, 32, DiskPicture(true)});
  return r;
}

const win::ResourceRegistration& Registration() {
  static const win::ResourceRegistration registration{Build()};
  return registration;
}

// Registered from start-up, as the resources of the program's own file.
const win::ResourceRegistration& kRegistered = Registration();

}  // namespace

HINSTANCE ProgramResources() { return Registration().module(); }

}  // namespace cairnset
