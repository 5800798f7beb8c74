// The pages of the main window: the controls and their places, the frames of each page, the
// first host search and the painting of the window.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "installer/wizard/Drawing.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/hosts/HostSearch.h"
#include "installer/wizard/MessageBox.h"
#include "installer/script/MessageCatalog.h"
#include "installer/SetupState.h"
#include "installer/script/Settings.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

constexpr char kStartJ[] = "B\x8A" "J\x8E" "n";
constexpr char kCancelJ[] = "B\x83L\x83\x83\x83\x93\x83Z\x83\x8B";
constexpr char kContinueJ[] = "B\x91\xB1\x8D" "s";
constexpr char kInstallJ[] = "B\x83" "C\x83\x93\x83X\x83g\x81[\x83\x8B";
constexpr char kUninstallJ[] = "B\x83" "A\x83\x93\x83" "C\x83\x93\x83X\x83g\x81[\x83\x8B";
// Catalogue keys: 105 is the format of the space line. Keys 305 and 317 are read from buttonTexts,
// counting from 303.
constexpr int kSpaceLineKey = 105;
constexpr int kAbortCaptionKey = 305;
constexpr int kSwitchCaptionKey = 317;

// Reset each time the controls are created. It lets page 1 run the search once when the cover page
// put it off.
bool g_hostsSearched = false;  // the first search of the set-up page has run

// Child windows take their control number in the menu-handle parameter of CreateWindowEx.
HMENU Id(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

bool Japanese() { return g_setup->languageOffset == kJapanese; }

HWND Control(int id) { return g_setup->mainWindow != nullptr ? GetDlgItem(g_setup->mainWindow, id) : nullptr; }

HWND MakeControl(const char* cls, const char* caption, DWORD style, int x, int y, int w, int h, int id,
                 HFONT font = nullptr) {
  HWND c = CreateWindowExA(0, cls, caption, WS_CHILD | style, x, y, w, h, g_setup->mainWindow, Id(id),
                           g_setup->instance, nullptr);
  // The font is set only when one is given, with FALSE so there is no immediate redraw.
  if (c != nullptr && font != nullptr) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return c;
}

HWND MakeButton(const char* caption, int x, int y, int w, int h, int id) {
  return MakeControl("BUTTON", caption, BS_OWNERDRAW | WS_TABSTOP, x, y, w, h, id);
}

// Turns the drive type into the first letter of the button caption. Unknown types get the same
// letter as fixed drives.
char DriveKind(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return 'd';
    case DRIVE_FIXED: return 'D';
    case DRIVE_REMOTE: return 'N';
    case DRIVE_CDROM: return 'O';
    case DRIVE_RAMDISK: return 'M';
    default: return 'D';
  }
}

void CreateDriveButtons() {
  const int h = g_setup->lineHeight;
  // Buttons start at x 30 and 14.5 lines down, 41 pixels apart. The wrap test runs before each
  // button is placed: the first row holds 30 to 317, eight buttons, and the one at 358 starts a
  // new row at x 20, one line lower.
  int x = 30, y = h * 29 / 2, count = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char root[4] = {letter, ':', '\\', 0};
    UINT type = GetDriveTypeA(root);
    // Letters with no drive are skipped, so control numbers run on without gaps from
    // kFirstDriveButton over the drives that exist.
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) continue;
    if (x > 328) {
      x = 20;
      y += h;
    }
    char caption[4] = {DriveKind(type), letter, ':', 0};
    MakeButton(caption, x, y, 35, 16, kFirstDriveButton + count);
    ++count;
    x += 41;
  }
  // Stays -1 when there are no drives, so IsDriveButton then matches nothing.
  g_setup->lastDriveButton = count - 1;
}

