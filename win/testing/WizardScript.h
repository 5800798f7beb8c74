#pragma once
// What tests and the installer's runner use beyond windows and dialogs: keys held down,
// painting of what waits for it, and the answers of the shell's folder browser.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win {

struct BrowseRecord {
  std::string title;      // UTF-8
  std::string selection;  // what the program selected when the browser opened (UTF-8)
  std::optional<std::string> answer;  // nullopt: cancelled
  bool unanswered = false;
};

struct WizardScript {
  static void Reset();
  // Holds a key down (GetKeyState reports it) until released.
  static void SetKeyDown(int virtualKey, bool down);
  // Paints every window that waits for it, as an empty queue does; returns how many.
  static int PaintPending();
  // The folder browser takes the answers in order: a folder (UTF-8) or nullopt for Cancel.
  // Without an answer it ends as cancelled.
  static void AnswerBrowse(std::optional<std::string> folder);
  static std::size_t PendingBrowseAnswers();
  static const std::vector<BrowseRecord>& Browses();

  // Input a user gives while the program waits: each action runs, in order, when GetMessage
  // finds nothing queued or due; a pause lets that much time pass (timers fire) before the
  // next action.
  static void AddInput(std::function<void()> action);
  static void AddPause(DWORD milliseconds);
  static std::size_t PendingInput();
  // A key pressed on the focused window (WM_SYSKEYDOWN with Alt); Shift is held until the
  // next input.
  static void PressKey(int virtualKey, bool alt = false, bool shift = false);
};

}  // namespace win
