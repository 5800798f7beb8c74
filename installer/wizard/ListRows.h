#pragma once
// The rows of the option list (host rows and option rows) in the order they were added:
// their window, size in KB, check mark and position. A window not in the table has size 0,
// is not checked and has no position.

#include <windows.h>

#include <cstdint>

namespace cairnset {

struct ListRow {
  HWND window;
  int32_t sizeKb;  // 0 for host rows
  int32_t checked;
  int32_t x;
  int32_t y;
};

constexpr int kRowsPerBlock = 10;  // the table grows by this many rows

// Appends a row; false when memory runs out (the row is then not in the table).
bool AddListRow(HWND window, int32_t sizeKb, bool checked, int32_t x, int32_t y);
// Empties the table (the rows' windows are the caller's).
void ClearListRows();
int32_t GetRowSize(HWND window);
// The row's position in the list; false (and 0, 0) for a window not in the table.
bool GetRowPosition(HWND window, POINT* position);
bool IsRowChecked(HWND window);
// Sets the check mark and redraws the row.
void SetRowChecked(HWND window, bool checked);
// The row after (or before) that window in table order; null past either end or for a window
// not in the table.
HWND NextListRow(HWND window, bool backwards);

}  // namespace cairnset
