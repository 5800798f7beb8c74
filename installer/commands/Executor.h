#pragma once
// The command executor: the start of the installation, one script command per timer tick,
// the overwrite question the file commands share, and the closing report.

#include <windows.h>

#include <initializer_list>
#include <string>

namespace cairnset {

// What the executor needs of the wizard and of the message loop. Until the wizard sets its
// own, showing a page only stores it, the status line is not drawn and a message is
// translated and dispatched.
struct InstallSeams {
  void (*showPage)(int page) = nullptr;
  void (*drawStatus)(HWND window) = nullptr;
  void (*filterMessage)(MSG* message) = nullptr;
};
void SetInstallSeams(const InstallSeams& seams);
// The seams set last (all null until some are set).
const InstallSeams& CurrentInstallSeams();
void ShowInstallPage(int page);
// Redraws the status line at once.
void RedrawStatus();
void PassMessage(MSG* message);

// Fills a catalogue format: each "%s" takes the next text, "%d" and "%ld" the next number;
// placeholders without a value stay empty. At most size - 1 bytes.
void FormatText(char* out, int size, const char* format, std::initializer_list<const char*> texts,
                std::initializer_list<long> numbers = {});
// The catalogue text of the key filled with the texts.
std::string MessageOf(int key, std::initializer_list<const char*> texts = {});
// Makes the status text the message of the key, filled with the texts.
void SetStatus(int key, std::initializer_list<const char*> texts = {});
// A box captioned "Message" (key 306) of the chosen language.
int ShowSetupBox(const std::string& text, uint32_t type);
// The abort question (message 1001, caption key 307): true when the user says Yes.
bool ConfirmAbort();

// Runs when the user confirms the set-up or options page; nothing once started.
void StartInstall();
// One timer tick: at most one command runs.
void RunNextCommand();
// The main window closes: the command timer stops, and an installation that started but did
// not reach its closing report is told as aborted.
void StopInstall(HWND window);
// 1 (4 after a retry) to write the file, 5 to skip it, 3 to stop.
int ConfirmOverwrite(const char* destination, const char* source, bool withAbort);
void FinishInstall();
// 1 when the file of the script path exists; otherwise a notice naming it (and its fallback,
// when that exists) and 0.
int ShowMissingSystemFileNotice(const char* path, const char* name, const char* fallbackName);

}  // namespace cairnset
