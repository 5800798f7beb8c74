#pragma once
// Host panels and their flyout menus. A panel owns a headless platform window (a top-level
// window of the stand-in Windows layer); tests and the runner choose flyout items and resize
// panels as a user would, which calls the plug-in's procedures.
#include <string>
#include <vector>

#include "sdk/suites/PanelSuite.h"

namespace host {

struct FlyoutItem {
  uint32_t id = 0;
  std::string text;  // platform text
  bool separator = false;
  bool enabled = true;
  bool checked = false;
};

struct FlyoutMenuInfo {
  FlyoutMenuRef handle = nullptr;
  std::vector<FlyoutItem> items;
};

struct PanelInfo {
  PanelRef handle = nullptr;
  PluginRef plugin = nullptr;
  std::string id;
  std::string title;  // platform text
  int32_t states = 0;
  PanelSize minimum{0, 0};
  PanelSize size{0, 0};
  bool resizable = false;
  bool shown = false;
  FlyoutMenuRef flyout = nullptr;
  void* userData = nullptr;
  void* window = nullptr;  // HWND
  PanelFlyoutMenuProc flyoutProc = nullptr;
  PanelSizeChangedProc sizeProc = nullptr;
};

FlyoutMenuRef NewFlyoutMenu();
HostErr DestroyFlyoutMenu(FlyoutMenuRef menu);
FlyoutMenuInfo* FindFlyoutMenu(FlyoutMenuRef menu);
std::size_t LiveFlyoutMenuCount();

HostErr NewPanel(PluginRef plugin, const char* id, const char* title, int32_t states, const PanelSize* minimum,
                 bool resizable, FlyoutMenuRef flyout, void* userData, PanelRef* panel);
HostErr DestroyPanel(PanelRef panel);
HostErr ShowPanel(PanelRef panel, bool show);
HostErr SetPanelSize(PanelRef panel, PanelSize size);
PanelInfo* FindPanel(PanelRef panel);
// By identifier or title (UTF-8); null when none.
PanelInfo* FindPanelByName(const std::string& idOrTitle);
std::vector<PanelRef> Panels();  // live panels, creation order

// What a user does: choose a flyout item ('PARM' for a separator, a disabled or unknown item),
// drag the panel to a new size (clamped to the minimum; the size procedure is called).
HostErr ChooseFlyoutItem(PanelRef panel, uint32_t itemID);
HostErr ResizePanel(PanelRef panel, PanelSize size);

}  // namespace host
