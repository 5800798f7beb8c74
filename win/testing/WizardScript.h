#pragma once
// What tests and the installer's runner use beyond windows and dialogs: keys held down,
// painting of what waits for it, and the answers of the shell's folder browser.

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
};

}  // namespace win
