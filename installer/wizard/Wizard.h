#pragma once
// The wizard pages of the main window: the controls and their places, the pages, the
// painting, the option list and the keyboard accelerators.

#include <windows.h>

namespace cairnset {

// Control numbers of the main window (the directory box, the option list and the install
// set box are in installer/script/Settings.h).
constexpr int kForwardButton = 1;
constexpr int kBackButton = 2;
constexpr int kAbortButton = 3;
constexpr int kSwitchButton = 1605;
constexpr int kBrowseButton = 1606;
constexpr int kAgreeButton = 1608;
constexpr int kDisagreeButton = 1609;
constexpr int kFirstDriveButton = 1610;

constexpr char kOptionListClass[] = "OPLSTBOX";
constexpr int kVisibleRows = 8;

// Client size of the main window: 500 pixels wide less the frame; 25 lines less 20 high.
int ClientWidth();
int ClientHeight();

// Creates the controls on the first call (and runs the first host search), then shows the
// page: 0 cover, 4 agreement, 1 set-up, 2 options, 3 progress.
void ShowPage(int page);
// The search of the first page and the question of FINDMESSAGE.
void RunFirstHostSearch();
void PaintSetupWindow(HWND window);
// Redraws the status lines of the progress page at once.
void DrawStatusText(HWND window);
// The text of the space line of page 1 or 2.
void FormatSpaceLine(int page, char* text, int size);

LRESULT CALLBACK OptionListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the row of that control number the focused and highlighted row.
void SetFocusedRow(int control);
// Scrolls the list so that the focused row is one of the eight visible rows.
void ScrollRowIntoView();
// The comment of the row: an option row's own, a host row's install mode's.
void ShowRowComment(int control);

// Moves the focus to the control whose caption marks the key's character; 1 when one was
// found.
int HandleAccelerator(int key);
// The character a key code stands for, 0 for none.
char AcceleratorCharacter(int key);

int CALLBACK BrowseFolderCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);

}  // namespace cairnset
