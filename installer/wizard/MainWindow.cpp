// Start-up, window classes and the main window procedure with its command table.

#include "installer/wizard/MainWindow.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlobj_core.h>
#include <windows.h>

#include <cstring>

#include "installer/wizard/Bitmaps.h"
#include "installer/commands/Executor.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/wizard/MessageBox.h"
#include "installer/script/MessageCatalog.h"
#include "installer/wizard/MessageLoop.h"
#include "installer/script/ProgramFolder.h"
#include "installer/wizard/Resources.h"
#include "installer/hosts/SetupChecks.h"
#include "installer/SetupState.h"
#include "installer/script/Settings.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

constexpr char kTitle[] = "Plug-in Installer";
constexpr char kDialogFaceJ[] = "\x82l\x82r \x83S\x83V\x83" "b\x83N";  // ＭＳ ゴシック
constexpr char kDialogFaceK[] = "\xB5\xB8\xBF\xF2\xC3\xBC";          // 돋움체
constexpr char kTextFace[] = "\x83\x81\x83" "C\x83\x8A\x83I";         // メイリオ
// Message key of the abort question passed to GetMessageText.
constexpr int kAbortQuestion = 1001;
// Button text key of the abort box's caption: 307 - 303 gives index 4 in buttonTexts.
constexpr int kAbortCaptionKey = 307;
constexpr MessageBoxType kAbortType = 0x144;

// Kept here for FreeMemoryBitmap; CreateFonts also copies their contexts and bitmaps into the
// state, where the drawing code reads them.
MemoryBitmap g_checks;
MemoryBitmap g_masks;

// Filled from the class-name string resource, at most 10 characters plus the terminator.
char g_className[16];

void CreateFonts() {
  SetupState& s = *g_setup;
  // Character set and dialog face follow the language offset: one for English, one for Korean, and
  // the Japanese ones otherwise.
  DWORD charSet = s.languageOffset == kEnglish ? ANSI_CHARSET : s.languageOffset == kKorean ? HANGUL_CHARSET : SHIFTJIS_CHARSET;
  const char* face = s.languageOffset == kEnglish ? "Courier" : s.languageOffset == kKorean ? kDialogFaceK : kDialogFaceJ;
  s.dialogFont = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, 0, face);
  HDC screen = GetDC(nullptr);
  // A negative height asks for a character height of 9 points. At 96 dots per inch, MulDiv(9, 96,
  // 72) is 12, so the height is -12.
  int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
  s.textFont = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kTextFace);
  // The check-mark images and their mask, kept in memory contexts for the owner drawing.
  g_checks = LoadBitmapToMemoryDC(screen, kCheckBitmap, 32, 144);
  // Mask and images share the 32-by-144 size, so one column and row address the same cell in both.
  g_masks = LoadBitmapToMemoryDC(screen, kCheckMaskBitmap, 32, 144);
  ReleaseDC(nullptr, screen);
  s.checkDc = g_checks.dc;
  s.checkBitmap = g_checks.bitmap;
  s.checkDcOld = g_checks.previous;
  s.maskDc = g_masks.dc;
  s.maskBitmap = g_masks.bitmap;
  s.maskDcOld = g_masks.previous;
}

void ReleaseGraphics() {
  SetupState& s = *g_setup;
  if (s.dialogFont != nullptr) DeleteObject(s.dialogFont);
  if (s.textFont != nullptr) DeleteObject(s.textFont);
  FreeMemoryBitmap(g_checks);
  FreeMemoryBitmap(g_masks);
  // Nulling the contexts makes DrawImageControl skip its blits.
  s.checkDc = s.maskDc = nullptr;
  if (s.coverPalette != nullptr) DeleteObject(s.coverPalette);
  for (HICON& icon : s.diskIcons) {
    if (icon != nullptr) DestroyIcon(icon);
    icon = nullptr;
  }
  s.dialogFont = s.textFont = nullptr;
  s.coverPalette = nullptr;
}

