// The message box of dialog template 1001 and its two procedures.

#include "installer/wizard/MessageBox.h"

#include <dbt.h>

#include "installer/script/MessageCatalog.h"
#include "installer/wizard/Resources.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

// Eight button sets, picked by type & 7. Each entry holds a text key, a value (used as control id
// and dialog result) and x. Buttons are 100 wide and 112 apart: a lone button at 129 and a pair at
// 73 and 185 both centre on 179, half of 358, while the four-button set needs the 470 width.
const BoxButtonSet kSets[8] = {
    {1, {{316, 1, 129}}},
    {2, {{313, 1, 73}, {314, 2, 185}}},
    {3, {{308, 3, 17}, {309, 4, 129}, {310, 5, 241}}},
    {3, {{313, 1, 17}, {315, kAllButton, 129}, {314, 2, 241}}},
    {2, {{311, 6, 73}, {312, 7, 185}}},
    {2, {{309, 4, 73}, {314, 2, 185}}},
    {3, {{313, 1, 17}, {314, 2, 129}, {308, 3, 241}}},
    {4, {{313, 1, 17}, {315, kAllButton, 129}, {314, 2, 241}, {308, 3, 353}}},
};

const char* ButtonText(int key) {
  // Keys 303 to 317 index texts 0 to 14; any other key, or no state, gives an empty text.
  if (g_setup == nullptr || key < 303 || key > 317) return "";
  return g_setup->buttonTexts[key - 303];
}

bool IsButtonOfSet(const BoxButtonSet& set, int id) {
  for (int i = 0; i < set.count; ++i)
    if (set.buttons[i].value == id) return true;
  return false;
}

void InitBox(HWND dialog, int extraHeight) {
  MessageBoxType type = g_setup->boxType;
  const BoxButtonSet& set = ButtonSetOf(type);
  int width = MessageBoxWidth(type);
  int height = GetSystemMetrics(SM_CYCAPTION) + extraHeight;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // The box is made topmost and centred on the screen.
  SetWindowPos(dialog, HWND_TOPMOST, x, y, width, height, 0);
  // An empty caption keeps the template's title.
  if (g_setup->boxCaption[0] != 0) SetWindowTextA(dialog, g_setup->boxCaption);
  HWND focus = nullptr;
  for (int i = 0; i < set.count; ++i) {
    const BoxButton& b = set.buttons[i];
    // Each button's control id is its value, so the WM_COMMAND id is the value that ends the
    // dialog. Buttons sit at y 136 and are lineHeight + 10 high.
    HWND button = CreateWindowExA(0, "BUTTON", ButtonText(b.key), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                  b.x, 136, 100, g_setup->lineHeight + 10, dialog,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(b.value)), g_setup->instance, nullptr);
    if (i == DefaultButtonIndex(type)) focus = button;
  }
  if (focus != nullptr) SetFocus(focus);
}

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int extraHeight) {
  switch (message) {
    case WM_INITDIALOG:
      InitBox(dialog, extraHeight);
      return FALSE;  // the focus is set
    case WM_PAINT:
      PaintMessageBox(dialog);
      return FALSE;
    case WM_DRAWITEM:
      DrawSetupButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), kMessageBoxStyle);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      const BoxButtonSet& set = ButtonSetOf(g_setup->boxType);
      // A set button or Escape (IDCANCEL) ends the box and returns that id.
      if (IsButtonOfSet(set, id) || id == IDCANCEL) {
        EndDialog(dialog, id);  // Escape comes as IDCANCEL: 2, whatever the set
        return TRUE;
      }
      if (id == IDOK) {
        // Enter in a set without OK presses the focused button.
        HWND focus = GetFocus();
        // A focused window counts only if it is a child of this dialog; otherwise the id is 0.
        int focused = focus != nullptr && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
        if (IsButtonOfSet(set, focused)) EndDialog(dialog, focused);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

int RunBox(const char* text, const char* caption, MessageBoxType type, DLGPROC proc) {
  if (g_setup == nullptr) return -1;
  // Text and caption are copied into the state because the box procedures paint from there; a null
  // becomes an empty string.
  CopyText(g_setup->boxText, kTextSize, text != nullptr ? text : "", Reading::kScript);
  CopyText(g_setup->boxCaption, kTextSize, caption != nullptr ? caption : "", Reading::kScript);
  g_setup->boxType = type;
  // The main window owns the box only while it is visible.
  HWND owner = g_setup->mainWindow != nullptr && IsWindowVisible(g_setup->mainWindow) ? g_setup->mainWindow : nullptr;
  return static_cast<int>(
      DialogBoxParamA(ProgramResources(), MAKEINTRESOURCEA(kMessageBoxTemplate), owner, proc, 0));
}

}  // namespace

