// What the data-merge plug-ins share of their life: the Window and About menu items, the
// timer, the About dialog and the shut-down of a panel plug-in. Each plug-in's globals block
// holds a PanelPluginCommon; the routines take it and the plug-in's fixed identity.
#pragma once

#include <windows.h>

#include <cstdint>

#include "sdk/Messages.h"
#include "sdk/suites/PanelSuite.h"
#include "sdk/suites/UserInterfaceThemeSuite.h"

namespace datamerge {

// The host menu group that holds the About items of the data-merge plug-ins.
inline constexpr char kAboutGroupName[] = "MG_PLUGINS_ABOUT";
inline constexpr char kAboutGroupText[] = "About Plug-ins (MOSSGATE INC.)";
inline constexpr int kAboutDialogId = 16050;
inline constexpr int kAboutNameControl = 6;

struct PluginIdentity {
  const char* name;            // also the About item's name and the Window item's text
  const char* version;
  const char* windowItemName;  // null for a plug-in without a Window item
  const char* timerName;
  int32_t timerPeriod;         // host ticks of 1/60 s
};

struct PanelPluginCommon {
  char name[64];
  char version[64];
  WNDPROC savedWindowProc;  // the panel window's own procedure, before subclassing
  HBRUSH brush;
  HFONT font;
  ThemeColor background;
  ThemeColor text;
  const BasicSuite* basic;  // of the last timer or notifier message
  PanelRef panel;
  FlyoutMenuRef flyout;
  MenuItemHandle aboutItem;
  MenuItemHandle windowItem;
  TimerHandle timer;
  int16_t busy;  // set while timer work (or anything that must not overlap it) runs
};

// Everything empty; name and version from the identity.
void InitPanelPluginCommon(PanelPluginCommon& common, const PluginIdentity& identity);

HostErr RegisterPluginMenus(MessageData* message, PanelPluginCommon& common, const PluginIdentity& identity);
HostErr RegisterPluginTimer(MessageData* message, PanelPluginCommon& common, const PluginIdentity& identity);

HostErr OnPluginMenuGo(MessageData* message, PanelPluginCommon& common);
HostErr OnPluginMenuUpdate(MessageData* message, PanelPluginCommon& common);

// The plug-in's module instance, through the host's access suite; null when it cannot be had.
HINSTANCE FindPluginInstance(PluginRef self);

// Runs the About dialog of the plug-in's module; returns the dialog's result.
INT_PTR ShowAboutBox(MessageData* message, const PanelPluginCommon& common);
// Centred on the desktop, topmost and shown.
void CenterDialogOnDesktop(HWND dialog);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the panel window its own procedure back and destroys the panel, the GDI objects and
// the flyout menu. Registrations stay with the host.
void ShutdownPanelPlugin(PanelPluginCommon& common);

// Sets the busy flag for a scope when it was clear; Acquired() tells whether it was.
class BusyScope {
 public:
  explicit BusyScope(PanelPluginCommon& common) : common_(common), acquired_(common.busy == 0) {
    if (acquired_) common_.busy = 1;
  }
  ~BusyScope() {
    if (acquired_) common_.busy = 0;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool Acquired() const { return acquired_; }

 private:
  PanelPluginCommon& common_;
  bool acquired_;
};

}  // namespace datamerge
