// FOLIX2Script's panel: an edit box (EDIT 1001) that shows the script of the one selected text
// frame with CR LF line ends, and a flyout menu that builds image and barcode scripts.
#pragma once

#include <windows.h>

#include <string>

#include "sdk/Messages.h"
#include "sdk/suites/PanelSuite.h"

inline constexpr char kScriptPanelId[] = "FOLIXSCR_INFO_PANEL";

enum ScriptFlyoutItem : uint32_t {
  kFlyoutImageTag = 1,
  kFlyoutBarcodeTag = 2,
};

HostErr CreateScriptPanel(PluginRef plugin);
void SetupScriptPanel();
HostErr OnScriptPanelResize(PanelRef panel);
void CreateScriptEditBox(HWND panelWindow);
LRESULT CALLBACK ScriptPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The panel's platform window, or null.
HWND ScriptPanelWindow();

// Shows a script (UTF-8, at most 2000 units of it) with every CR LF, lone CR and lone LF as
// CR LF. Nothing without the box.
void SetScriptEditText(HWND panelWindow, const char* text);
// The box's text as a script: every line end as one CR, UTF-8 of at most 2000 bytes ending on
// a whole character. Empty without the box. *cut tells whether the text was longer.
std::string GetScriptEditText(HWND panelWindow, bool* cut = nullptr);
// The box's text as it stands; empty without the box.
std::u16string ScriptEditUnits(HWND panelWindow);
