/*
 * Shows the modal dialog that picks the CSV file, the template and the record range of a batch,
 * and copies them into the sequencer's globals. The dialog is filled from the globals when it
 * opens. The two path fields change only through the browse and clear buttons, while the record
 * numbers are typed. On OK the range is checked first and then the path lengths. The globals are
 * written only after both pass, so a refusal leaves the settings untouched and the dialog open.
 */
#include "datamerge/sequencer/RecordRangeDialog.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/PlatformText.h"
#include "datamerge/sequencer/SequencerGlobals.h"
#include "datamerge/sequencer/SequencerSettings.h"
#include "frame/Alerts.h"

namespace {

constexpr int kFileBufferSize = 260;
constexpr int kNumberTextSize = 32;
// Filters as the system dialog takes them: description, pattern, ..., and an empty pair end.
constexpr char kCsvFilter[] = "*.csv\0*.csv\0";
// Each pair is the shown text, then the pattern; the literal's own closing NUL after the last pair
// gives the empty pair that ends the list.
constexpr char kTemplateFilter[] = "*.ai\0*.ai\0*.eps\0*.eps\0*.pdf\0*.pdf\0";
constexpr DWORD kCsvFilterIndex = 1;
// The filter index counts pairs from 1, so 3 picks the third pair of the template filter.
constexpr DWORD kTemplateFilterIndex = 3;  // *.pdf

// Runs the system open dialog and puts the chosen file's full path into the target control only
// when a file was chosen; a cancel leaves the control as it was, and the dialog accepts only an
// existing file.
void ChooseFile(HWND dialog, const char* filter, DWORD filterIndex, int target) {
  char file[kFileBufferSize] = {};
  char title[kFileBufferSize] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = filterIndex;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (GetOpenFileNameA(&ofn)) SetDlgItemTextA(dialog, target, file);
}

// The path shown in the control, whole: a file dialog gives paths longer than the settings keep.
std::string ReadPath(HWND dialog, int id) {
  char text[kFileBufferSize + 1] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// A path that the settings file would not give back is refused, as the reversed range is:
// saved, it would come back as the default after a restart.
bool RefuseLongPath(const std::string& path, const char* what) {
  // kSequencerSavedPathMax is 255 minus the ten bytes of csvpath="", so 245: a 245-byte path
  // passes, while a 246-byte one is refused with its size shown.
  if (path.size() <= kSequencerSavedPathMax) return false;
  char text[256];
  std::snprintf(text, sizeof text, "%sが長すぎます (%zu バイト)。\r\n%zu バイトまでのパスを指定して下さい。", what, path.size(),
                kSequencerSavedPathMax);
  ShowMessageAlert(datamerge::PlatformText(text).c_str());
  return true;
}

int32_t ReadNumber(HWND dialog, int id) {
  char text[kNumberTextSize] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  // Text that is no number reads as 0, and digits followed by other text read as their leading
  // number, so "12a" gives 12.
  return std::atoi(text);
}

void ShowNumber(HWND dialog, int id, int32_t value) {
  char text[kNumberTextSize];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  SetDlgItemTextA(dialog, id, text);
}

}  // namespace

// Returns the value handed to EndDialog: 1 for OK, 2 for Cancel.
INT_PTR ShowRecordRangeDialog(MessageData* message) {
  return DialogBoxParamW(datamerge::FindPluginInstance(message->self), MAKEINTRESOURCEW(kRecordRangeDialogId),
                         nullptr, RecordRangeDialogProc, 0);
}

INT_PTR CALLBACK RecordRangeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // The globals are fetched again for each message; without them the dialog handles nothing.
  SequencerGlobals* g = Sequencer();
  if (g == nullptr) return FALSE;
  if (message == WM_INITDIALOG) {
    datamerge::CenterDialogOnDesktop(dialog);
    // The stored paths are in the system code page, as the A forms of the control calls take them.
    SetDlgItemTextA(dialog, kCsvPathText, g->csvpath);
    SetDlgItemTextA(dialog, kTemplatePathText, g->aippath);
    ShowNumber(dialog, kStartRecordEdit, g->startRecord);
    ShowNumber(dialog, kEndRecordEdit, g->endRecord);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: {
      // With start 5 and end 3 the dialog refuses and stays open; start 3 and end 3 pass and make
      // one record.
      if (ReadNumber(dialog, kStartRecordEdit) > ReadNumber(dialog, kEndRecordEdit)) {
        // A reversed range would still make one output of the start record.
        ShowMessageAlert(datamerge::PlatformText("開始レコードが終了レコードより後になっています。\r\n"
                                                 "レコード番号を確認して下さい。")
                             .c_str());
        return TRUE;
      }
      // Both paths are read before any length check, so neither field is stored unless both fit.
      const std::string csv = ReadPath(dialog, kCsvPathText), tpl = ReadPath(dialog, kTemplatePathText);
      if (RefuseLongPath(csv, "差し込みファイル名 (CSV) ") || RefuseLongPath(tpl, "雛形ファイル名 (AI) ")) return TRUE;
      // The checks above keep each path at 245 bytes or less, inside the 256-byte fields, so these
      // copies do not cut.
      std::snprintf(g->csvpath, sizeof g->csvpath, "%s", csv.c_str());
      std::snprintf(g->aippath, sizeof g->aippath, "%s", tpl.c_str());
      g->startRecord = ReadNumber(dialog, kStartRecordEdit);
      g->endRecord = ReadNumber(dialog, kEndRecordEdit);
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL:
      EndDialog(dialog, 2);
      return TRUE;
    case kCsvBrowseButton:
      ChooseFile(dialog, kCsvFilter, kCsvFilterIndex, kCsvPathText);
      return TRUE;
    case kTemplateBrowseButton:
      ChooseFile(dialog, kTemplateFilter, kTemplateFilterIndex, kTemplatePathText);
      return TRUE;
    // An emptied path passes the length check and is stored empty.
    case kCsvClearButton:
      SetDlgItemTextA(dialog, kCsvPathText, "");
      return TRUE;
    case kTemplateClearButton:
      SetDlgItemTextA(dialog, kTemplatePathText, "");
      return TRUE;
    default:
      return FALSE;
  }
}
