/*
 * Runs the two option dialogs of the script panel and moves values between their controls and the
 * ScriptOptions held in the plug-in's globals. The init functions fill each combo from consecutive
 * string-table entries, then select or check the stored values. OK reads the controls back into
 * the options and writes the options file, while Cancel leaves the options as they were. In the
 * barcode dialog, the object-type list shows either the barcode control range or the QR code
 * range. OK is refused while either item text holds a character the settings file cannot keep.
 */
#include "datamerge/script/ScriptOptionDialogs.h"

#include <cstdio>
#include <string>

#include "datamerge/common/PanelFrame.h"
#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/ScriptOptions.h"
#include "datamerge/script/ScriptGlobals.h"
#include "frame/text/UnicodeText.h"

namespace {

// These are buffer limits for loaded strings and read texts; each buffer adds one unit for the
// NUL.
constexpr int kListStringMax = 61;        // characters of a list entry
constexpr int kNumberTextMax = 78;        // characters read from a combo box's edit part
constexpr int kOptionTextUnitsMax = 255;  // units of an option text in its edit box, with the NUL

// Pairs one combo with the run of string ids that fills it, from first through first + count - 1.
struct ListFill {
  int control;
  UINT first;
  int count;
};

// The combos are filled in table order before any selection is made, so Select finds the entries
// already present.
constexpr ListFill kImageLists[] = {{kHorizontalList, kHorizontalStrings, 3}, {kVerticalList, kVerticalStrings, 3}};
constexpr ListFill kBarcodeLists[] = {
    {kObjectTypeList, kObjectTypeStrings, 2},       {kHorizontalList, kHorizontalStrings, 3},
    {kVerticalList, kVerticalStrings, 3},           {kBarcodeTypeList, kBarcodeTypeStrings, 29},
    {kMagnificationCombo, kMagnificationStrings, 19}, {kModuleHeightCombo, kModuleHeightStrings, 14},
    {kEccLevelList, kEccLevelStrings, 4},           {kVersionList, kVersionStrings, 41},
    {kEncodeModeList, kEncodeModeStrings, 6},       {kCellSizeCombo, kCellSizeStrings, 11},
};

datamerge::ScriptOptions& Options() { return ScriptPlugin()->options; }

// A value of -1 clears the selection. Positions count entries in the order they were added, so a
// skipped string shifts the later positions.
void Select(HWND dialog, int control, int16_t value) { SendDlgItemMessageW(dialog, control, CB_SETCURSEL, value, 0); }

// The list's selection; -1 when nothing is selected.
int16_t Selection(HWND dialog, int control) {
  // CB_ERR is -1, so "no selection" still reads as -1 after the narrowing.
  return static_cast<int16_t>(SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0));
}

void Check(HWND dialog, int control, int16_t value) { CheckDlgButton(dialog, control, value != 0 ? BST_CHECKED : BST_UNCHECKED); }
int16_t Checked(HWND dialog, int control) { return IsDlgButtonChecked(dialog, control) == BST_CHECKED ? 1 : 0; }

void SetUtf8Text(HWND dialog, int control, const char* text) {
  char16_t units[kOptionTextUnitsMax + 1] = {};
  Utf8ToUtf16(text, units, kOptionTextUnitsMax + 1);
  SetDlgItemTextW(dialog, control, reinterpret_cast<LPCWSTR>(units));
}

// The control's text as UTF-8, read up to max units.
std::string Utf8Text(HWND dialog, int control, int max) {
  // A UTF-16 unit needs at most three UTF-8 bytes, so max * 3 + 1 bytes hold the converted text
  // and its NUL.
  std::u16string units(static_cast<std::size_t>(max) + 1, u'\0');
  GetDlgItemTextW(dialog, control, reinterpret_cast<LPWSTR>(units.data()), max + 1);
  std::string bytes(static_cast<std::size_t>(max) * 3 + 1, '\0');
  Utf16ToUtf8(units.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  // Returning c_str() cuts the string at the first NUL, which drops the unused zero tail.
  return bytes.c_str();
}

void SetNumber(HWND dialog, int control, const char* format, float value) {
  char text[64];
  // With "%gmm", 0.75 is shown as "0.75mm"; because %g drops trailing zeros, 2.0 is shown as
  // "2mm".
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  SetDlgItemTextA(dialog, control, text);
}

// A trailing unit ("0.75mm") is left out by the reading.
float Number(HWND dialog, int control) { return datamerge::ReadOptionReal(Utf8Text(dialog, control, kNumberTextMax)); }

// The barcode group for kind 0, the QR code group for kind 1, neither for anything else.
void ShowObjectGroup(HWND dialog, int kind) {
  // Controls 22 to 36 form the barcode group and 37 to 47 the QR group. A kind of -1 (no
  // selection) hides both, and ids the dialog lacks are skipped.
  for (int id = kBarcodeFirstControl; id <= kBarcodeLastControl; ++id)
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, kind == 0 ? SW_SHOW : SW_HIDE);
  for (int id = kQrFirstControl; id <= kQrLastControl; ++id)
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, kind == 1 ? SW_SHOW : SW_HIDE);
}

