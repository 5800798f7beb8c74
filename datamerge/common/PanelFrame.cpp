/*
 * Builds and serves a host panel: CreatePanelFrame keeps the module instance, builds the flyout
 * menu and creates the panel; PreparePanelWindow then reads the theme colours, makes the brush and
 * font and subclasses the panel window, whose procedure leaves what it does not handle to
 * PanelFrameDefault. The common structure carries the panel, flyout, brush, font, colours and
 * saved procedure between these calls. The file-filter helpers build the NUL-separated list that
 * the host's file dialog takes.
 */
#include "datamerge/common/PanelFrame.h"

#include "frame/Suites.h"

namespace datamerge {

namespace {

HINSTANCE gModuleInstance = nullptr;

}  // namespace

HINSTANCE PanelModuleInstance() { return gModuleInstance; }

HostErr CreatePanelFrame(PluginRef plugin, PanelPluginCommon& common, const char* id, const char* title,
                         const FlyoutEntry* items, std::size_t count) {
  // A repeated start-up notice: the host refuses a second panel of one id, and the first
  // one, with its list, must stay the plug-in's.
  if (common.panel != nullptr) return kNoErr;
  gModuleInstance = FindPluginInstance(plugin);
  const PanelSize minimum{kPanelMinimumWidth, kPanelMinimumHeight};
  // A flyout kept from an earlier call is reused; a failed create leaves it null, and the panel is
  // then made without one.
  if (common.flyout == nullptr && sAIPanelFlyoutMenu->Create(&common.flyout) != kNoErr) common.flyout = nullptr;
  if (common.flyout != nullptr) {
    for (std::size_t i = 0; i < count; ++i) {
      if (items[i].text == nullptr)
        sAIPanelFlyoutMenu->AppendSeparator(common.flyout, items[i].id);
      else
        sAIPanelFlyoutMenu->AppendItem(common.flyout, items[i].id, items[i].text);
    }
  }
  PanelRef panel = nullptr;
  const HostErr err = sAIPanel->Create(plugin, id, title, 1, &minimum, true, common.flyout, nullptr, &panel);
  // A failed create leaves common.panel null, so a later notice tries again.
  common.panel = err == kNoErr ? panel : nullptr;
  return err;
}

HWND PanelPlatformWindow(const PanelPluginCommon& common) {
  void* window = nullptr;
  if (common.panel == nullptr || sAIPanel->GetPlatformWindow(common.panel, &window) != kNoErr) return nullptr;
  return static_cast<HWND>(window);
}

HWND FitPanelChild(HWND panelWindow) {
  HWND child = panelWindow != nullptr ? GetDlgItem(panelWindow, kPanelChildId) : nullptr;
  if (child == nullptr) return nullptr;
  const RECT area = PanelChildArea(panelWindow);
  SetWindowPos(child, nullptr, 0, 0, area.right - area.left, area.bottom - area.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return child;
}

RECT PanelChildArea(HWND panelWindow) {
  RECT area{};
  GetClientRect(panelWindow, &area);
  // Moved to the origin before insetting; for example a 300 by 200 client area gives 5,5 to
  // 295,182.
  OffsetRect(&area, -area.left, -area.top);
  InflateRect(&area, -kPanelMargin, -kPanelMargin);
  area.bottom -= kPanelBottomExtra;
  return area;
}

COLORREF ThemeColorRef(const ThemeColor& color) {
  return RGB(static_cast<int>(255 * color.red), static_cast<int>(255 * color.green),
             static_cast<int>(255 * color.blue));
}

void PreparePanelWindow(HWND panelWindow, PanelPluginCommon& common, WNDPROC proc) {
  sAIUserInterfaceTheme->GetUIThemeColor(kThemePanelElement, kThemeBackgroundState, &common.background);
  sAIUserInterfaceTheme->GetUIThemeColor(kThemePanelElement, kThemeTextState, &common.text);

  // The previous brush is deleted so that a second call replaces it rather than keeping both.
  if (common.brush != nullptr) DeleteObject(common.brush);
  common.brush = CreateSolidBrush(ThemeColorRef(common.background));

  // The procedure this returns is the one PanelFrameDefault forwards to.
  common.savedWindowProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(panelWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));

  if (common.font != nullptr) DeleteObject(common.font);
  HDC dc = GetDC(panelWindow);
  // A negative height asks for a character height of 9 points at the screen's dots per inch: at 96
  // that is -12.
  const int height = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(panelWindow, dc);
  common.font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "system");
}

LRESULT PanelFrameDefault(PanelPluginCommon& common, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) return 0;
  if (message == WM_CTLCOLORSTATIC && common.brush != nullptr) {
    auto dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ThemeColorRef(common.text));
    return reinterpret_cast<LRESULT>(common.brush);
  }
  // Without a saved procedure, before the window is prepared, messages get 0.
  if (common.savedWindowProc == nullptr) return 0;
  return CallWindowProcW(common.savedWindowProc, window, message, wParam, lParam);
}

void InitFileFilter(FileFilter& list) { list.chars.clear(); }

void AppendFilterChars(FileFilter& list, std::size_t count, char character) { list.chars.append(count, character); }

void AddFileFilter(FileFilter& list, const char* description, const char* pattern) {
  if (description == nullptr || pattern == nullptr || *description == '\0' || *pattern == '\0') return;
  // Dropping the final NUL lets the new pair follow the last one: "CSV\0*.csv\0\0" goes on after
  // "*.csv\0".
  if (!list.chars.empty()) list.chars.pop_back();  // the list's final NUL
  list.chars += description;
  AppendFilterChars(list, 1, '\0');
  list.chars += pattern;
  AppendFilterChars(list, 2, '\0');
}

// Swapping with an empty string gives the memory back, which clear need not.
void FreeFileFilter(FileFilter& list) { std::string().swap(list.chars); }

const char* FileFilterData(const FileFilter& list) { return list.chars.empty() ? nullptr : list.chars.data(); }

}  // namespace datamerge
