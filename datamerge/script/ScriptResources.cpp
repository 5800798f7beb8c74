// FOLIX2Script's resources: the plug-in property list, the About dialog, the option dialogs
// 16053 and 16054 and the string tables of their lists.
#include <win/Resources.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "datamerge/common/AboutResources.h"
#include "datamerge/script/ScriptOptionDialogs.h"

namespace {

// DS_SETFONT makes each dialog use the font named in its template, which OptionsDialog sets.
constexpr DWORD kDialogStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Turns an origin and a size into a RECT; At(22, 21, 215, 113) gives {22, 21, 237, 134}.
RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

win::DialogControl Button(int id, const char16_t* text, RECT rect, DWORD style) {
  // Every button is a visible tab stop; the style argument adds the kind, such as
  // BS_DEFPUSHBUTTON, which makes OK the button that Enter presses.
  return win::DialogControl{"BUTTON", text, id, rect, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style), 0};
}
win::DialogControl Label(int id, const char16_t* text, RECT rect, DWORD style = SS_RIGHT) {
  // Labels take no tab stop and are right-aligned by default, so their text ends next to the field
  // on their right. SS_LEFT is passed for unit labels that follow a field.
  return win::DialogControl{"STATIC", text, id, rect, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | style), 0};
}
// A drop-down list, or with CBS_DROPDOWN an editable one.
win::DialogControl Combo(int id, RECT rect, DWORD style = CBS_DROPDOWNLIST) {
  // CBS_DROPDOWNLIST allows only listed values; the magnification, module height and cell size
  // combos pass CBS_DROPDOWN so a value can also be typed.
  return win::DialogControl{"COMBOBOX", u"", id, rect, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style), 0};
}
win::DialogControl Edit(int id, RECT rect) {
  // ES_AUTOHSCROLL lets an item text run past the field's width while it is typed.
  return win::DialogControl{"EDIT", u"", id, rect, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0};
}
win::DialogControl CheckBox(int id, const char16_t* text, RECT rect) { return Button(id, text, rect, BS_AUTOCHECKBOX); }

// Both option dialogs share caption, font, size in points and style; only the id and rectangle
// differ.
win::DialogTemplate OptionsDialog(int id, RECT rect) {
  win::DialogTemplate dialog;
  dialog.id = id;
  dialog.caption = u"オプション";
  dialog.fontName = u"ＭＳ Ｐゴシック";
  dialog.fontPoints = 9;
  dialog.rect = rect;
  dialog.style = kDialogStyle;
  return dialog;
}

win::DialogTemplate ImageOptionsTemplate() {
  // The image dialog holds the two position lists and one check box, with Cancel placed to the
  // left of OK.
  win::DialogTemplate dialog = OptionsDialog(kImageOptionsDialogId, At(22, 21, 215, 113));
  dialog.controls = {
      Button(IDOK, u"OK", At(160, 90, 45, 14), BS_DEFPUSHBUTTON),
      Button(IDCANCEL, u"Cancel", At(100, 90, 50, 14), BS_PUSHBUTTON),
      Label(5, u"水平位置", At(16, 22, 45, 8)),
      Combo(kHorizontalList, At(68, 20, 104, 12)),
      Label(7, u"垂直位置", At(16, 42, 45, 8)),
      Combo(kVerticalList, At(68, 40, 104, 12)),
      CheckBox(kLinkImageCheck, u"リンク画像の配置", At(68, 62, 120, 8)),
  };
  return dialog;
}

