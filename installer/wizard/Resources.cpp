// The program's resources as data; the check-mark bitmaps are drawn in CheckMarks.cpp.

#include "installer/wizard/Resources.h"

#include <win/Resources.h>

#include <string>
#include <vector>

#include "installer/wizard/CheckMarks.h"
#include "installer/hosts/HostSearch.h"
#include "installer/wizard/MessageBox.h"

namespace cairnset {
namespace {

// A 32 x 32 floppy disk; the current disk's icon is filled.
std::vector<std::string> DiskPicture(bool current) {
  std::vector<std::string> rows;
  for (int y = 0; y < 32; ++y) {
    std::string row;
    for (int x = 0; x < 32; ++x) {
      // Inside covers 3 to 28 and the edge ring lies at 2 and 29. Shutter pixels, rows 3 to 10 and
      // columns 9 to 22, take the place of inside ones. Anything else is a space.
      bool inside = x > 2 && x < 29 && y > 2 && y < 29;
      bool edge = !inside && x >= 2 && x <= 29 && y >= 2 && y <= 29;  // ends at the corners
      bool shutter = y >= 3 && y <= 10 && x >= 9 && x <= 22;
      row += edge ? '#' : shutter ? 'o' : inside ? (current ? 'x' : '.') : ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

win::ModuleResources Build() {
  win::ModuleResources r;
  // The string the main window class name is read from.
  r.strings.push_back(win::StringResource{kClassNameString, u"CAIRNSET"});
  // The message box template has no controls of its own. Its "ERROR" caption is the one
  // ShowMessageBox keeps for an empty caption.
  r.dialogs.push_back(win::DialogTemplate{kMessageBoxTemplate, u"ERROR", u"Courier", 9, RECT{0, 0, 239, 120},
                                          WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, {}});
  // The search box holds two owner-drawn static controls, numbered 1 and 2.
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
  // The check mark and its mask come from the same rows function; true gives the mask.
  r.bitmaps.push_back(win::ImageResource{kCheckBitmap, kCheckMarkWidth, kCheckMarkHeight, CheckMarkRows(false)});
  r.bitmaps.push_back(win::ImageResource{kCheckMaskBitmap, kCheckMarkWidth, kCheckMarkHeight, CheckMarkRows(true)});
  // The window icon and the disk icon share the plain picture. The current disk gets the filled
  // one.
  r.icons.push_back(win::ImageResource{kWindowIcon, 32, 32, DiskPicture(false)});
  r.icons.push_back(win::ImageResource{kDiskIcon, 32, 32, DiskPicture(false)});
  r.icons.push_back(win::ImageResource{kCurrentDiskIcon, 32, 32, DiskPicture(true)});
  return r;
}

const win::ResourceRegistration& Registration() {
  // A function-local static, so the resources are built and registered once, on the first call.
  static const win::ResourceRegistration registration{Build()};
  return registration;
}

// Registered from start-up, as the resources of the program's own file.
const win::ResourceRegistration& kRegistered = Registration();

}  // namespace

// Every caller gets the same module. A call made before start-up registration also builds it on
// demand.
HINSTANCE ProgramResources() { return Registration().module(); }

}  // namespace cairnset