void CloseWindow(HWND window) {
  SetupState& s = *g_setup;
  // Closing waits while a started program runs: re-posting WM_CLOSE keeps the request in the queue
  // until waiting clears.
  if (s.waiting) {
    // A started program is awaited: the close comes back once it has ended.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return;
  }
  StopInstall(window);
  // mainWindow is nulled before DestroyWindow, so code that checks it during teardown
  // (IsHighlighted, RunBox, BrowseFolderCallback) stops using it.
  s.mainWindow = nullptr;
  DestroyWindow(window);
}

void Forward() {
  SetupState& s = *g_setup;
  // Pages advance 0, 4, 1, then 2 for install modes 3 and 5; other modes start the install
  // straight from page 1.
  switch (s.page) {
    case 0:
      ShowPage(4);
      break;
    case 4:
      ShowPage(1);
      break;
    case 1:
      // Page 1 stays open when the directory check fails, or when activeCheck is set and the host
      // check fails.
      if (!ValidateInstallDir()) break;
      if (s.activeCheck && !CheckHostRunning()) break;
      if (s.installMode == 3 || s.installMode == 5)
        ShowPage(2);
      else
        StartInstall();
      break;
    case 2:
      StartInstall();
      break;
    default:
      break;
  }
}

void Back(HWND window) {
  // On pages 0, 4 and 1, Back closes through WM_CLOSE, so CloseWindow's waiting rule still
  // applies.
  switch (g_setup->page) {
    case 0:
    case 4:
    case 1:
      SendMessageA(window, WM_CLOSE, 0, 0);
      break;
    case 2:
      ShowPage(1);
      break;
    default:
      break;
  }
}

void AskAbort(HWND window) {
  SetupState& s = *g_setup;
  // busy stops WM_TIMER from running script commands while the modal box pumps messages.
  s.busy = 1;
  char text[kTextSize];
  GetMessageText(kAbortQuestion, text);
  // Only IDYES closes. The close is posted, so it runs after the box returns and busy is cleared.
  if (ShowMessageBox(text, s.buttonTexts[kAbortCaptionKey - 303], kAbortType) == IDYES)
    PostMessageA(window, WM_CLOSE, 0, 0);
  s.busy = 0;
}

