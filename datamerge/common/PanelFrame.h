// The panel frame of the panel plug-ins: a host panel with a flyout menu, one child control
// (id 1001) filling it less a margin, the theme's colours and font, and the panel window
// subclassed by the plug-in. Also the filter lists of the host's file dialogs.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "datamerge/common/PanelPlugin.h"

namespace datamerge {

inline constexpr int kPanelChildId = 1001;
inline constexpr int32_t kPanelMinimumWidth = 400;
inline constexpr int32_t kPanelMinimumHeight = 188;
inline constexpr int kPanelMargin = 5;
inline constexpr int kPanelBottomExtra = 13;

// One flyout item; a null text makes a separator.
struct FlyoutEntry {
  uint32_t id;
  const char* text;  // platform text
};

// The plug-in's module instance, stored when the panel is made (for its dialogs).
HINSTANCE PanelModuleInstance();

// Stores the module instance, makes the flyout menu and the hidden panel. The creation code;
// common.panel is set when the panel exists. Once it exists, nothing is done.
HostErr CreatePanelFrame(PluginRef plugin, PanelPluginCommon& common, const char* id, const char* title,
                         const FlyoutEntry* items, std::size_t count);

// The panel's platform window; null without a panel.
HWND PanelPlatformWindow(const PanelPluginCommon& common);

// The child's area: the client rectangle inset by the margin, and shorter at the bottom.
RECT PanelChildArea(HWND panelWindow);
// Fits the child control to the child area after a resize; returns it, or null without one.
HWND FitPanelChild(HWND panelWindow);

// Theme colours, background brush, subclassing with proc and a new "system" font of 9 points.
void PreparePanelWindow(HWND panelWindow, PanelPluginCommon& common, WNDPROC proc);

// What every panel procedure does with what it does not handle itself: WM_COMMAND is taken,
// static controls get the theme's colours, the rest goes to the saved procedure.
LRESULT PanelFrameDefault(PanelPluginCommon& common, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

COLORREF ThemeColorRef(const ThemeColor& color);

// A filter list in the host's platform form: pairs of texts ended by NUL, one more NUL after
// the last pair; empty while no pair was added.
struct FileFilter {
  std::string chars;
};
void InitFileFilter(FileFilter& list);
// Nothing when either text is empty.
void AddFileFilter(FileFilter& list, const char* description, const char* pattern);
void AppendFilterChars(FileFilter& list, std::size_t count, char character);
void FreeFileFilter(FileFilter& list);
// What the dialogs take: null for an empty list.
const char* FileFilterData(const FileFilter& list);

}  // namespace datamerge