// A double quote would end the option's value in the settings file and the ITEM attribute early;
// the file's reader drops a TAB, and a line break would end the line.
bool RefuseUnsavedText(HWND dialog, int control) {
  // Reads at most 254 units, the same length that OK stores, so the check covers exactly the text
  // that would be saved.
  const std::string text = Utf8Text(dialog, control, kOptionTextUnitsMax - 1);
  const char16_t* message = nullptr;
  if (text.find('"') != std::string::npos) message = u"アイテムにはダブルクォート (\") を使えません。";
  else if (text.find_first_of("\t\r\n") != std::string::npos) message = u"アイテムにはタブや改行を使えません。";
  if (message == nullptr) return false;
  MessageBoxW(dialog, reinterpret_cast<LPCWSTR>(message), reinterpret_cast<LPCWSTR>(u"オプション"),
              MB_OK | MB_ICONEXCLAMATION);
  // Focus goes back to the offending edit box, and returning true makes the OK handler keep the
  // dialog open.
  SetFocus(GetDlgItem(dialog, control));
  return true;
}

void InitImageDialog(HWND dialog) {
  const datamerge::ScriptOptions& o = Options();
  datamerge::CenterDialogOnDesktop(dialog);
  for (const ListFill& list : kImageLists) FillComboFromStrings(dialog, list.control, list.first, list.count);
  Select(dialog, kHorizontalList, o.horizontal_alignment);
  Select(dialog, kVerticalList, o.vertical_alignment);
  Check(dialog, kLinkImageCheck, o.place_linkimage);
}

void InitBarcodeDialog(HWND dialog) {
  const datamerge::ScriptOptions& o = Options();
  datamerge::CenterDialogOnDesktop(dialog);
  for (const ListFill& list : kBarcodeLists) FillComboFromStrings(dialog, list.control, list.first, list.count);
  Select(dialog, kObjectTypeList, o.objtype);
  Select(dialog, kHorizontalList, o.horizontal_alignment);
  Select(dialog, kVerticalList, o.vertical_alignment);
  Select(dialog, kEccLevelList, o.qrcode_qr_ecclevel);
  Select(dialog, kVersionList, o.qrcode_qr_version);
  Select(dialog, kEncodeModeList, o.qrcode_qr_encodemode);
  SetNumber(dialog, kCellSizeCombo, "%gmm", o.qrcode_qr_cellsize);
  Check(dialog, kQrHumanReadableCheck, o.qrcode_qr_showhrtext);
  SetUtf8Text(dialog, kQrItemEdit, o.qrcode_qr_option_text);
  Select(dialog, kBarcodeTypeList, o.barcode_barcode_type);
  SetNumber(dialog, kMagnificationCombo, "%g", o.barcode_barcode_size);
  SetNumber(dialog, kModuleHeightCombo, "%g", o.barcode_barcode_trunc_height);
  SetUtf8Text(dialog, kBarcodeItemEdit, o.barcode_barcode_option_text);
  Check(dialog, kHumanReadableCheck, o.barcode_barcode_fuse_ocr_text);
  Check(dialog, kCheckDigitCheck, o.barcode_barcode_fuse_check_digit);
  Check(dialog, kFixedHeightCheck, o.barcode_barcode_fuse_trunc_height);
  // The group is shown last, after the stored object type has been selected, so the visible
  // controls match that selection.
  ShowObjectGroup(dialog, o.objtype);
}