const BoxButtonSet& ButtonSetOf(MessageBoxType type) { return kSets[type & 7]; }
// Only the four-button set 7 is wider.
int MessageBoxWidth(MessageBoxType type) { return (type & 7) == 7 ? 470 : 358; }

int DefaultButtonIndex(MessageBoxType type) {
  // Bits 8 and 9 give the default button. For example, type 0x203 picks set 3, which has three
  // buttons, and gives index 2; index 3 in that set falls back to 0.
  int index = static_cast<int>((type >> 8) & 3);
  return index < ButtonSetOf(type).count ? index : 0;
}

int MessageBoxIcon(MessageBoxType type) {
  // Bits 4 to 6 give the icon; 0x50 to 0x70 give 0, no icon.
  int icon = static_cast<int>(type & 0x70);
  return icon >= 0x10 && icon <= 0x40 ? icon : 0;
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The plain box is 180 pixels below the caption, 7 more than the prompt box.
  return BoxProc(dialog, message, wParam, lParam, 180);
}

INT_PTR CALLBACK MessageBoxButtonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // A device arrival ends the prompt box with result 1 without any button press.
  if (message == WM_DEVICECHANGE && wParam == DBT_DEVICEARRIVAL) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  return BoxProc(dialog, message, wParam, lParam, 173);
}

int ShowMessageBox(const char* text, const char* caption, MessageBoxType type) {
  return RunBox(text, caption, type, MessageBoxProc);
}

int ShowPromptBox(const char* text, const char* caption, MessageBoxType type) {
  return RunBox(text, caption, type, MessageBoxButtonProc);
}

void LoadButtonTexts() {
  if (g_setup == nullptr) return;
  // Each of the 15 button keys is shifted by the language offset to find its text.
  for (int key = 303; key <= 317; ++key)
    LookupMessage(key + g_setup->languageOffset, g_setup->buttonTexts[key - 303], kButtonTextSize);
  LookupMessage(318 + g_setup->languageOffset, g_setup->errorFormat, kErrorFormatSize);
  // The words 同意する and 同意しない (also on a Korean page), in the bytes of the language's
  // code page like every other text of its block.
  static const struct {
    int language;
    const char* agree;
    const char* disagree;
  } kAgreement[] = {
      {kJapanese, "B\x93\xAF\x88\xD3\x82\xB7\x82\xE9", "B\x93\xAF\x88\xD3\x82\xB5\x82\xC8\x82\xA2"},
      {kEnglish, "BAgree", "BDisagree"},
      {kKorean, "B\xD4\xD2\xEB\xF2\xAA\xB9\xAA\xEB", "B\xD4\xD2\xEB\xF2\xAA\xB7\xAA\xCA\xAA\xA4"},
  };
  // The first row is used when the language offset matches no row.
  const auto* words = &kAgreement[0];
  for (const auto& row : kAgreement)
    if (row.language == g_setup->languageOffset) words = &row;
  // Both texts start with 'B', the push button kind letter that DrawSetupButton reads.
  CopyText(g_setup->agreeText, kButtonTextSize, words->agree, Reading::kScript);
  CopyText(g_setup->disagreeText, kButtonTextSize, words->disagree, Reading::kScript);
}

}  // namespace cairnset