win::DialogTemplate BarcodeOptionsTemplate() {
  // The barcode rows and the QR code rows occupy the same rectangles, for example kBarcodeTypeList
  // and kEccLevelList both at (68, 94). As listed, the template therefore places both sets on top
  // of each other inside the group box at (8, 85).
  win::DialogTemplate dialog = OptionsDialog(kBarcodeOptionsDialogId, At(13, 24, 239, 323));
  dialog.controls = {
      Button(IDOK, u"OK", At(179, 298, 50, 14), BS_DEFPUSHBUTTON),
      Button(IDCANCEL, u"Cancel", At(118, 298, 50, 14), BS_PUSHBUTTON),
      Label(3, u"配置タイプ", At(16, 22, 45, 8)),
      Combo(kObjectTypeList, At(68, 20, 104, 12)),
      Label(5, u"水平位置", At(16, 42, 45, 8)),
      Combo(kHorizontalList, At(68, 40, 104, 12)),
      Label(7, u"垂直位置", At(16, 62, 45, 8)),
      Combo(kVerticalList, At(68, 60, 104, 12)),
      // Barcode.
      Label(22, u"コード種別", At(16, 96, 45, 8)),
      Combo(kBarcodeTypeList, At(68, 94, 150, 12)),
      Label(24, u"倍率", At(16, 116, 45, 8)),
      Combo(kMagnificationCombo, At(68, 114, 56, 12), CBS_DROPDOWN),
      Label(26, u"倍", At(128, 116, 14, 8), SS_LEFT),
      Label(27, u"モジュール高さ", At(16, 136, 45, 8)),
      Combo(kModuleHeightCombo, At(68, 134, 56, 12), CBS_DROPDOWN),
      Label(29, u"mm", At(128, 136, 14, 8), SS_LEFT),
      Label(32, u"アイテム", At(16, 196, 35, 8), SS_LEFT),
      Edit(kBarcodeItemEdit, At(16, 210, 202, 14)),
      CheckBox(kHumanReadableCheck, u"目視用文字の表示", At(16, 234, 120, 8)),
      CheckBox(kCheckDigitCheck, u"チェックデジットの計算", At(16, 250, 120, 8)),
      CheckBox(kFixedHeightCheck, u"モジュール高さの固定", At(16, 266, 120, 8)),
      // QR code.
      Label(37, u"誤り訂正レベル", At(16, 96, 45, 8)),
      Combo(kEccLevelList, At(68, 94, 70, 12)),
      Label(39, u"バージョン", At(16, 116, 45, 8)),
      Combo(kVersionList, At(68, 114, 70, 12), CBS_DROPDOWNLIST | WS_VSCROLL),
      Label(41, u"モード", At(16, 136, 45, 8)),
      Combo(kEncodeModeList, At(68, 134, 70, 12)),
      Label(43, u"セルサイズ", At(16, 156, 45, 8)),
      Combo(kCellSizeCombo, At(68, 154, 70, 12), CBS_DROPDOWN),
      Label(45, u"アイテム", At(16, 196, 35, 8), SS_LEFT),
      Edit(kQrItemEdit, At(16, 210, 202, 14)),
      CheckBox(kQrHumanReadableCheck, u"目視用文字の表示", At(16, 234, 120, 8)),
      win::DialogControl{"BUTTON", u"", kOptionGroupBox, At(8, 85, 222, 201), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
  };
  return dialog;
}

// Consecutive ids from first.
void AddStrings(std::vector<win::StringResource>& strings, UINT first, std::initializer_list<const char16_t*> texts) {
  // Ids follow the order of texts, for example {"a", "b", "c"} from first gives first, first + 1
  // and first + 2.
  UINT id = first;
  for (const char16_t* text : texts) strings.push_back(win::StringResource{id++, text});
}

// Collects every list's strings into one table, each block starting at its own base id.
std::vector<win::StringResource> ListStrings() {
  std::vector<win::StringResource> strings;
  AddStrings(strings, kObjectTypeStrings, {u"バーコード", u"ＱＲコード"});
  AddStrings(strings, kHorizontalStrings, {u"左", u"中央", u"右"});
  AddStrings(strings, kVerticalStrings, {u"上", u"中央", u"下"});
  // These 29 entries run in the same order as the 29 kBarcodeTypes in ScriptTagBuilder.cpp.
  AddStrings(strings, kBarcodeTypeStrings,
             {u"JAN 標準(12桁)",
              u"JAN 短縮(7桁)",
              u"JAN ISBN",
              u"UPC-A",
              u"UPC-E",
              u"UPC-アドオン",
              u"JAN 標準(12桁) OCR併記",
              u"JAN 短縮(7桁) OCR併記",
              u"UPC-A OCR併記",
              u"2 of 5(IDENTICON-INDUSTRIAL)",
              u"2 of 5(IATA/WALLACE)",
              u"2 of 5(COMPUTER IDENTICS)",
              u"2 of 5(MATRIX)",
              u"2 of 5(INTERLEAVED)",
              u"2 of 5(NEC/COOP)",
              u"2 of 5(UPC CASECODE)",
              u"CODABAR(NW7)",
              u"CODE-39",
              u"CODE-11",
              u"CODE-93",
              u"CODE-128",
              u"CODE-128(UCC/EAN)",
              u"POSTAL",
              u"GS1-14",
              u"GS1 LIMITED",
              u"GS1 EXPANDED",
              u"GS1-14 TRUNCATED",
              u"GS1-14 STACKED",
              u"GS1-14 OMNIDIRCTIONAL"});
  // The two "-" entries are left out of the list, which puts "0" after "0.9".
  AddStrings(strings, kMagnificationStrings,
             {u"0.2", u"0.3", u"0.4", u"0.5", u"0.6", u"0.7", u"0.8", u"0.9", u"-", u"0", u"-", u"1.1", u"1.2", u"1.3",
              u"1.4", u"1.5", u"1.6", u"1.8", u"2.0"});
  // Fourteen module heights, numbered consecutively from kModuleHeightStrings.
  AddStrings(strings, kModuleHeightStrings,
             {u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"15.9", u"25.4", u"31.8"});
  AddStrings(strings, kBindingSideStrings, {u"左綴じ", u"右綴じ"});
  // The four levels run in the order L, M, Q, H, the same order as kEccLevels in
  // ScriptTagBuilder.cpp.
  AddStrings(strings, kEccLevelStrings, {u"Ｌ(7%)", u"Ｍ(15%)", u"Ｑ(25%)", u"Ｈ(30%)"});
  // "Auto" takes the base id, so the offset of each following string equals its version number.
  // This matches BarcodeScript, where version 0 writes VERSION=AUTO.
  strings.push_back(win::StringResource{kVersionStrings, u"オート"});
  for (int version = 1; version <= 40; ++version) {
    // The digits are ASCII, so widening them char by char to char16_t gives the same text.
    const std::string number = std::to_string(version);
    strings.push_back(win::StringResource{kVersionStrings + static_cast<UINT>(version),
                                          std::u16string(number.begin(), number.end())});
  }
  // The six modes run in the same order as kEncodeModes in ScriptTagBuilder.cpp.
  AddStrings(strings, kEncodeModeStrings, {u"オート", u"数字", u"英数", u"バイナリ", u"漢字", u"混在"});
  AddStrings(strings, kCellSizeStrings,
             {u"0.2mm", u"0.25mm", u"0.33mm", u"0.5mm", u"0.75mm", u"1mm", u"1mm", u"2mm", u"3mm", u"4mm", u"5mm"});
  return strings;
}

win::ModuleResources ScriptResources() {
  win::ModuleResources resources;
  resources.pipl = win::PiPL{"SPEA", 2, std::string("PluginMain"), std::nullopt};
  resources.strings = ListStrings();
  // The About dialog comes from common code; the two option dialogs take their ids from
  // ScriptOptionDialogs.h.
  resources.dialogs = {datamerge::AboutDialogTemplate("FOLIX2Script"), ImageOptionsTemplate(),
                       BarcodeOptionsTemplate()};
  return resources;
}

// As a namespace-scope object, this is built during static initialization, so ScriptResources runs
// once when the module loads.
const win::ResourceRegistration kResources{ScriptResources()};

}  // namespace
