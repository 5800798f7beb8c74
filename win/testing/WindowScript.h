#pragma once
// What tests and the host use to drive the stand-in's windows as a user would (clicks, typing,
// list-view double-clicks and drags, cursor samples), to answer dialogs and message boxes, and
// to read what was drawn and shown. Reset() forgets every window without sending a message
// (their procedures may live in libraries that are closed by then).

#include <windows.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win {

// One step of a scripted dialog answer. Texts are UTF-8.
struct DialogStep {
  enum Kind { kSetText, kSelect, kCheck, kClick, kEnter, kEscape, kTicks, kCall, kDeviceArrival };
  Kind kind = kEnter;
  int id = 0;          // the control
  std::string text;    // kSetText
  int value = 0;       // kSelect: the index; kCheck: the state; kTicks: the count
  std::function<void(HWND dialog)> call;  // kCall: reads or changes controls

  // Types the text into an edit control (its text is replaced; EN_CHANGE follows).
  static DialogStep SetText(int id, std::string text);
  // Selects an entry of a combo box (CBN_SELCHANGE follows).
  static DialogStep Select(int id, int index);
  // Sets a check box to the state and reports the click (BN_CLICKED).
  static DialogStep Check(int id, int state);
  static DialogStep Click(int id);
  static DialogStep Enter();   // WM_COMMAND IDOK
  static DialogStep Escape();  // WM_COMMAND IDCANCEL
  // Lets host time pass while the dialog is up (host timers fire inside the modal loop).
  static DialogStep Ticks(int count);
  static DialogStep Call(std::function<void(HWND dialog)> call);
  // A new medium arrived: WM_DEVICECHANGE with DBT_DEVICEARRIVAL.
  static DialogStep DeviceArrival();
};

struct DialogRecord {
  HINSTANCE module = nullptr;
  int templateId = 0;
  std::string caption;  // UTF-8
  INT_PTR result = 0;
  bool unanswered = false;  // no answer was waiting, or its steps did not end the dialog
  bool failed = false;      // an injected failure: the dialog was not shown
  // Steps aimed at a control of another kind (an entry of a button), not played: what and why.
  std::vector<std::string> refusedSteps;
  std::map<int, std::string> texts;  // control texts (UTF-8) when the dialog ended
};

struct MessageBoxRecord {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  std::string bytes;    // the text as given to MessageBoxA (empty for MessageBoxW)
  UINT type = 0;
  int result = 0;
  bool unanswered = false;
};

struct FileNameRecord {
  bool save = false;
  HWND owner = nullptr;
  std::vector<std::string> filter;  // descriptions and patterns, UTF-8, in order
  DWORD filterIndex = 0;
  DWORD flags = 0;
  DWORD maxFile = 0;
  DWORD maxFileTitle = 0;
  std::optional<std::string> answer;  // UTF-8; nullopt: cancelled
  bool unanswered = false;
};

struct CursorSample {
  int x = 0;
  int y = 0;
  bool button = true;  // left button down
};

// The pixels a blit, an icon or a device-independent picture puts down: RGBA, rows from the
// top; alpha 0 where an icon is clear.
struct DrawPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

// One drawing call on a device context, with what was in effect.
struct DrawRecord {
  HDC dc = nullptr;
  HWND window = nullptr;  // null for the screen and memory contexts
  std::string op;         // "MoveToEx", "LineTo", "Rectangle", "FillRect", "TextOut"
  std::vector<int> args;
  std::string text;  // UTF-8 (TextOut)
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  int rop2 = R2_COPYPEN;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = OPAQUE;
  // The pen, brush and font as they were then (the objects may be deleted since). A brush
  // given as a system colour number + 1 has that colour.
  COLORREF penColor = 0;
  int penStyle = PS_SOLID;
  int penWidth = 1;
  COLORREF brushColor = 0;
  bool brushHollow = false;
  LOGFONTW logFont{};
  // BitBlt from a bitmap resource, DrawIcon and SetDIBitsToDevice: the whole source picture
  // (null when its pixels are unknown).
  std::shared_ptr<const DrawPicture> picture;
};

