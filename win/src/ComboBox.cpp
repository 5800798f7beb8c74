// Combo boxes ("COMBOBOX"): a list of texts and a selection (-1 for none). The window text of
// an editable combo box is its edit part; a drop-down list shows the selected entry.

#include <windows.h>

#include <algorithm>

#include "WindowsState.h"

namespace win::detail {
namespace {

// Per-window state of a combo box, reached through the window's control data; items keep the order
// they were added or inserted in.
struct ComboData : ControlData {
  static constexpr Kind kKind = kComboBox;
  ComboData() : ControlData(kKind) {}
  std::vector<std::u16string> items;
  // Either -1 or a valid index into items; every message here that changes items keeps that true.
  int selection = -1;
};

ComboData* Data(HWND window) { return ControlOf<ComboData>(window); }

int Count(const ComboData* d) { return static_cast<int>(d->items.size()); }

}  // namespace

// Clamps an out-of-range index to -1 (no selection). A valid index also copies that entry into the
// window text, while clearing the selection leaves the text as it was. Returns false only when the
// window has no combo data.
bool ComboSetSelection(HWND combo, int index) {
  ComboData* d = Data(combo);
  if (d == nullptr) return false;
  d->selection = index >= 0 && index < Count(d) ? index : -1;
  if (d->selection >= 0) Find(combo)->text = d->items[static_cast<std::size_t>(index)];
  return true;
}

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboData* d = ControlOf<ComboData>(window, true);
  if (d == nullptr) return 0;
  // wParam goes through intptr_t so that a -1 passed as WPARAM comes back as -1 rather than a huge
  // count.
  int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case CB_ADDSTRING:
      d->items.push_back(FromWide(reinterpret_cast<const WCHAR*>(lParam)));
      return Count(d) - 1;
    case CB_INSERTSTRING: {
      // An index equal to the count appends, and so does any negative index, so only an index past
      // the end fails.
      if (index > Count(d)) return CB_ERR;
      int at = index < 0 ? Count(d) : index;
      d->items.insert(d->items.begin() + at, FromWide(reinterpret_cast<const WCHAR*>(lParam)));
      // Inserting at or before the selected entry moves it down one, so the same text stays
      // selected: with selection 2, an insert at 1 makes it 3.
      if (d->selection >= at) ++d->selection;
      return at;
    }
    case CB_RESETCONTENT:
      d->items.clear();
      d->selection = -1;
      return 0;
    case CB_GETCOUNT:
      return Count(d);
    case CB_GETCURSEL:
      return d->selection;
    case CB_SETCURSEL:
      ComboSetSelection(window, index);
      // The reply is the index when it was valid and CB_ERR otherwise, which includes -1 even
      // though that did clear the selection.
      return index >= 0 && index < Count(d) ? index : CB_ERR;
    case CB_GETLBTEXTLEN:
      if (index < 0 || index >= Count(d)) return CB_ERR;
      return static_cast<LRESULT>(d->items[static_cast<std::size_t>(index)].size());
    case CB_GETLBTEXT: {
      if (index < 0 || index >= Count(d)) return CB_ERR;
      const std::u16string& text = d->items[static_cast<std::size_t>(index)];
      // No size is given: the caller's buffer holds the text (as CB_GETLBTEXTLEN told).
      return CopyOut(text, reinterpret_cast<WCHAR*>(lParam), static_cast<int>(text.size()) + 1);
    }
    case CB_FINDSTRINGEXACT: {
      std::u16string wanted = FromWide(reinterpret_cast<const WCHAR*>(lParam));
      // Matches whole strings, ignoring case for A to Z only; all other characters compare
      // exactly.
      auto same = [&](const std::u16string& s) {
        return s.size() == wanted.size() && std::equal(s.begin(), s.end(), wanted.begin(), [](char16_t a, char16_t b) {
                 auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
                 return lower(a) == lower(b);
               });
      };
      // The search starts after the given index and wraps: with index 2 and five items it tries 3,
      // 4, then 0, 1, 2. Index -1 searches from 0 to the end only.
      for (int i = std::max(index + 1, 0); i < Count(d); ++i)
        if (same(d->items[static_cast<std::size_t>(i)])) return i;
      for (int i = 0; i <= std::min(index, Count(d) - 1); ++i)
        if (same(d->items[static_cast<std::size_t>(i)])) return i;
      return CB_ERR;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace win::detail
