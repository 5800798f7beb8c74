// The option dialogs of the flyout menu: 16053 for image scripts, 16054 for barcode and QR code
// scripts. Each fills its lists from the plug-in's string tables, and OK stores the choices in
// the options and writes them to FOLIX2Script.ini.
#pragma once

#include <windows.h>

#include <cstdint>

inline constexpr int kImageOptionsDialogId = 16053;
inline constexpr int kBarcodeOptionsDialogId = 16054;

enum ScriptOptionControl : int {
  kObjectTypeList = 4,
  kHorizontalList = 6,
  kVerticalList = 8,
  kLinkImageCheck = 9,  // 16053 only
  kBarcodeFirstControl = 22,
  kBarcodeTypeList = 23,
  kMagnificationCombo = 25,
  kModuleHeightCombo = 28,
  kBarcodeItemEdit = 33,
  kHumanReadableCheck = 34,
  kCheckDigitCheck = 35,
  kFixedHeightCheck = 36,
  kBarcodeLastControl = 36,
  kQrFirstControl = 37,
  kEccLevelList = 38,
  kVersionList = 40,
  kEncodeModeList = 42,
  kCellSizeCombo = 44,
  kQrItemEdit = 46,
  kQrHumanReadableCheck = 47,
  kQrLastControl = 47,
  kOptionGroupBox = 48,
};

// First ids of the string tables that fill the lists.
enum ScriptStringTable : UINT {
  kObjectTypeStrings = 16091,
  kHorizontalStrings = 16101,
  kVerticalStrings = 16111,
  kBarcodeTypeStrings = 16151,
  kMagnificationStrings = 16181,
  kModuleHeightStrings = 16201,
  kBindingSideStrings = 16221,
  kEccLevelStrings = 16301,
  kVersionStrings = 16311,
  kEncodeModeStrings = 16361,
  kCellSizeStrings = 16371,
};

// Runs the dialog modally from the module without owner: 1 for OK, 2 for Cancel.
INT_PTR RunScriptOptionsDialog(int dialogId);
INT_PTR CALLBACK ImageTagOptionsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BarcodeTagOptionsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Adds strings first .. first + count - 1 of the module to the control's list, leaving out those
// that begin with "-".
void FillComboFromStrings(HWND dialog, int control, UINT first, int count);

// FOLIX2Script.ini from the options, and back; a failed write keeps the options in memory only.
void ReadScriptOptions();
void WriteScriptOptions();