struct WindowScript {
  static void Reset();

  // Lets host ticks pass (set by the host; kept across resets).
  static void SetTickHandler(std::function<void(int count)> handler);

  // Dialogs take the answers in order; templateId 0 answers any dialog.
  static void AnswerDialog(std::vector<DialogStep> steps, int templateId = 0);
  static std::size_t PendingDialogAnswers();
  static const std::vector<DialogRecord>& Dialogs();
  static void AnswerMessageBox(int button);
  static std::size_t PendingMessageBoxAnswers();
  static const std::vector<MessageBoxRecord>& MessageBoxes();
  // The system file dialogs: a path (UTF-8) or nullopt for Cancel.
  static void AnswerFileName(std::optional<std::string> path);
  static std::size_t PendingFileNameAnswers();
  static const std::vector<FileNameRecord>& FileNames();

  // Failures: the n-th (0: every) window of the class (empty: any class) or dialog of the
  // template (0: any) is refused.
  static void FailWindows(const std::string& className, unsigned nth = 0);
  static void FailDialogs(int templateId, unsigned nth = 0);
  static void ClearWindowFailures();

  // Input. The cursor rests where it was last put; samples replace that until they run out.
  static void SetCursor(int x, int y, bool button = false);
  static void SetCursorSamples(std::vector<CursorSample> samples);
  static std::size_t RemainingCursorSamples();
  static DWORD Milliseconds();
  // Moves the clock on without touching the samples (the host's ticks do this).
  static void AdvanceClock(DWORD milliseconds);

  // Controls, as a user works them. Each returns what the notified window answered; aimed at a
  // window of another kind (a button given as a combo box), it does nothing and returns 0.
  // List view: selects the row (only it), puts the cursor on the cell and sends NM_DBLCLK.
  static LRESULT DoubleClick(HWND list, int row, int subItem);
  // List view: selects the row, puts the cursor on it with the button down, then follows the
  // samples; sends LVN_BEGINDRAG.
  static LRESULT Drag(HWND list, int row, std::vector<CursorSample> samples);
  static void SelectRow(HWND list, int row);  // -1 clears the selection
  // Edit: appends the text (within the limit) and sends EN_CHANGE.
  static LRESULT Type(HWND edit, const std::string& text);
  static LRESULT Click(HWND button);
  static LRESULT Select(HWND combo, int index);

  // Windows.
  static std::vector<HWND> TopLevelWindows();  // topmost first
  static std::size_t WindowCount();            // without the desktop
  static std::string Text(HWND window);        // UTF-8
  static std::string ClassName(HWND window);
  // Dispatches every queued message; returns how many.
  static int DispatchPosted();

  // The message loop. The event runs once the virtual clock reaches the time (milliseconds
  // from the start); an idle GetMessage moves the clock on to it as to a timer.
  static void At(DWORD milliseconds, std::function<void()> event);
  // How often GetMessage found nothing queued, due or scripted, and ended the loop.
  static int Stalls();
  static std::size_t TimerCount();  // timers set and not killed (of live windows)

  // Graphics.
  static std::size_t LiveGdiObjects();  // created by the program and not deleted
  static std::size_t LiveDeviceContexts();
  static const std::vector<DrawRecord>& DrawLog();
  static void ClearDrawLog();
  // What the window shows of its own drawing: the calls on its device contexts since it was
  // last painted whole (BeginPaint, an owner-drawn control's whole drawing, or a fill of its
  // whole client area). Kept apart from the log, which ClearDrawLog empties.
  static std::vector<DrawRecord> WindowDrawing(HWND window);
  // Whether every line drawn with R2_NOT was drawn an even number of times (erased again).
  static bool InvertedLinesErased();
  // Misuse the real system would not report either (deleting a selected object, ...).
  static const std::vector<std::string>& GdiFaults();
};

}  // namespace win
