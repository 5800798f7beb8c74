// What the panels do with their list views and the host's open dialog.
#pragma once

#include <windows.h>

#include <string>

#include "sdk/Types.h"

namespace datamerge {

void ListViewInsertColumn(HWND list, int index, int format, int width, const char16_t* title, int subItem);
void ListViewInsertItem(HWND list, int row, const char16_t* text);
void ListViewSetItem(HWND list, int row, int subItem, const char16_t* text);
// At most max units with the NUL; empty when the cell is not there.
void ListViewGetItem(HWND list, int row, int subItem, char16_t* text, int max);

// The chosen file of a host dialog in the system code page (at most 300 bytes); empty when
// none was chosen.
std::string ChosenPath(FilePathRef path);
// The host's "Import" dialog for a CSV file; false when it was cancelled.
bool AskCsvFileToOpen(std::string& path);

}  // namespace datamerge