void CreateControls() {
  SetupState& s = *g_setup;
  const int h = s.lineHeight, cw = ClientWidth(), ch = ClientHeight();
  // Controls are created without WS_VISIBLE; ShowOnly shows the ones each page needs. The forward
  // and back captions start empty and are set per page by SetCaptions.
  MakeButton("", 260, 345 - h, 120, h + 10, kForwardButton);
  MakeButton("", 120, 345 - h, 120, h + 10, kBackButton);
  MakeButton(s.buttonTexts[kAbortCaptionKey - 303], 360, 345 - h, 100, h + 10, kAbortButton);
  MakeControl("EDIT", "", ES_AUTOHSCROLL, 18, h * 37 / 2, cw - 68, h, kDirectoryBox, s.dialogFont);
  s.optionList =
      MakeControl(kOptionListClass, "", WS_BORDER | WS_VSCROLL, 17, h + 1, cw - 33, 10 * h + 3, kOptionListControl);
  // Takes the same place as the option list. The two are shown on different pages.
  MakeControl("COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 17, h + 1, 240, h, kInstallSetBox, s.dialogFont);
  MakeButton(s.buttonTexts[kSwitchCaptionKey - 303], 380, 16 * h, 80, h + 10, kSwitchButton);
  MakeButton("B...", cw - 40, h * 37 / 2 - 2, 26, h + 4, kBrowseButton);
  MakeControl("EDIT", "", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 10, 50, cw - 20, ch - 160,
              kAgreementBox, s.dialogFont);
  MakeButton(s.agreeText, 240, 345 - h, 100, h + 10, kAgreeButton);
  MakeButton(s.disagreeText, 360, 345 - h, 100, h + 10, kDisagreeButton);
  CreateDriveButtons();
}

bool IsDriveButton(int id) { return id >= kFirstDriveButton && id <= kFirstDriveButton + g_setup->lastDriveButton; }

// Shows the listed controls (and the drive buttons when asked), hides every other one.
void ShowOnly(std::vector<int> shown, bool drives) {
  HWND main = g_setup->mainWindow;
  if (main == nullptr) return;
  // Walks every child of the main window, so any control not listed, and not a wanted drive
  // button, is hidden.
  for (HWND c = GetWindow(main, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    bool show = std::find(shown.begin(), shown.end(), id) != shown.end() || (drives && IsDriveButton(id));
    ShowWindow(c, show ? SW_SHOW : SW_HIDE);
  }
}

void SetCaptions(const char* forward, const char* back) {
  if (HWND f = Control(kForwardButton)) SetWindowTextA(f, forward);
  if (HWND b = Control(kBackButton)) SetWindowTextA(b, back);
}

void FocusOn(int id) {
  if (HWND c = Control(id)) SetFocus(c);
}

void SetFrames(int page) {
  SetupState& s = *g_setup;
  const int h = s.lineHeight, w = s.charWidth, cw = ClientWidth();
  // Frames span the client width, 16 pixels in from the left and 17 from the right.
  auto frame = [&](int top, int bottom) { return RECT{16, top, cw - 17, bottom}; };
  // Each call clears both frames and the space line, so pages 0 and 4 (and page 3's space line)
  // get empty rectangles.
  s.frameA = s.frameB = s.spaceLine = RECT{0, 0, 0, 0};
  switch (page) {
    case 0:
      s.frameA = frame(h, h * 39 / 2);
      break;
    case 1:
      // With h 16, page 1 gets frame A from 48 to 192, frame B from 220 to 312, and the space line
      // from 199 to 215 between them.
      s.frameA = frame(3 * h, 12 * h);
      s.frameB = frame(13 * h + 12, h * 39 / 2);
      // The space line is right-aligned in a strip 43 characters wide; it is 41 on page 2.
      s.spaceLine = RECT{cw - 43 * w - 2, 12 * h + 7, cw - 18, 13 * h + 7};
      break;
    case 2:
      s.frameA = frame(h * 25 / 2 + 1, h * 39 / 2);
      s.frameB = frame(h, 11 * h + 3);
      s.spaceLine = RECT{cw - 41 * w - 2, 11 * h + 7, cw - 18, 12 * h + 7};
      break;
    case 3:
      s.frameA = frame(h, 13 * h);
      s.frameB = frame(14 * h, h * 39 / 2);
      break;
    default:
      break;
  }
}

void FillBackground(HDC dc, const RECT& r) {
  HBRUSH brush = CreateSolidBrush(g_setup->background);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void EtchedFrame(HDC dc, const RECT& r) {
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawFrame(dc, r, shadow, highlight);
  DeleteObject(shadow);
  DeleteObject(highlight);
}

RECT Inset(const RECT& r, int dx, int dy) {
  RECT inner = r;
  InflateRect(&inner, -dx, -dy);
  return inner;
}

void PaintCover(HDC dc) {
  SetupState& s = *g_setup;
  if (s.coverPicture == nullptr) return;
  SIZE_T size = GlobalSize(s.coverPicture);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(s.coverPicture));
  if (bytes == nullptr) return;
  BITMAPINFOHEADER info{};
  // The header is copied only when the block is large enough. Otherwise it stays zero, the biSize
  // test fails and nothing is drawn.
  if (size >= sizeof info) std::memcpy(&info, bytes, sizeof info);
  if (info.biSize >= sizeof info && info.biWidth > 0 && info.biHeight != 0) {
    // A negative height (a top-down picture) is drawn with its absolute value.
    LONG width = info.biWidth, height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    const RECT& a = s.frameA;
    // Centres the picture in frame A. A frame from 16 to 467 with a width of 200 gives x = 16 +
    // 125 = 141.
    LONG x = a.left + (a.right - a.left - width) / 2, y = a.top + (a.bottom - a.top - height) / 2;
    EtchedFrame(dc, RECT{x - 1, y - 1, x + width + 1, y + height + 1});
    // The colour table holds biClrUsed entries, or 2^biBitCount for 8 bits or fewer, else none.
    // Each entry is 4 bytes, so an 8-bit picture with biClrUsed 0 starts its pixels at 40 + 1024 =
    // 1064.
    DWORD colours = info.biClrUsed != 0 ? info.biClrUsed : info.biBitCount <= 8 ? 1u << info.biBitCount : 0;
    std::size_t offset = info.biSize + 4 * static_cast<std::size_t>(colours);
    // A null pixel pointer is passed when that offset is not inside the block.
    const void* bits = offset < size ? bytes + offset : nullptr;
    // The locked block is passed as the BITMAPINFO: the header, then its colour table.
    SetDIBitsToDevice(dc, x, y, width, height, 0, 0, 0, height, bits, reinterpret_cast<const BITMAPINFO*>(bytes),
                      DIB_RGB_COLORS);
  }
  GlobalUnlock(s.coverPicture);
}

void PaintSpaceLine(HDC dc, int page) {
  char text[kTextSize];
  FormatSpaceLine(page, text, sizeof text);
  // The text font is selected only when there is one, and the old font is put back afterwards.
  HGDIOBJ old = g_setup->textFont != nullptr ? SelectObject(dc, g_setup->textFont) : nullptr;
  DrawRaisedText(dc, text, g_setup->spaceLine, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old != nullptr) SelectObject(dc, old);
}

void PaintComment(HDC dc) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  // The comment is wrapped inside frame A, inset 10 pixels across and h/2 + 2 down; -1 is given as
  // the text length.
  DrawWrappedText(g_setup->comment, dc, -1, Inset(g_setup->frameA, 10, g_setup->lineHeight / 2 + 2));
}

int TextHeight(HDC dc) {
  HGDIOBJ old = g_setup->textFont != nullptr ? SelectObject(dc, g_setup->textFont) : nullptr;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  if (old != nullptr) SelectObject(dc, old);
  return metrics.tmHeight;
}

// The status area of the progress page: frame B less 10 and h/2 + 2, cut to three lines.
RECT StatusArea(HDC dc) {
  RECT r = Inset(g_setup->frameB, 10, g_setup->lineHeight / 2 + 2);
  // Limits the area to three lines of the text font. DrawStatusText then erases only this, leaving
  // the bar at the bottom untouched.
  r.bottom = std::min<LONG>(r.bottom, r.top + 3 * TextHeight(dc));
  return r;
}

void PaintProgress(HDC dc) {
  SetupState& s = *g_setup;
  const int h = s.lineHeight;
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawWrappedText(s.status, dc, -1, StatusArea(dc));
  RECT area = Inset(s.frameB, 10, h / 2 + 2);
  // The bar is the last line-height of the same inset area.
  RECT bar{area.left, area.bottom - h, area.right, area.bottom};
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  DrawBox(dc, bar);
  SelectObject(dc, old);
  if (s.commandTotal > 0) {
    int counter = std::clamp(s.commandCounter, 0, s.commandTotal);
    RECT done = bar;
    // Fills counter/total of the bar's width. The 64-bit product avoids overflow, and the clamp
    // keeps the fill inside the bar: width 400 with 3 of 12 fills 100.
    done.right = bar.left + static_cast<LONG>(static_cast<int64_t>(bar.right - bar.left) * counter / s.commandTotal);
    FillRect(dc, &done, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  RECT label = Inset(s.frameA, 8, h);
  RECT text = label;
  // Keeps the bottom 32 pixels of the label area for the disk icons.
  text.bottom -= 32;
  DrawWrappedText(s.comment, dc, -1, text);
  std::vector<int> disks;
  // Collects the disks whose count is above zero, up to lastDisk and within kTableSize.
  for (int d = 0; d <= s.lastDisk && d < kTableSize; ++d)
    if (s.diskCounts[d] > 0) disks.push_back(d);
  int n = static_cast<int>(disks.size());
  int width = label.right - label.left;
  for (int j = 1; j <= n; ++j) {
    // Splits the label width less 16 into n slots and centres a 32-pixel icon in each. Width 416
    // with n 2 gives slots of 200 and a gap of 84, so icons sit at left+84 and left+284. The gap
    // never goes below 0.
    int gap = ((width - 16) / n - 32) / 2;
    int x = label.left + (width - 16) * (j - 1) / n + std::max(gap, 0);
    // The current disk gets the second icon.
    HICON icon = s.diskIcons[disks[j - 1] == s.currentDisk ? 1 : 0];
    if (icon != nullptr) DrawIcon(dc, x, label.bottom - 32, icon);
  }
}

void PaintAgreement(HDC dc) {
  const int cw = ClientWidth(), ch = ClientHeight();
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  // The two agreement texts go above and below the agreement edit box, which runs from 50 to ch -
  // 110.
  DrawWrappedText(g_setup->agreement1, dc, -1, RECT{10, 30, cw - 20, 50});
  DrawWrappedText(g_setup->agreement2, dc, -1, RECT{10, ch - 100, cw - 20, ch - 50});
}

}  // namespace

int ClientWidth() {
  RECT r{0, 0, 0, 0};
  // Gives 0 before the main window exists.
  if (g_setup->mainWindow != nullptr) GetClientRect(g_setup->mainWindow, &r);
  return r.right - r.left;
}

int ClientHeight() {
  RECT r{0, 0, 0, 0};
  if (g_setup->mainWindow != nullptr) GetClientRect(g_setup->mainWindow, &r);
  return r.bottom - r.top;
}

void FormatSpaceLine(int page, char* text, int size) {
  SetupState& s = *g_setup;
  // Page 2 uses the catalogue format, with the required and the available space. Other pages show
  // the available space only. Dividing by 1024 gives the MB figure, so 204800 shows as 200.0.
  if (page == 2) {
    char format[kTextSize];
    GetMessageText(kSpaceLineKey, format);
    // The catalogue format must take two doubles.
    std::snprintf(text, size, format, s.spaceRequired / 1024.0, s.spaceAvailable / 1024.0);
  } else {
    std::snprintf(text, size, "[ Available Disk Space:%7.1f MB ]", s.spaceAvailable / 1024.0);
  }
}

void RunFirstHostSearch() {
  SetupState& s = *g_setup;
  // Set before the search runs, so ShowPage does not start it again even when the search finds
  // nothing.
  g_hostsSearched = true;
  UpdateFreeSpace();
  // Searches only when there is some free space. If SearchHosts fails, the directory box is left
  // as it was.
  if (s.spaceAvailable > 0 && SearchHosts()) {
    if (s.findMessage[0] != 0) {
      // 0x41 asks for button set 1 with the information icon. IDOK keeps the found host's folder;
      // any other answer sets quitRequest.
      if (ShowMessageBox(s.findMessage, "CAIRNSET", 0x41) == IDOK)
        SetDlgItemTextA(s.mainWindow, kDirectoryBox, s.hosts[s.currentHost].folder);
      else
        s.quitRequest = 1;
    } else {
      SetDlgItemTextA(s.mainWindow, kDirectoryBox, s.hosts[s.currentHost].folder);
    }
  }
  // The option list is built whether or not the search ran or found anything.
  BuildOptionList();
  // Forward is disabled only when a search key is given and no host was found.
  if (HWND forward = Control(kForwardButton)) EnableWindow(forward, !(s.hostCount == 0 && s.searchKey[0] != 0));
}

void ShowPage(int page) {
  SetupState& s = *g_setup;
  // Page -1 means the controls have not been made yet. With a cover page, the host search waits
  // until page 1.
  if (s.page == -1) {
    g_hostsSearched = false;
    CreateControls();
    ReadConfirmFile();
    ParseGeneralSection();
    if (!s.coverPage) RunFirstHostSearch();
  }
  // Redirects: with no cover page, 0 becomes 4; with no confirmation, 4 becomes 1. So ShowPage(0)
  // with neither lands on page 1.
  if (page == 0 && !s.coverPage) page = 4;
  if (page == 4 && !s.confirm) page = 1;
  bool japanese = Japanese();
  const char* cancel = japanese ? kCancelJ : "BCancel";
  switch (page) {
    case 0:
      ShowOnly({kForwardButton, kBackButton}, false);
      SetCaptions(japanese ? kStartJ : "BStart", cancel);
      FocusOn(kForwardButton);
      break;
    case 4:
      ShowOnly({kForwardButton, kBackButton, kAgreementBox, kAgreeButton, kDisagreeButton}, false);
      // The agreement page takes the first two button texts, keys 303 and 304, for forward and
      // back.
      SetCaptions(s.buttonTexts[0], s.buttonTexts[1]);
      FocusOn(kAgreeButton);
      break;
    case 1:
      // Runs here, once, the search that the cover page put off.
      if (!g_hostsSearched) RunFirstHostSearch();
      ShowOnly({kForwardButton, kBackButton, kInstallSetBox}, true);
      // Clears the previous page's comment before the new one is shown.
      s.comment[0] = 0;
      ShowComment(kSetComment, s.installSet);
      SetCaptions(japanese ? kContinueJ : "BContinue", cancel);
      FocusOn(kForwardButton);
      break;
    case 2:
      ShowOnly({kForwardButton, kBackButton, kOptionListControl}, false);
      s.comment[0] = 0;
      // The focused row picks the comment: option rows below kFirstHostRow show their own, host
      // rows the mode of the current host. With no focused row there is no comment.
      if (s.focusedRow >= kFirstOptionRow && s.focusedRow < kFirstHostRow)
        ShowComment(kOptionComment, s.focusedRow - kFirstOptionRow);
      else if (s.focusedRow >= kFirstHostRow)
        ShowComment(kModeComment, InstallModeOfHost(s.currentHost));
      // An install mode of 4 or more gets the uninstall caption.
      if (s.installMode >= 4)
        SetCaptions(japanese ? kUninstallJ : "BUninstall", cancel);
      else
        SetCaptions(japanese ? kInstallJ : "BInstall", cancel);
      FocusOn(kForwardButton);
      break;
    case 3:
      ShowOnly({kAbortButton}, false);
      s.comment[0] = 0;
      FocusOn(kAbortButton);
      break;
    default:
      // Unknown pages return without changing the page number or the frames.
      return;
  }
  // The frames are set for the new page before it is stored, then the whole window is invalidated
  // and erased so it is painted from them.
  SetFrames(page);
  s.page = static_cast<int16_t>(page);
  if (s.mainWindow != nullptr) InvalidateRect(s.mainWindow, nullptr, TRUE);
}

void PaintSetupWindow(HWND window) {
  SetupState& s = *g_setup;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HPALETTE oldPalette = nullptr;
  // The cover palette is realised only on the cover page, and the old one is put back before
  // EndPaint.
  if (s.page == 0 && s.coverPalette != nullptr) {
    oldPalette = SelectPalette(dc, s.coverPalette, FALSE);
    RealizePalette(dc);
  }
  RECT client;
  GetClientRect(window, &client);
  FillBackground(dc, client);
  switch (s.page) {
    case 0:
      PaintCover(dc);
      break;
    case 1:
    case 2:
      EtchedFrame(dc, s.frameA);
      EtchedFrame(dc, s.frameB);
      PaintComment(dc);
      PaintSpaceLine(dc, s.page);
      break;
    case 3:
      EtchedFrame(dc, s.frameA);
      EtchedFrame(dc, s.frameB);
      PaintProgress(dc);
      break;
    case 4:
      PaintAgreement(dc);
      break;
    default:
      break;
  }
  if (oldPalette != nullptr) SelectPalette(dc, oldPalette, FALSE);
  EndPaint(window, &paint);
}

void DrawStatusText(HWND window) {
  SetupState& s = *g_setup;
  // Works only on the progress page. It draws on the window's DC outside WM_PAINT, erasing the
  // status area first because the text is drawn transparently.
  if (s.page != 3 || window == nullptr) return;
  HDC dc = GetDC(window);
  RECT area = StatusArea(dc);
  FillBackground(dc, area);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawWrappedText(s.status, dc, -1, area);
  ReleaseDC(window, dc);
}

}  // namespace cairnset
