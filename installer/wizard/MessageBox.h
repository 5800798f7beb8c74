#pragma once
// The installer's own message box (dialog 1001): eight button sets, an icon, a default button,
// drawn like the rest of the installer. The prompt form also ends when a medium arrives.

#include <windows.h>

#include <cstdint>

namespace cairnset {

// Bits 0 to 2 the button set, 4 to 6 the icon (0x10 error, 0x20 question, 0x30 warning,
// 0x40 information), 8 and 9 the default button (0x100 the second, ... 0x300 the fourth).
using MessageBoxType = uint32_t;

constexpr int kMessageBoxTemplate = 1001;
constexpr int kAllButton = 1702;  // "all": yes to every later question

struct BoxButton {
  int key;    // catalogue key of its caption (303 to 317)
  int value;  // what the box returns; also the button's control number
  int x;
};

struct BoxButtonSet {
  int count;
  BoxButton buttons[4];
};

const BoxButtonSet& ButtonSetOf(MessageBoxType type);
int MessageBoxWidth(MessageBoxType type);  // 470 for set 7, else 358
int DefaultButtonIndex(MessageBoxType type);  // 0 to count - 1
int MessageBoxIcon(MessageBoxType type);      // 0 none, else 0x10 to 0x40

// Show the box (owned by the main window when it is visible) and return the value of the
// button pressed; Escape gives 2; -1 when the box could not be shown. Text and caption may be
// null (empty); an empty caption leaves the template's "ERROR".
int ShowMessageBox(const char* text, const char* caption, MessageBoxType type);
// The same box, which also ends with 1 when the system reports a new device or medium.
int ShowPromptBox(const char* text, const char* caption, MessageBoxType type);

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MessageBoxButtonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Painting of the box and of its owner-drawn buttons (the wizard's drawing fills them in).
constexpr int kMainWindowStyle = 0;
constexpr int kMessageBoxStyle = 1;
void PaintMessageBox(HWND dialog);
void DrawSetupButton(const DRAWITEMSTRUCT* item, int style);

// The fifteen button captions (keys 303 to 317), the error format (318) and the agreement
// buttons of the chosen language, copied into the state.
void LoadButtonTexts();

}  // namespace cairnset
