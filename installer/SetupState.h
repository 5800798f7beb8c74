#pragma once
// The installer's single state block: allocated zero-filled at start-up and reached by every
// part of the program through one pointer. Texts are NUL-terminated bytes: those of the
// script in the code page of its language, the folders and paths of the system in the
// system's (installer/TextReading.h); fixed sizes are part of the behaviour (cuts, table
// limits).

#include <windows.h>

#include <cstdint>

namespace cairnset {

constexpr int kTextSize = 512;     // every text field and token buffer
constexpr int kTableSize = 100;    // options, install modes, disk runs
constexpr int kHostTableSize = 20;
constexpr int kMaxScriptBytes = 64000;
constexpr int kButtonTextSize = 17;
constexpr int kErrorFormatSize = 65;

// Language offsets: they select the catalogue block.
constexpr int kJapanese = 0;
constexpr int kEnglish = 100;
constexpr int kKorean = 500;

struct OptionEntry {
  int16_t control;  // 1000 + n
  int32_t sizeKb;
  char caption[kTextSize];
};

struct ModeEntry {
  int16_t control;  // 1300 + n
  int32_t value;    // always 0
  char pattern[kTextSize];
};

struct HostEntry {
  int16_t major;
  int16_t minor;
  int16_t spare;
  int16_t is64;
  int16_t language;
  char folder[kTextSize];
};

struct SetupState {
  HINSTANCE instance;
  HWND mainWindow;  // null once the window starts to close
  void* ddeConversation;
  int32_t searchCount;
  int32_t searchShown;
  int16_t optionCount;
  OptionEntry options[kTableSize];
  int16_t modeCount;
  ModeEntry modes[kTableSize];
  HFONT dialogFont;
  HFONT textFont;
  COLORREF background;
  int16_t page;  // -1 before the first page
  HWND lastFocus;
  int32_t charWidth;
  int32_t lineHeight;
  char programFolder[kTextSize];
  char searchKey[kTextSize];
  int32_t quitRequest;  // 0 none, 1 close at the next message, 2 requested
  char findMessage[kTextSize];
  HostEntry hosts[kHostTableSize];
  HGLOBAL catalog;  // records {key, length with NUL, text}
  int32_t catalogLength;
  HGLOBAL boxTemplate;
  HGLOBAL coverPicture;
  HPALETTE coverPalette;
  int16_t coverColours;
  HDC checkDc;
  HDC maskDc;
  HBITMAP checkBitmap;
  HBITMAP maskBitmap;
  HBITMAP checkDcOld;
  HBITMAP maskDcOld;
  HICON diskIcons[2];
  int32_t installSet;
  int32_t installMode;  // 1 to 5
  int32_t checkedHostRow;
  int32_t descriptorField;
  int32_t languageOffset;
  int32_t coverPage;
  int32_t confirm;
  char installDir[kTextSize];  // $A
  char agreement1[kTextSize];
  char agreement2[kTextSize];
  char* script;
  int32_t scriptLength;
  int32_t scriptCut;  // 1 when the file was longer than the buffer: its last line may be partial
  int32_t commandCounter;  // -1 until the installation starts
  int32_t commandTotal;
  int32_t failedCommands;  // commands that could not do all their work, for the closing report
  int32_t yesToAll;
  int32_t configChanged;
  int32_t autoexecChanged;
  int32_t winIniChanged;
  int32_t systemIniChanged;
  char comment[kTextSize];
  char status[kTextSize];
  int32_t busy;
  int32_t waiting;
  // Byte offsets into the script, -1 when absent; cursor is shared by every reader.
  int32_t mcommentPos;
  int32_t scommentPos;
  int32_t ocommentPos;
  int32_t installPos;
  int32_t deletePos;
  int32_t cursor;
  int32_t diskCounts[kTableSize];
  int32_t lastDisk;
  int32_t currentDisk;
  int32_t currentHost;
  int32_t hostCount;
  HWND optionList;
  HWND highlightedRow;
  int32_t focusedRow;  // control number, -1 none
  int32_t rowCount;
  HGLOBAL rows;  // ListRow table
  int32_t highestHostRow;
  int32_t highestOptionRow;
  int32_t lastDriveButton;
  RECT frameA;
  RECT frameB;
  RECT spaceLine;
  int32_t spaceRequired;   // KB
  int32_t spaceAvailable;  // KB
  int32_t spaceDrive;      // 1 = A, -1 none
  void* registryKey;
  char buttonTexts[15][kButtonTextSize];  // keys 303 to 317
  char errorFormat[kErrorFormatSize];     // key 318
  char agreeText[kButtonTextSize];
  char disagreeText[kButtonTextSize];
  char boxText[kTextSize];
  char boxCaption[kTextSize];
  uint32_t boxType;
  int32_t versionMin;
  int32_t versionMax;
  int32_t activeCheck;
};

extern SetupState* g_setup;

// Allocates the block zero-filled (replacing and freeing any earlier one) and sets the
// fields whose start-up value is not 0: page, rows and positions -1, line height 16,
// character width 8, command counter -1, a row table of ten rows. Returns null when memory
// runs out.
SetupState* CreateSetupState(HINSTANCE instance);
// Frees the block with the script, catalogue and row table it owns; g_setup becomes null.
void FreeSetupState();

}  // namespace cairnset