void StoreBarcodeDialog(HWND dialog) {
  datamerge::ScriptOptions& o = Options();
  // Both the barcode values and the QR values are stored whatever object type is selected, so
  // values entered before switching the type are kept.
  o.objtype = Selection(dialog, kObjectTypeList);
  o.horizontal_alignment = Selection(dialog, kHorizontalList);
  o.vertical_alignment = Selection(dialog, kVerticalList);
  o.barcode_barcode_type = Selection(dialog, kBarcodeTypeList);
  o.barcode_barcode_size = Number(dialog, kMagnificationCombo);
  o.barcode_barcode_trunc_height = Number(dialog, kModuleHeightCombo);
  datamerge::SetOptionText(o.barcode_barcode_option_text, Utf8Text(dialog, kBarcodeItemEdit, kOptionTextUnitsMax - 1));
  o.barcode_barcode_fuse_ocr_text = Checked(dialog, kHumanReadableCheck);
  o.barcode_barcode_fuse_check_digit = Checked(dialog, kCheckDigitCheck);
  o.barcode_barcode_fuse_trunc_height = Checked(dialog, kFixedHeightCheck);
  o.qrcode_qr_ecclevel = Selection(dialog, kEccLevelList);
  o.qrcode_qr_version = Selection(dialog, kVersionList);
  o.qrcode_qr_encodemode = Selection(dialog, kEncodeModeList);
  o.qrcode_qr_cellsize = Number(dialog, kCellSizeCombo);
  o.qrcode_qr_showhrtext = Checked(dialog, kQrHumanReadableCheck);
  datamerge::SetOptionText(o.qrcode_qr_option_text, Utf8Text(dialog, kQrItemEdit, kOptionTextUnitsMax - 1));
}

}  // namespace

// Any id other than 16053 gets the barcode procedure.
INT_PTR RunScriptOptionsDialog(int dialogId) {
  DLGPROC proc = dialogId == kImageOptionsDialogId ? ImageTagOptionsDialog : BarcodeTagOptionsDialog;
  return DialogBoxParamW(datamerge::PanelModuleInstance(), MAKEINTRESOURCEW(dialogId), nullptr, proc, 0);
}

INT_PTR CALLBACK ImageTagOptionsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // Without the plug-in's globals the dialog handles nothing, because every option access goes
  // through them.
  if (ScriptPlugin() == nullptr) return FALSE;
  if (message == WM_INITDIALOG) {
    InitImageDialog(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    datamerge::ScriptOptions& o = Options();
    o.horizontal_alignment = Selection(dialog, kHorizontalList);
    o.vertical_alignment = Selection(dialog, kVerticalList);
    o.place_linkimage = Checked(dialog, kLinkImageCheck);
    // The file is written only after the options are stored, so it holds what the dialog showed at
    // OK.
    WriteScriptOptions();
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 2);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK BarcodeTagOptionsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (ScriptPlugin() == nullptr) return FALSE;
  if (message == WM_INITDIALOG) {
    InitBarcodeDialog(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case kObjectTypeList:
      // Any command from the object-type list re-reads its selection and switches the visible
      // group at once.
      ShowObjectGroup(dialog, Selection(dialog, kObjectTypeList));
      return TRUE;
    case IDOK:
      // The barcode item is checked first, and the first refusal stops OK, so the options and the
      // file stay unchanged.
      if (RefuseUnsavedText(dialog, kBarcodeItemEdit) || RefuseUnsavedText(dialog, kQrItemEdit)) return TRUE;
      StoreBarcodeDialog(dialog);
      WriteScriptOptions();
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 2);
      return TRUE;
    default:
      return FALSE;
  }
}

void FillComboFromStrings(HWND dialog, int control, UINT first, int count) {
  for (int i = 0; i < count; ++i) {
    WCHAR text[kListStringMax + 1] = {};
    // Each entry is loaded from string first + i and cut to 61 characters. An entry starting with
    // '-' is not added, so the entries after it move up one position in the list.
    LoadStringW(datamerge::PanelModuleInstance(), first + static_cast<UINT>(i), text, kListStringMax + 1);
    if (text[0] != u'-') SendDlgItemMessageW(dialog, control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// Both functions go through ScriptPlugin(), so they need the globals block, which start-up has
// reset before reading.
void ReadScriptOptions() { datamerge::ReadScriptOptionsFile(ScriptPlugin()->options); }

void WriteScriptOptions() { datamerge::WriteScriptOptionsFile(ScriptPlugin()->options); }
