#pragma once
// The window tree and the state of the user-interface calls, shared by their source files.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win::detail {

// Per-control data of the built-in classes, marked with its kind: a window holds the data of the
// class whose procedure first handled it, and code that expects one kind never reads another.
struct ControlData {
  enum Kind { kButton, kComboBox, kEdit, kListView };
  explicit ControlData(Kind k) : kind(k) {}
  virtual ~ControlData() = default;
  const Kind kind;
};

struct Window {
  HWND handle = nullptr;
  std::string className;  // as registered
  int id = 0;
  std::u16string text;
  RECT rect{};  // in the parent's client coordinates (the screen for top-level windows)
  HWND parent = nullptr;  // the desktop for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  DWORD style = 0;  // WS_VISIBLE and WS_DISABLED hold visibility and enabling
  DWORD exStyle = 0;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  HFONT font = nullptr;
  HINSTANCE instance = nullptr;
  // Dialogs.
  DLGPROC dialogProc = nullptr;
  LONG_PTR messageResult = 0;
  LONG_PTR dialogUser = 0;
  bool dialogEnded = false;
  INT_PTR dialogResult = 0;
  // The vertical scroll bar (SB_VERT).
  int scrollMin = 0;
  int scrollMax = 0;
  int scrollPos = 0;
  std::unique_ptr<ControlData> control;
};

struct WindowClass {
  std::string name;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  bool builtIn = false;
};

struct WindowFailure {
  std::string className;  // upper case; empty for any
  unsigned nth = 0;
  unsigned seen = 0;
};

struct WindowsState {
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::uintptr_t next = 0x20010;
  HWND desktop = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  std::deque<MSG> queue;
  std::map<std::string, WindowClass> classes;  // by upper-case name
  std::vector<WindowFailure> failures;
};

WindowsState& Wins();
Window* Find(HWND window);
std::string Upper(std::string text);

// The window's data of the kind T; null for no window, for a window that holds data of another
// kind (a message or a call meant for another class means nothing there) and for one that holds
// none yet, unless make is asked: the class's own procedure makes it at the window's first message.
template <typename T>
T* ControlOf(HWND window, bool make = false) {
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  if (w->control == nullptr && make) w->control = std::make_unique<T>();
  return w->control != nullptr && w->control->kind == T::kKind ? static_cast<T*>(w->control.get()) : nullptr;
}

// Geometry (WindowGeometry.cpp). The widths of the caption, frame and edges of a window of these
// styles, per side.
RECT FrameInsets(DWORD style, DWORD exStyle);
struct ScrollBars {
  bool vertical = false;
  bool horizontal = false;
};
// The bars the window shows: those of its styles (a list view: those its contents need).
ScrollBars ShownScrollBars(const Window& w);
// The frame and the bars shown, per side: the client area is the window less these.
RECT ClientInsets(const Window& w);
RECT ClientRect(const Window& w);  // from (0, 0)
// The screen point of the window's top-left corner: its place in the parent's client area.
POINT WindowOrigin(const Window* w);
// The screen point of the client area's top-left corner.
POINT ClientOrigin(const Window* w);

// Message helpers.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND from a control to its parent.
LRESULT NotifyParentCommand(HWND control, WORD code);
// WM_NOTIFY from a control to its parent; hdr's window, id and code are filled here.
LRESULT NotifyParent(HWND control, NMHDR* hdr, UINT code);

// Texts (CP_ACP bytes to and from UTF-16, UTF-8).
std::u16string FromAnsi(const char* text, int length = -1);
std::string ToAnsi(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);
std::string ToUtf8(const std::u16string& text);
std::u16string FromWide(const WCHAR* text, int length = -1);
// Copies at most max - 1 units and a NUL; returns the count copied (0 when max < 1).
int CopyOut(const std::u16string& text, WCHAR* buffer, int max);
// The same into CP_ACP bytes, never splitting a double-byte character.
int CopyOutAnsi(const std::u16string& text, char* buffer, int max);

// Window procedures of the built-in classes.
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogClassProc(HWND, UINT, WPARAM, LPARAM);

// Resets of the parts (called by WindowScript::Reset).
void ResetWindows();
void ResetDialogs();
void ResetInput();
void ResetGdi();
void ClearDialogFailures();

// Control helpers used by the test actions.
void ListViewSelectOnly(HWND list, int row);
// The cell's centre in client coordinates; a column out of sight is scrolled into view first.
bool ListViewCellCenter(HWND list, int row, int subItem, POINT* client);
// Appends within the limit; EN_CHANGE follows. Returns what the parent answered.
LRESULT EditAppend(HWND edit, const std::u16string& text);
// Whether WM_SETTEXT itself tells the parent EN_CHANGE (single-line edits).
bool EditNotifiesOnText(HWND edit);
// False, changing nothing, when the window is no combo box.
bool ComboSetSelection(HWND combo, int index);

// What the built-in controls show, read for window pictures without sending messages.
UINT ButtonStateOf(HWND button);  // BM_GETSTATE: the check state and 0x0004 while pressed
struct ListViewLook {
  struct Column {
    int fmt = 0;
    int width = 0;
    std::u16string text;
  };
  DWORD extendedStyle = 0;
  int scrollX = 0;
  std::vector<Column> columns;
  std::vector<std::vector<std::u16string>> rows;  // each row's texts in column order
  std::vector<bool> selected;
};
ListViewLook ListViewLookOf(HWND list);
// The bars a list view needs inside its frame, width x height: a vertical one when its rows
// do not fit under the header, a horizontal one when its columns are wider than the list.
ScrollBars ListViewScrollBars(HWND list, int width, int height);

// Input (Input.cpp).
void SetCursorState(int x, int y, bool button);

// The font a dialog is made with, owned by the dialog (not counted as the program's).
HFONT CreateSystemFont(int height, const std::u16string& face);
void DeleteSystemFont(HFONT font);

// Painting (Painting.cpp): a window to be painted when it is next updated or the queue drains;
// owner-drawn controls get WM_DRAWITEM on focus changes and presses at once.
void MarkInvalid(HWND window);
void DrawFocusChange(HWND oldFocus, HWND newFocus);
void DrawOwnerItem(HWND control, UINT action);
// Paints every window waiting for it; returns how many.
int PaintPending();
bool KeyIsDown(int key);
void ResetPainting();
void ResetBrowse();
// Scripted input (ScriptedInput.cpp): runs the next action when its time has come; the time
// the next one waits for, when it waits.
bool TakeScriptedInput();
bool NextInputTime(DWORD* at);
void ResetInputScript();
// An item list of the path (UTF-8), as the shell hands them out (Shell.cpp).
void* MakeIdList(const std::string& path);

// Runs one host-time step for a dialog's kTicks.
void RunTicks(int count);

// Timers (Timers.cpp): runs the scripted events whose time has come; takes a due WM_TIMER of
// the window (null: any) in the message range, restarting its period when removed.
void ResetTimers();
void RunDueEvents();
bool TakeTimerMessage(HWND window, UINT first, UINT last, bool remove, MSG* msg);

}  // namespace win::detail
