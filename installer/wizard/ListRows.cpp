// The row table lives in a movable block of the state, grown ten rows at a time.

#include "installer/wizard/ListRows.h"

#include "installer/SetupState.h"

namespace cairnset {
namespace {

// The row of that window, or null; the table stays locked only for the call.
ListRow* FindRow(HWND window, int* index = nullptr) {
  // Linear search from the first row; if a window was added twice, its first row is used.
  if (g_setup == nullptr || g_setup->rows == nullptr || window == nullptr) return nullptr;
  auto* rows = static_cast<ListRow*>(GlobalLock(g_setup->rows));
  for (int i = 0; i < g_setup->rowCount; ++i)
    if (rows[i].window == window) {
      if (index != nullptr) *index = i;
      return &rows[i];
    }
  return nullptr;
}

}  // namespace

bool AddListRow(HWND window, int32_t sizeKb, bool checked, int32_t x, int32_t y) {
  if (g_setup == nullptr) return false;
  // Bytes needed once the new row is in. With 10 rows in a 10-row block, 11 rows are needed, so
  // the block grows by 10 rows to 20.
  std::size_t need = static_cast<std::size_t>(g_setup->rowCount + 1) * sizeof(ListRow);
  HGLOBAL block = g_setup->rows;
  if (block == nullptr) {
    // GHND gives a movable, zero-filled block, so unused rows start with a null window and zero
    // fields.
    block = GlobalAlloc(GHND, kRowsPerBlock * sizeof(ListRow));
  } else if (GlobalSize(block) < need) {
    block = GlobalReAlloc(block, GlobalSize(block) + kRowsPerBlock * sizeof(ListRow), GMEM_MOVEABLE | GMEM_ZEROINIT);
  }
  // On failure the old block and the count are left unchanged, because rows is replaced only after
  // this check.
  if (block == nullptr) return false;
  g_setup->rows = block;
  auto* rows = static_cast<ListRow*>(GlobalLock(block));
  rows[g_setup->rowCount] = ListRow{window, sizeKb, checked ? 1 : 0, x, y};
  GlobalUnlock(block);
  ++g_setup->rowCount;
  return true;
}

void ClearListRows() {
  // The block is kept, so later rows reuse it from index 0.
  if (g_setup != nullptr) g_setup->rowCount = 0;
}

int32_t GetRowSize(HWND window) {
  const ListRow* row = FindRow(window);
  return row != nullptr ? row->sizeKb : 0;
}

bool GetRowPosition(HWND window, POINT* position) {
  const ListRow* row = FindRow(window);
  if (position != nullptr) *position = row != nullptr ? POINT{row->x, row->y} : POINT{0, 0};
  return row != nullptr;
}

bool IsRowChecked(HWND window) {
  const ListRow* row = FindRow(window);
  return row != nullptr && row->checked != 0;
}

void SetRowChecked(HWND window, bool checked) {
  ListRow* row = FindRow(window);
  if (row == nullptr) return;
  row->checked = checked ? 1 : 0;
  // The row is not erased first, because DrawImageControl fills its own background.
  InvalidateRect(window, nullptr, FALSE);
}

HWND NextListRow(HWND window, bool backwards) {
  int index = 0;
  if (FindRow(window, &index) == nullptr) return nullptr;
  int next = backwards ? index - 1 : index + 1;
  // Index 0 going backwards, or the last row going forwards, gives null.
  if (next < 0 || next >= g_setup->rowCount) return nullptr;
  return static_cast<ListRow*>(GlobalLock(g_setup->rows))[next].window;
}

}  // namespace cairnset