void Browse(HWND window) {
  char name[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = window;
  info.pszDisplayName = name;
  info.lpszTitle = "Install Directory:";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  // The callback preselects the folder currently in the directory box.
  info.lpfn = BrowseFolderCallback;
  void* chosen = SHBrowseForFolderA(&info);
  if (chosen == nullptr) return;
  char path[MAX_PATH] = {};
  if (SHGetPathFromIDListA(static_cast<LPCITEMIDLIST>(chosen), path)) {
    SetDlgItemTextA(window, kDirectoryBox, path);
    UpdateFreeSpace();
  }
  // The item list is freed whether or not a path was obtained.
  ILFree(static_cast<LPITEMIDLIST>(chosen));
}

void OnDrive(HWND window, int id) {
  char before[kTextSize] = {};
  // The old directory text is read before OnDriveButton, so the button that matched it can be
  // repainted afterwards.
  GetDlgItemTextA(window, kDirectoryBox, before, kTextSize);
  HWND pressed = GetDlgItem(window, id);
  char caption[8] = {};
  GetWindowTextA(pressed, caption, sizeof caption);
  // Only a second caption character from 'A' to 'Z' counts, and it is turned into a drive index,
  // with 'A' as 0.
  if (caption[1] < 'A' || caption[1] > 'Z') return;
  OnDriveButton(caption[1] - 'A');
  // The highlight moves from the drive the text named before to the pressed one.
  for (int i = 0; i <= g_setup->lastDriveButton; ++i) {
    HWND b = GetDlgItem(window, kFirstDriveButton + i);
    char text[8] = {};
    GetWindowTextA(b, text, sizeof text);
    if (b != nullptr && before[0] != 0 && text[1] == before[0]) {
      InvalidateRect(b, nullptr, FALSE);
      UpdateWindow(b);
    }
  }
  InvalidateRect(pressed, nullptr, FALSE);
  UpdateWindow(pressed);
}

void OnCommand(HWND window, int id) {
  SetupState& s = *g_setup;
  switch (id) {
    case kForwardButton:
    case kAgreeButton:
      Forward();
      return;
    case kBackButton:
    case kDisagreeButton:
      Back(window);
      return;
    case kAbortButton:
      AskAbort(window);
      return;
    case kDirectoryBox:
      UpdateFreeSpace();
      return;
    case kInstallSetBox: {
      // CB_GETCURSEL returns -1 when nothing is selected, and that is ignored. The list is rebuilt
      // only when the set changes, but the comment is shown every time.
      LRESULT selection = SendDlgItemMessageA(window, kInstallSetBox, CB_GETCURSEL, 0, 0);
      if (selection >= 0 && selection != s.installSet) {
        s.installSet = static_cast<int32_t>(selection);
        BuildOptionList();
      }
      ShowComment(kSetComment, s.installSet);
      return;
    }
    case kSwitchButton:
      NextHostInstallation();
      return;
    case kBrowseButton:
      Browse(window);
      return;
    default:
      // Drive button ids run from kFirstDriveButton to kFirstDriveButton + lastDriveButton.
      if (id >= kFirstDriveButton && id <= kFirstDriveButton + s.lastDriveButton) OnDrive(window, id);
      return;
  }
}

void RealizeCoverPalette(HWND window, bool redraw) {
  SetupState& s = *g_setup;
  // Only page 0 shows the cover, so the palette is realized only there.
  if (s.page != 0 || s.coverPalette == nullptr) return;
  HDC dc = GetDC(window);
  // FALSE selects the palette as a foreground palette, and the old palette is reselected right
  // after realizing.
  HPALETTE old = SelectPalette(dc, s.coverPalette, FALSE);
  UINT changed = RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
  ReleaseDC(window, dc);
  // The window is repainted only when realizing changed some system palette entries.
  if (changed > 0 && redraw) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

bool RegisterWindowClasses(HINSTANCE instance) {
  // Reads at most 10 characters plus the terminator into the 16-byte name.
  if (LoadStringA(ProgramResources(), kClassNameString, g_className, 11) == 0) return false;
  WNDCLASSEXA main{};
  main.cbSize = sizeof main;
  main.style = CS_HREDRAW | CS_VREDRAW;
  main.lpfnWndProc = SetupWindowProc;
  main.hInstance = instance;
  main.hIcon = LoadIconA(ProgramResources(), MAKEINTRESOURCEA(kWindowIcon));
  main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  main.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  main.lpszClassName = g_className;
  // The list class copies the main class's style, cursor, brush and instance.
  WNDCLASSEXA list = main;
  list.lpfnWndProc = OptionListProc;
  list.hIcon = nullptr;
  list.lpszClassName = kOptionListClass;
  // Both registrations are tried even if the first fails; the result is true only when both
  // succeed.
  bool ok = RegisterClassExA(&main) != 0;
  return RegisterClassExA(&list) != 0 && ok;
}

void LoadSetupResources() {
  SetupState& s = *g_setup;
  s.boxTemplate = nullptr;  // the template stays with the program's resources
  s.coverPicture = LoadBitmapFile("COVER.BMP");
  LoadCatalogMessages();
}

void FreeSetupResources() {
  SetupState& s = *g_setup;
  if (s.coverPicture != nullptr) GlobalFree(s.coverPicture);
  s.coverPicture = nullptr;
}

void InitSetup(HINSTANCE instance) {
  if (CreateSetupState(instance) == nullptr) return;
  SetupState& s = *g_setup;
  SetInstallSeams(InstallSeams{ShowPage, DrawStatusText, FilterMessage});
  FindProgramFolder();
  ReadSettings();
  s.charWidth = s.languageOffset == kEnglish ? 9 : 8;
  s.lineHeight = 16;
  // Button texts are looked up after ReadSettings, because their keys add languageOffset.
  LoadButtonTexts();
  s.background = GetSysColor(COLOR_BTNFACE);
  // Loads the class name again in case RegisterWindowClasses did not fill it.
  if (g_className[0] == 0) LoadStringA(ProgramResources(), kClassNameString, g_className, 11);
  // The window is 500 wide and, with lineHeight 16, the caption height plus 380 tall, centred on
  // the screen.
  int width = 500, height = GetSystemMetrics(SM_CYCAPTION) + 25 * s.lineHeight - 20;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  s.mainWindow = CreateWindowExA(0, g_className, kTitle, WS_CAPTION, x, y, width, height, nullptr, nullptr, instance,
                                 nullptr);
  // Fonts, bitmaps, palette and icons are prepared after the window exists and before the first
  // page is built.
  CreateFonts();
  LoadSetupResources();
  s.coverPalette = CreateBitmapPalette(s.coverPicture, &s.coverColours);
  s.diskIcons[0] = CopyIcon(LoadIconA(ProgramResources(), MAKEINTRESOURCEA(kDiskIcon)));
  s.diskIcons[1] = CopyIcon(LoadIconA(ProgramResources(), MAKEINTRESOURCEA(kCurrentDiskIcon)));
  ShowPage(0);
  if (s.quitRequest == 0 && s.mainWindow != nullptr) {
    ShowWindow(s.mainWindow, SW_SHOW);
    UpdateWindow(s.mainWindow);
  }
}

LRESULT CALLBACK SetupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_setup == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  SetupState& s = *g_setup;
  // A quitRequest of 1 posts a single WM_CLOSE, and the change to 2 stops it being posted again.
  if (s.quitRequest == 1) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    s.quitRequest = 2;
  }
  switch (message) {
    // Graphics and resources are released before FreeSetupState, since both read through g_setup.
    case WM_DESTROY:
      ReleaseGraphics();
      FreeSetupResources();
      FreeSetupState();
      PostQuitMessage(0);
      return 0;
    case WM_MOVE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_ACTIVATE:
      // Focus is saved on deactivation and restored on activation, so the same control keeps it.
      if (LOWORD(wParam) == WA_INACTIVE)
        s.lastFocus = GetFocus();
      else if (s.lastFocus != nullptr)
        SetFocus(s.lastFocus);
      return 0;
    case WM_PAINT:
      PaintSetupWindow(window);
      return 0;
    case WM_CLOSE:
      CloseWindow(window);
      return 0;
    case WM_QUERYENDSESSION:
      // Returning 1 lets the session end.
      return 1;
    case WM_DRAWITEM:
      DrawSetupButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), kMainWindowStyle);
      return TRUE;
    case WM_COMMAND:
      OnCommand(window, LOWORD(wParam));
      return 0;
    case WM_CREATE:
    case WM_ENDSESSION:
      return 0;
    case WM_TIMER:
      // Each tick runs one script command, but not while the counter is negative or busy is set.
      if (s.commandCounter >= 0 && !s.busy) RunNextCommand();
      return 0;
    case WM_QUERYNEWPALETTE:
      RealizeCoverPalette(window, true);
      // TRUE only when there was a palette to realize.
      return s.page == 0 && s.coverPalette != nullptr;
    case WM_PALETTECHANGED:
      // Changes caused by this window are ignored, so its own realizing does not trigger another
      // round.
      if (reinterpret_cast<HWND>(wParam) != window) RealizeCoverPalette(window, true);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int CALLBACK BrowseFolderCallback(HWND window, UINT message, LPARAM, LPARAM) {
  if (message == BFFM_INITIALIZED && g_setup != nullptr && g_setup->mainWindow != nullptr) {
    char text[kTextSize] = {};
    GetDlgItemTextA(g_setup->mainWindow, kDirectoryBox, text, kTextSize);
    // TRUE tells the dialog that lParam is a path string.
    SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(text));
  }
  return 0;
}

int RunMessageLoop() {
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0)) FilterMessage(&m);
  return 0;
}

}  // namespace cairnset
