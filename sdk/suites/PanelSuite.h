#pragma once
// "AI Panel Suite" and "AI Panel Flyout Menu Suite": host panels (a floating window with a
// title, a platform window for the plug-in's controls, and a flyout menu). Texts are platform
// text (system code page).
#include <cstdint>

#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kPanelSuiteVersions[] = {1, 4};
inline constexpr int32_t kPanelFlyoutMenuSuiteVersions[] = {1, 2};

typedef struct PanelOpaque* PanelRef;
typedef struct FlyoutMenuOpaque* FlyoutMenuRef;

struct PanelSize {
  int32_t width;
  int32_t height;
};

// The user chose a flyout item (by the number it was appended with).
typedef void (*PanelFlyoutMenuProc)(PanelRef panel, uint32_t itemID);
// The user resized the panel; the result goes back to the host, which ignores it.
typedef HostErr (*PanelSizeChangedProc)(PanelRef panel);

struct PanelFlyoutMenuSuite {
  HostErr (*Create)(FlyoutMenuRef* menu);
  HostErr (*Destroy)(FlyoutMenuRef menu);
  // 'PARM' for an item number the menu has already.
  HostErr (*AppendItem)(FlyoutMenuRef menu, uint32_t itemID, const char* text);
  HostErr (*AppendSeparator)(FlyoutMenuRef menu, uint32_t itemID);
  HostErr (*CountItems)(FlyoutMenuRef menu, int32_t* count);
  HostErr (*EnableItem)(FlyoutMenuRef menu, uint32_t itemID, bool enable);
  HostErr (*CheckItem)(FlyoutMenuRef menu, uint32_t itemID, bool check);
};

struct PanelSuite {
  // A hidden panel of minimumSize, with its platform window. The flyout menu stays the
  // plug-in's: destroying the panel does not destroy it. 'PARM' for an unknown plug-in or a
  // panel identifier in use.
  HostErr (*Create)(PluginRef plugin, const char* id, const char* title, int32_t stateCount,
                    const PanelSize* minimumSize, bool resizable, FlyoutMenuRef flyout, void* userData,
                    PanelRef* panel);
  // Destroys the panel and its platform window when that still exists.
  HostErr (*Destroy)(PanelRef panel);
  HostErr (*Show)(PanelRef panel, bool show);
  HostErr (*IsShown)(PanelRef panel, bool* shown);
  HostErr (*GetSize)(PanelRef panel, PanelSize* size);
  // Resizes the panel (not below its minimum size); the size-changed procedure is not called.
  HostErr (*SetSize)(PanelRef panel, const PanelSize* size);
  // The panel's platform window (an HWND); 'MISS' once that window was destroyed.
  HostErr (*GetPlatformWindow)(PanelRef panel, void** window);
  HostErr (*GetUserData)(PanelRef panel, void** userData);
  HostErr (*SetFlyoutMenuPressedProc)(PanelRef panel, PanelFlyoutMenuProc proc);
  HostErr (*SetSizeChangedProc)(PanelRef panel, PanelSizeChangedProc proc);
};
