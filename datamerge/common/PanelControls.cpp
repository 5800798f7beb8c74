/*
 * Fills the common-control structures for list-view columns and cells with UTF-16 text and sends
 * them to the list, and runs the host's file dialog for a CSV file, turning its result into a path
 * in the system code page.
 */
#include "datamerge/common/PanelControls.h"

#include <commctrl.h>

#include "datamerge/common/PanelFrame.h"
#include "frame/Suites.h"

namespace datamerge {

void ListViewInsertColumn(HWND list, int index, int format, int width, const char16_t* title, int subItem) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = format;
  column.cx = width;
  // The structure's field is not const; inserting a column only reads the title.
  column.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(title));
  column.iSubItem = subItem;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void ListViewInsertItem(HWND list, int row, const char16_t* text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text));
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void ListViewSetItem(HWND list, int row, int subItem, const char16_t* text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text));
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void ListViewGetItem(HWND list, int row, int subItem, char16_t* text, int max) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = subItem;
  item.pszText = reinterpret_cast<LPWSTR>(text);
  item.cchTextMax = max;
  // Cleared first so that a failed get, with no such row or cell, leaves an empty text.
  text[0] = 0;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

std::string ChosenPath(FilePathRef path) {
  uint16_t wide[301] = {};
  // The host writes at most 301 UTF-16 units with the NUL; any error gives an empty path.
  if (sAIFilePath->GetAsUtf16(path, wide, 301) != kNoErr) return std::string();
  char bytes[301] = {};
  // At most 300 bytes are written, so the zeroed last byte always ends the string, even when the
  // conversion fails part way.
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide), -1, bytes, 300, nullptr, nullptr);
  return bytes;
}

bool AskCsvFileToOpen(std::string& path) {
  FileFilter filter;
  InitFileFilter(filter);
  AddFileFilter(filter, "CSV", "*.csv");
  FilePathRef chosen = nullptr;
  bool asked = false;
  if (sAIFilePath->New(&chosen) == kNoErr) {
    // The path is taken only when the dialog returned no error; the path object is disposed either
    // way.
    asked = sAIUser->GetFileDialog("Import", FileFilterData(filter), chosen) == kNoErr;
    if (asked) path = ChosenPath(chosen);
    sAIFilePath->Dispose(chosen);
  }
  FreeFileFilter(filter);
  return asked;
}

}  // namespace datamerge
