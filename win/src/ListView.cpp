// The list view ("SysListView32") in report view: columns, items with sub-item texts and
// states, hit tests over a 20-pixel header and 16-pixel rows.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "State.h"
#include "WindowsState.h"

namespace win::detail {
namespace {

// Rows are laid out below the header: row r spans y from 20 + 16r to 35 + 16r, so y = 53 falls in
// row (53 - 20) / 16 = 2. HitTest and ListViewCellCenter both rely on these two heights.
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 16;

// A column shows the text that items keep under its subItem key. Unless LVCF_SUBITEM is given,
// that key is the column's position when it was inserted.
struct Column {
  int fmt = LVCFMT_LEFT;
  int width = 0;
  std::u16string text;
  int subItem = 0;
};

// Texts are keyed by sub-item number, and a missing key reads as an empty text through TextOf. The
// state keeps LVIS_* bits exactly as SetState leaves them.
struct Item {
  std::map<int, std::u16string> texts;  // by sub-item
  UINT state = 0;
  LPARAM param = 0;
};

// The per-window record that ControlOf finds for this kind. scrollX is only changed through
// ScrollSideways, which keeps it within [0, columns width - client width]. Changing columns does
// not re-clamp it.
struct ListData : ControlData {
  static constexpr Kind kKind = kListView;
  ListData() : ControlData(kKind) {}
  DWORD extendedStyle = 0;
  std::vector<Column> columns;
  std::vector<Item> items;
  int scrollX = 0;  // how far the columns are scrolled to the left
};

// Sums every column's width. A negative width stored through LVM_SETCOLUMNWIDTH lowers the total.
int ColumnsWidth(const ListData* d) {
  int width = 0;
  for (const Column& c : d->columns) width += c.width;
  return width;
}

// Scrolls sideways by dx, within the columns' width.
void ScrollSideways(HWND window, ListData* d, int dx) {
  RECT client{};
  GetClientRect(window, &client);
  // Example: columns 300 wide in a 200-wide client give most = 100, so scrollX 80 with dx 50 stops
  // at 100. When the columns fit, most is 0 and any scroll returns to 0.
  const int most = std::max(0, ColumnsWidth(d) - static_cast<int>(client.right - client.left));
  d->scrollX = std::clamp(d->scrollX + dx, 0, most);
}

ListData* Data(HWND window) { return ControlOf<ListData>(window); }

// An unknown window counts as allowing multiple selection.
bool Single(HWND window) {
  Window* w = Find(window);
  return w != nullptr && (w->style & LVS_SINGLESEL);
}

// The fields common to LVCOLUMNA and LVCOLUMNW, with the text as UTF-16.
struct ColumnArgs {
  UINT mask;
  int fmt;
  int cx;
  std::u16string text;
  int subItem;
};

// Every field is copied whatever the mask says, so callers must test the mask before using one.
// The text is converted only when LVCF_TEXT is set and the pointer is non-null; otherwise it stays
// empty.
template <typename C>
ColumnArgs ReadColumn(const C& c, bool wide) {
  ColumnArgs a{c.mask, c.fmt, c.cx, {}, c.iSubItem};
  if ((c.mask & LVCF_TEXT) && c.pszText != nullptr)
    a.text = wide ? FromWide(reinterpret_cast<const WCHAR*>(c.pszText)) : FromAnsi(reinterpret_cast<const char*>(c.pszText));
  return a;
}

// The position is clamped: with 3 columns, index 10 appends at 3 and index -2 inserts at 0. The
// default subItem is the clamped position, and the return value is the position actually used.
LRESULT InsertColumn(ListData* d, int index, const ColumnArgs& a) {
  Column c;
  if (a.mask & LVCF_FMT) c.fmt = a.fmt;
  if (a.mask & LVCF_WIDTH) c.width = a.cx;
  c.text = a.text;
  index = std::clamp(index, 0, static_cast<int>(d->columns.size()));
  c.subItem = (a.mask & LVCF_SUBITEM) ? a.subItem : index;
  d->columns.insert(d->columns.begin() + index, c);
  return index;
}

// Only the fields named in the caller's mask are written. The text is copied into the caller's
// buffer of cchTextMax units. A null struct or an out-of-range index gives FALSE and writes
// nothing.
template <typename C>
LRESULT GetColumn(ListData* d, int index, C* c, bool wide) {
  if (c == nullptr || index < 0 || index >= static_cast<int>(d->columns.size())) return FALSE;
  const Column& col = d->columns[static_cast<std::size_t>(index)];
  if (c->mask & LVCF_FMT) c->fmt = col.fmt;
  if (c->mask & LVCF_WIDTH) c->cx = col.width;
  if (c->mask & LVCF_SUBITEM) c->iSubItem = col.subItem;
  if (c->mask & LVCF_TEXT) {
    if (wide)
      CopyOut(col.text, reinterpret_cast<WCHAR*>(c->pszText), c->cchTextMax);
    else
      CopyOutAnsi(col.text, reinterpret_cast<char*>(c->pszText), c->cchTextMax);
  }
  return TRUE;
}

// hasText tells "no text given" apart from an empty text, so SetItem leaves a text alone when none
// was passed.
struct ItemArgs {
  UINT mask;
  int item;
  int subItem;
  UINT state;
  UINT stateMask;
  bool hasText;
  std::u16string text;
  LPARAM param;
};

template <typename I>
ItemArgs ReadItem(const I& i, bool wide) {
  ItemArgs a{i.mask, i.iItem, i.iSubItem, i.state, i.stateMask, false, {}, i.lParam};
  if ((i.mask & LVIF_TEXT) && i.pszText != nullptr) {
    a.hasText = true;
    a.text = wide ? FromWide(reinterpret_cast<const WCHAR*>(i.pszText)) : FromAnsi(reinterpret_cast<const char*>(i.pszText));
  }
  return a;
}

// Setting LVIS_SELECTED under LVS_SINGLESEL first clears selection from every item, and setting
// LVIS_FOCUSED always clears focus everywhere. This clearing must come before apply, or the target
// would lose the bit it just got.
void SetState(HWND window, ListData* d, int index, UINT state, UINT mask) {
  if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && Single(window))
    for (auto& item : d->items) item.state &= ~static_cast<UINT>(LVIS_SELECTED);
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
    for (auto& item : d->items) item.state &= ~static_cast<UINT>(LVIS_FOCUSED);
  // Only the bits in mask change. Example: old state 0b11, mask 0b10, state 0 gives 0b01.
  auto apply = [&](Item& item) { item.state = (item.state & ~mask) | (state & mask); };
  // A negative index, such as -1 from LVM_SETITEMSTATE, applies the change to all items.
  if (index < 0)
    for (auto& item : d->items) apply(item);
  else
    apply(d->items[static_cast<std::size_t>(index)]);
}

// Only sub-item 0 can be inserted. The position is clamped to an append: with 5 items, iItem 99
// inserts at 5. State is applied after insertion, so the exclusive-bit clearing also sees the new
// item's neighbours.
LRESULT InsertItem(HWND window, ListData* d, const ItemArgs& a) {
  if (a.item < 0 || a.subItem != 0) return -1;
  int index = std::min(a.item, static_cast<int>(d->items.size()));
  Item item;
  if (a.hasText) item.texts[0] = a.text;
  if (a.mask & LVIF_PARAM) item.param = a.param;
  d->items.insert(d->items.begin() + index, item);
  if (a.mask & LVIF_STATE) SetState(window, d, index, a.state, a.stateMask);
  return index;
}

// Text can go to any sub-item, even one no column shows. The param and state belong to the whole
// item and change only through sub-item 0.
LRESULT SetItem(HWND window, ListData* d, const ItemArgs& a) {
  if (a.item < 0 || a.item >= static_cast<int>(d->items.size())) return FALSE;
  Item& item = d->items[static_cast<std::size_t>(a.item)];
  if (a.hasText) item.texts[a.subItem] = a.text;
  if (a.subItem == 0 && (a.mask & LVIF_PARAM)) item.param = a.param;
  if (a.subItem == 0 && (a.mask & LVIF_STATE)) SetState(window, d, a.item, a.state, a.stateMask);
  return TRUE;
}

// The static empty string lets a missing text be returned by reference without dangling.
const std::u16string& TextOf(const Item& item, int subItem) {
  static const std::u16string empty;
  auto it = item.texts.find(subItem);
  return it == item.texts.end() ? empty : it->second;
}

// Texts are cut to the buffer less one unit.
template <typename I>
LRESULT GetItem(ListData* d, I* i, bool wide) {
  // The text comes from the sub-item named in iSubItem. The returned state holds only the bits the
  // caller listed in stateMask.
  if (i == nullptr || i->iItem < 0 || i->iItem >= static_cast<int>(d->items.size())) return FALSE;
  const Item& item = d->items[static_cast<std::size_t>(i->iItem)];
  if (i->mask & LVIF_TEXT) {
    if (wide)
      CopyOut(TextOf(item, i->iSubItem), reinterpret_cast<WCHAR*>(i->pszText), i->cchTextMax);
    else
      CopyOutAnsi(TextOf(item, i->iSubItem), reinterpret_cast<char*>(i->pszText), i->cchTextMax);
  }
  if (i->mask & LVIF_STATE) i->state = item.state & i->stateMask;
  if (i->mask & LVIF_PARAM) i->lParam = item.param;
  return TRUE;
}

template <typename I>
LRESULT GetItemText(ListData* d, int index, I* i, bool wide) {
  // The item index comes from wParam and the sub-item from the struct. The result is whatever
  // CopyOut or CopyOutAnsi returns.
  if (i == nullptr) return 0;
  // For an out-of-range index, the caller's buffer is still set to an empty string when it has
  // room.
  if (index < 0 || index >= static_cast<int>(d->items.size())) {
    if (i->cchTextMax > 0 && i->pszText != nullptr) i->pszText[0] = 0;
    return 0;
  }
  const std::u16string& text = TextOf(d->items[static_cast<std::size_t>(index)], i->iSubItem);
  if (wide) return CopyOut(text, reinterpret_cast<WCHAR*>(i->pszText), i->cchTextMax);
  return CopyOutAnsi(text, reinterpret_cast<char*>(i->pszText), i->cchTextMax);
}

// The search runs forward from the item after start, so start = -1 begins at item 0. Only
// LVNI_SELECTED and LVNI_FOCUSED are tested; when both are given, both must hold, and with neither
// the next item matches. It returns -1 when nothing matches.
LRESULT NextItem(ListData* d, int start, UINT flags) {
  for (int i = start + 1; i < static_cast<int>(d->items.size()); ++i) {
    UINT state = d->items[static_cast<std::size_t>(i)].state;
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// Example: columns 100, 100 and 100 wide with scrollX 60 and point (150, 45). The row is (45 - 20)
// / 16 = 1. Columns start at x = -60, so column 0 spans -60..40, column 1 spans 40..140 and column
// 2 spans 140..240, giving column 2. The result is row 1.
LRESULT HitTest(HWND window, ListData* d, LVHITTESTINFO* info, bool subItems) {
  if (info == nullptr) return -1;
  // The outputs are reset first, so every early return leaves iItem -1 and only the flags set
  // before it.
  info->iItem = -1;
  info->iSubItem = -1;
  info->flags = LVHT_NOWHERE;
  RECT client{};
  GetClientRect(window, &client);
  POINT p = info->pt;
  if (p.y < client.top) {
    info->flags = LVHT_ABOVE;
    return -1;
  }
  if (p.y >= client.bottom) {
    info->flags = LVHT_BELOW;
    return -1;
  }
  if (p.x < client.left) {
    info->flags = LVHT_TOLEFT;
    return -1;
  }
  if (p.x >= client.right) {
    info->flags = LVHT_TORIGHT;
    return -1;
  }
  // A point on the header, or below the last row, reports LVHT_NOWHERE.
  if (p.y < kHeaderHeight) return -1;
  int row = (p.y - kHeaderHeight) / kRowHeight;
  if (row >= static_cast<int>(d->items.size())) return -1;
  // Columns start left of the client edge by the amount scrolled.
  int x = -d->scrollX, column = -1;
  for (std::size_t c = 0; c < d->columns.size(); ++c) {
    if (p.x >= x && p.x < x + d->columns[c].width) {
      column = static_cast<int>(c);
      break;
    }
    x += d->columns[c].width;
  }
  // A point right of the last column misses.
  if (column < 0) return -1;
  info->iItem = row;
  info->flags = LVHT_ONITEMLABEL;
  // iSubItem reports the column's subItem key, not its position, and only for LVM_SUBITEMHITTEST.
  if (subItems) info->iSubItem = d->columns[static_cast<std::size_t>(column)].subItem;
  return row;
}

}  // namespace

// Clears selection and focus from every item, then gives both to row. An out-of-range row leaves
// nothing selected, and an unknown window is left as it is.
void ListViewSelectOnly(HWND list, int row) {
  ListData* d = Data(list);
  if (d == nullptr) return;
  for (auto& item : d->items) item.state &= ~static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED);
  if (row >= 0 && row < static_cast<int>(d->items.size()))
    d->items[static_cast<std::size_t>(row)].state |= LVIS_SELECTED | LVIS_FOCUSED;
}

// Finds the first column whose subItem matches, adding up the widths of the columns before it.
// Example: widths 100 and 150, client 150, scrollX 0, second column: the centre 175 is out of
// sight, so the view scrolls by 175 - 75 = 100, which is the limit 250 - 150, and x becomes 75. y
// is 20 + 16 * row + 8. client must be non-null.
bool ListViewCellCenter(HWND list, int row, int subItem, POINT* client) {
  ListData* d = Data(list);
  if (d == nullptr || row < 0 || row >= static_cast<int>(d->items.size())) return false;
  RECT area{};
  GetClientRect(list, &area);
  const int visible = static_cast<int>(area.right - area.left);
  int x = 0;
  for (const Column& c : d->columns) {
    if (c.subItem == subItem) {
      // A column out of sight is scrolled to first, as a user does.
      const int centre = x + c.width / 2;
      if (centre - d->scrollX < 0 || centre - d->scrollX >= visible)
        ScrollSideways(list, d, centre - visible / 2 - d->scrollX);
      // scrollX is read again after the possible scroll, so the point matches what a hit test
      // would now see.
      client->x = centre - d->scrollX;
      client->y = kHeaderHeight + row * kRowHeight + kRowHeight / 2;
      return true;
    }
    x += c.width;
  }
  return false;
}

// width and height are the room being offered, not the current client size.
ScrollBars ListViewScrollBars(HWND list, int width, int height) {
  ScrollBars bars;
  ListData* d = Data(list);
  if (d == nullptr) return bars;
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int rowsHeight = kHeaderHeight + static_cast<int>(d->items.size()) * kRowHeight;
  const int columnsWidth = ColumnsWidth(d);
  // Each bar takes room from the other's direction, so one may bring the other.
  bars.vertical = rowsHeight > height;
  bars.horizontal = columnsWidth > width - (bars.vertical ? bar : 0);
  if (bars.horizontal && !bars.vertical) bars.vertical = rowsHeight > height - GetSystemMetrics(SM_CYHSCROLL);
  return bars;
}

// Returns a default look for an unknown window. Each row lists its texts in column order, looked
// up by each column's subItem, with missing texts empty. selected has one flag per item.
ListViewLook ListViewLookOf(HWND list) {
  ListViewLook look;
  ListData* d = Find(list) != nullptr ? Data(list) : nullptr;
  if (d == nullptr) return look;
  look.extendedStyle = d->extendedStyle;
  look.scrollX = d->scrollX;
  for (const Column& c : d->columns) look.columns.push_back({c.fmt, c.width, c.text});
  for (const Item& item : d->items) {
    std::vector<std::u16string> texts;
    for (const Column& c : d->columns) {
      auto t = item.texts.find(c.subItem);
      texts.push_back(t == item.texts.end() ? std::u16string() : t->second);
    }
    look.rows.push_back(std::move(texts));
    look.selected.push_back((item.state & LVIS_SELECTED) != 0);
  }
  return look;
}

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window without list data answers every message with 0.
  ListData* d = ControlOf<ListData>(window, true);
  if (d == nullptr) return 0;
  // wParam goes through intptr_t so that -1 passed as an index stays -1.
  int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = d->extendedStyle;
      // A zero mask means every bit, so lParam replaces the whole style. Example: old 0x01, mask
      // 0x20, lParam 0x20 gives 0x21. The old style is returned.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      d->extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return d->extendedStyle;
    case LVM_INSERTCOLUMNW:
    case LVM_INSERTCOLUMNA: {
      bool wide = message == LVM_INSERTCOLUMNW;
      if (lParam == 0) return -1;
      ColumnArgs a = wide ? ReadColumn(*reinterpret_cast<LVCOLUMNW*>(lParam), true)
                          : ReadColumn(*reinterpret_cast<LVCOLUMNA*>(lParam), false);
      return InsertColumn(d, index, a);
    }
    case LVM_SETCOLUMNW:
    case LVM_SETCOLUMNA: {
      // Unlike insertion, setting a column needs an existing index.
      if (lParam == 0 || index < 0 || index >= static_cast<int>(d->columns.size())) return FALSE;
      bool wide = message == LVM_SETCOLUMNW;
      ColumnArgs a = wide ? ReadColumn(*reinterpret_cast<LVCOLUMNW*>(lParam), true)
                          : ReadColumn(*reinterpret_cast<LVCOLUMNA*>(lParam), false);
      Column& c = d->columns[static_cast<std::size_t>(index)];
      if (a.mask & LVCF_FMT) c.fmt = a.fmt;
      if (a.mask & LVCF_WIDTH) c.width = a.cx;
      // With LVCF_TEXT and a null pointer, the text becomes empty.
      if (a.mask & LVCF_TEXT) c.text = a.text;
      if (a.mask & LVCF_SUBITEM) c.subItem = a.subItem;
      return TRUE;
    }
    case LVM_GETCOLUMNW:
      return GetColumn(d, index, reinterpret_cast<LVCOLUMNW*>(lParam), true);
    case LVM_GETCOLUMNA:
      return GetColumn(d, index, reinterpret_cast<LVCOLUMNA*>(lParam), false);
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= static_cast<int>(d->columns.size())) return FALSE;
      // Item texts keyed by the deleted column's subItem stay in the items.
      d->columns.erase(d->columns.begin() + index);
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<int>(d->columns.size())) return 0;
      return d->columns[static_cast<std::size_t>(index)].width;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<int>(d->columns.size())) return FALSE;
      // The low word is read as signed, so 0xFFFF is stored as width -1.
      d->columns[static_cast<std::size_t>(index)].width = static_cast<int>(static_cast<short>(LOWORD(lParam)));
      return TRUE;
    case LVM_INSERTITEMW:
    case LVM_INSERTITEMA:
      if (lParam == 0) return -1;
      return InsertItem(window, d, message == LVM_INSERTITEMW ? ReadItem(*reinterpret_cast<LVITEMW*>(lParam), true)
                                                             : ReadItem(*reinterpret_cast<LVITEMA*>(lParam), false));
    case LVM_SETITEMW:
    case LVM_SETITEMA:
      if (lParam == 0) return FALSE;
      return SetItem(window, d, message == LVM_SETITEMW ? ReadItem(*reinterpret_cast<LVITEMW*>(lParam), true)
                                                       : ReadItem(*reinterpret_cast<LVITEMA*>(lParam), false));
    case LVM_SETITEMTEXTW:
    case LVM_SETITEMTEXTA: {
      if (lParam == 0) return FALSE;
      ItemArgs a = message == LVM_SETITEMTEXTW ? ReadItem(*reinterpret_cast<LVITEMW*>(lParam), true)
                                               : ReadItem(*reinterpret_cast<LVITEMA*>(lParam), false);
      // The item comes from wParam and the sub-item and text from the struct. Forcing hasText
      // makes a null pszText clear the text.
      a.mask = LVIF_TEXT;
      a.hasText = true;
      a.item = index;
      return SetItem(window, d, a);
    }
    case LVM_GETITEMW:
      return GetItem(d, reinterpret_cast<LVITEMW*>(lParam), true);
    case LVM_GETITEMA:
      return GetItem(d, reinterpret_cast<LVITEMA*>(lParam), false);
    case LVM_GETITEMTEXTW:
      return GetItemText(d, index, reinterpret_cast<LVITEMW*>(lParam), true);
    case LVM_GETITEMTEXTA:
      return GetItemText(d, index, reinterpret_cast<LVITEMA*>(lParam), false);
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(d->items.size());
    case LVM_DELETEITEM:
      if (index < 0 || index >= static_cast<int>(d->items.size())) return FALSE;
      d->items.erase(d->items.begin() + index);
      return TRUE;
    case LVM_DELETEALLITEMS:
      d->items.clear();
      return TRUE;
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      // Only the upper bound is checked, because a negative index means all items in SetState.
      if (item == nullptr || index >= static_cast<int>(d->items.size())) return FALSE;
      SetState(window, d, index, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      if (index < 0 || index >= static_cast<int>(d->items.size())) return 0;
      // lParam is the mask of the state bits the caller wants back.
      return d->items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam);
    case LVM_GETNEXTITEM:
      return NextItem(d, index, static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
      // Counts the items with the selected bit.
      return std::count_if(d->items.begin(), d->items.end(), [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_HITTEST:
      return HitTest(window, d, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST:
      return HitTest(window, d, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
      // Succeeds without changing anything, since there is no vertical scroll position.
      return TRUE;
    case LVM_SCROLL:
      // wParam is the sideways distance. lParam, the vertical distance, is not used.
      ScrollSideways(window, d, static_cast<int>(static_cast<intptr_t>(wParam)));
      return TRUE;
    case LVM_GETORIGIN: {
      auto* origin = reinterpret_cast<POINT*>(lParam);
      if (origin == nullptr) return FALSE;
      origin->x = d->scrollX;
      // Only the horizontal scroll is kept, so y is always 0.
      origin->y = 0;
      return TRUE;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace win::detail

extern "C" {

// InitCommonControlsEx succeeds whenever init is non-null, and InitCommonControls does nothing.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init != nullptr; }
void WINAPI InitCommonControls(void) {}

}  // extern "C"
