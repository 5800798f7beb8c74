// The drive buttons, the switch button, the check of the install directory and of running
// host programs.

#include "installer/hosts/SetupChecks.h"

#include <tlhelp32.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "installer/hosts/FreeSpace.h"
#include "installer/hosts/HostSearch.h"
#include "installer/wizard/MessageBox.h"
#include "installer/script/MessageCatalog.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/Paths.h"
#include "installer/script/Settings.h"
#include "installer/wizard/Wizard.h"

namespace cairnset {
namespace {

constexpr int kMessageCaptionKey = 306;
constexpr int kBadDirectoryMessage = 1033;
constexpr MessageBoxType kNotice = 0x40;

const char* MessageCaption() { return g_setup->buttonTexts[kMessageCaptionKey - 303]; }

HWND DirectoryBox() {
  return g_setup->mainWindow != nullptr ? GetDlgItem(g_setup->mainWindow, kDirectoryBox) : nullptr;
}

void ReadDirectory(char* text) {
  text[0] = 0;
  if (HWND box = DirectoryBox()) GetWindowTextA(box, text, kTextSize);
}

void WriteDirectory(const char* text) {
  if (HWND box = DirectoryBox()) SetWindowTextA(box, text);
}

// Whether the text names one of the two programs; the comparison ignores case, as the
// system's own file names do, and starts only where a character of the system's names does.
bool Names(std::string_view text, std::string_view program) {
  for (std::size_t at = 0; at + program.size() <= text.size();
       at += static_cast<std::size_t>(CharBytes(text, at, Reading::kSystem)))
    if (IsWord(text.substr(at, program.size()), program)) return true;
  return false;
}

}  // namespace

void OnDriveButton(int drive) {
  SetupState& s = *g_setup;
  char text[kTextSize];
  ReadDirectory(text);
  if (text[0] == 0 || text[1] != ':') std::strcpy(text, "A:\\");
  text[0] = static_cast<char>('A' + drive);
  WriteDirectory(text);
  UpdateFreeSpace();
  s.currentHost = 0;
  s.hostCount = 0;
  if (s.spaceAvailable > 0 && SearchHosts()) WriteDirectory(s.hosts[s.currentHost].folder);
  BuildOptionList();
  if (s.mainWindow != nullptr)
    EnableWindow(GetDlgItem(s.mainWindow, kForwardButton), !(s.hostCount == 0 && s.searchKey[0] != 0));
}

void NextHostInstallation() {
  SetupState& s = *g_setup;
  if (s.hostCount <= 1) return;
  s.currentHost = (s.currentHost + 1) % s.hostCount;
  WriteDirectory(s.hosts[s.currentHost].folder);
  BuildOptionList();
}

int ValidateInstallDir() {
  SetupState& s = *g_setup;
  if (s.searchKey[0] == 0) return 1;
  char text[kTextSize];
  ReadDirectory(text);
  // The box's text is the system's: read in its code page from the start (the second byte of
  // ル, 0x83 0x8B, could lead a character, but it ends one; that of 表 is no backslash).
  DropLastBackslash(text);
  const std::string_view typed(text);
  bool valid = true;
  for (std::size_t i = 0; i < typed.size();) {
    const int bytes = CharBytes(typed, i, Reading::kSystem);
    const char c = typed[i];
    if (bytes == 1 && ((c == ':' && i >= 2) || c == '*' || c == '?' || c == '/' || c == '<' || c == '>')) valid = false;
    i += static_cast<std::size_t>(bytes);
  }
  if (s.installMode >= 1 && s.installMode <= 3) {
    // The folder that will hold the install directory must exist, not the directory itself.
    std::size_t last = LastBackslash(text, Reading::kSystem);
    if (last != std::string_view::npos && last >= 1) text[last] = 0;
    std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == ':' && n + 1 < kTextSize) std::strcat(text, "\\");
  }
  if (valid && s.spaceAvailable > 0) {
    DWORD attributes = GetFileAttributesA(text);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 1;
  }
  char format[kTextSize], message[kTextSize * 2];
  GetMessageText(kBadDirectoryMessage, format);
  std::snprintf(message, sizeof message, format, text);
  char shown[kTextSize];
  CopyText(shown, kTextSize, message, Reading::kScript);
  ShowMessageBox(shown, MessageCaption(), kNotice);
  return 0;
}

int CheckHostRunning() {
  SetupState& s = *g_setup;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  bool illustrator = Names(s.searchKey, "Illustrator.exe");
  bool indesign = Names(s.searchKey, "InDesign.exe");
  bool running = false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !running; more = Process32Next(snapshot, &entry)) {
    if (illustrator && IsWord(entry.szExeFile, "Illustrator.exe")) running = true;
    if (indesign && IsWord(entry.szExeFile, "InDesign.exe")) running = true;
  }
  CloseHandle(snapshot);
  if (!running) return 1;
  char message[kTextSize * 3];
  if (s.languageOffset == kJapanese)
    std::snprintf(message, sizeof message,
                  "%s \x82\xAA\x8BN\x93\xAE\x92\x86\x82\xC5\x82\xB7\x81"
                  "B\x0D\x8BN\x93\xAE\x92\x86\x82\xCC %s \x82\xF0\x82\xB7\x82\xD7\x82\xC4\x8FI\x97\xB9\x82\xB5\x82\xC4"
                  "\x82\xAD\x82\xBE\x82\xB3\x82\xA2",
                  s.searchKey, s.searchKey);
  else
    std::snprintf(message, sizeof message, "Please close \"%s\" to continue.", s.searchKey);
  char shown[kTextSize];
  CopyText(shown, kTextSize, message, Reading::kScript);
  ShowMessageBox(shown, MessageCaption(), kNotice);
  return 0;
}

}  // namespace cairnset
