// The list view, edit, button and combo box controls, worked as a user does.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

struct Notice {
  UINT code;
  int item;
  int subItem;
  POINT cursorInList;  // where the cursor was, in the list's coordinates
  LVHITTESTINFO hit;   // the list's own hit test of that point
  bool button;
};
std::vector<Notice> gNotices;
std::vector<std::string> gCommands;

// The parent does what a panel does with the notices: asks for the cursor and hit-tests it.
LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    Notice n{hdr->code, -1, -1, {}, {}, (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0};
    if (hdr->code == NM_DBLCLK) {
      auto* a = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      n.item = a->iItem;
      n.subItem = a->iSubItem;
    } else {
      auto* l = reinterpret_cast<NMLISTVIEW*>(lParam);
      n.item = l->iItem;
      n.subItem = l->iSubItem;
    }
    GetCursorPos(&n.cursorInList);
    ScreenToClient(hdr->hwndFrom, &n.cursorInList);
    n.hit.pt = n.cursorInList;
    SendMessageW(hdr->hwndFrom, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&n.hit));
    gNotices.push_back(n);
    return 0;
  }
  if (message == WM_COMMAND) {
    gCommands.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
    gNotices.clear();
    gCommands.clear();
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = Parent;
    c.lpszClassName = u"Parent";
    RegisterClassExW(&c);
    parent_ = CreateWindowExW(0, u"Parent", u"panel", WS_POPUP | WS_VISIBLE, 200, 100, 400, 188, nullptr, nullptr,
                              nullptr, nullptr);
  }

  HWND MakeList() {
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 5, 5, 390, 165,
                                parent_, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const char16_t* titles[] = {u"", u"name", u"city"};
    int widths[] = {50, 100, 150};
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNW col{};
      col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
      col.fmt = c == 0 ? LVCFMT_CENTER : LVCFMT_LEFT;
      col.cx = widths[c];
      col.pszText = const_cast<WCHAR*>(titles[c]);
      col.iSubItem = c;
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    const char16_t* rows[][3] = {{u"1", u"Sato", u"Tokyo"}, {u"2", u"Kato", u"\u5927\u962A"}, {u"3", u"Ito", u""}};
    for (int r = 0; r < 3; ++r) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = r;
      item.pszText = const_cast<WCHAR*>(rows[r][0]);
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      for (int c = 1; c < 3; ++c) {
        item.iSubItem = c;
        item.pszText = const_cast<WCHAR*>(rows[r][c]);
        SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
      }
    }
    return list;
  }

  HWND parent_ = nullptr;
};

TEST_F(ControlsTest, ListViewKeepsColumnsItemsAndTextsCutToTheBuffer) {
  HWND list = MakeList();
  EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  WCHAR wide[8];
  LVITEMW get{};
  get.mask = LVIF_TEXT;
  get.iItem = 1;
  get.iSubItem = 2;
  get.pszText = wide;
  get.cchTextMax = 8;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(std::u16string(wide), u"\u5927\u962A");
  get.iSubItem = 1;
  get.cchTextMax = 3;
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&get)), 2);
  EXPECT_EQ(std::u16string(wide), u"Ka");
  char bytes[4];
  LVITEMA getA{};
  getA.iSubItem = 2;
  getA.pszText = bytes;
  getA.cchTextMax = 4;
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&getA)), 2);
  EXPECT_STREQ(bytes, "\x91\xE5");  // 大 in CP932, never half of 阪
  // A missing sub-item reads empty.
  get.iSubItem = 2;
  get.cchTextMax = 8;
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&get)), 0);

  // Deleting rows and all but the first column, as a refill does.
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  while (SendMessageW(list, LVM_DELETECOLUMN, 1, 0)) {
  }
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 50);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 0);
}

TEST_F(ControlsTest, ListViewSelectionAndNextSelected) {
  HWND list = MakeList();
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  LVITEMW state{};
  state.state = LVIS_SELECTED;
  state.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 2, LVNI_SELECTED), -1);
  win::WindowScript::SelectRow(list, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(ControlsTest, ListViewHitTestsRowsUnderTheHeader) {
  HWND list = MakeList();
  struct Case {
    POINT pt;
    int item;
    int subItem;
  } cases[] = {
      {{10, 5}, -1, -1},    // header
      {{10, 20}, 0, 0},     // first pixel of row 0
      {{60, 35}, 0, 1},     // last pixel of row 0, second column
      {{160, 36}, 1, 2},    // row 1, third column
      {{149, 52}, 2, 1},    // row 2
      {{10, 68}, -1, -1},   // below the last row
      {{310, 30}, -1, -1},  // right of the columns
      {{10, 400}, -1, -1},  // outside the list
  };
  for (const Case& c : cases) {
    LVHITTESTINFO hit{};
    hit.pt = c.pt;
    EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item)
        << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(hit.iItem, c.item);
    EXPECT_EQ(hit.iSubItem, c.subItem) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ((hit.flags & LVHT_ONITEM) != 0, c.item >= 0);
  }
}

TEST_F(ControlsTest, DoubleClickSelectsAndNotifiesWithTheCursorOnTheCell) {
  HWND list = MakeList();
  win::WindowScript::DoubleClick(list, 1, 2);
  ASSERT_EQ(gNotices.size(), 1u);
  const Notice& n = gNotices[0];
  EXPECT_EQ(n.code, NM_DBLCLK);
  EXPECT_EQ(n.item, 1);
  EXPECT_EQ(n.subItem, 2);
  EXPECT_EQ(n.hit.iItem, 1);
  EXPECT_EQ(n.hit.iSubItem, 2);
  EXPECT_FALSE(n.button);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
}

TEST_F(ControlsTest, DragStartsWithTheButtonDownAndFollowsTheSamples) {
  HWND list = MakeList();
  std::vector<POINT> seen;
  std::vector<bool> down;
  win::WindowScript::Drag(list, 2, {{700, 300, true}, {710, 305, true}, {712, 306, false}});
  ASSERT_EQ(gNotices.size(), 1u);
  EXPECT_EQ(gNotices[0].code, LVN_BEGINDRAG);
  EXPECT_EQ(gNotices[0].item, 2);
  EXPECT_EQ(gNotices[0].hit.iItem, 2);
  EXPECT_TRUE(gNotices[0].button);
  // A polling loop as a drag runs it: read, then wait 50 ms until the button is up.
  DWORD start = GetTickCount();
  for (int guard = 0; guard < 10; ++guard) {
    POINT p;
    GetCursorPos(&p);
    seen.push_back(p);
    bool isDown = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    down.push_back(isDown);
    if (!isDown) break;
    Sleep(50);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].x, 700);
  EXPECT_EQ(seen[3].x, 712);
  EXPECT_EQ(down, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(GetTickCount() - start, 150u);
  // After the last sample the button stays up where the cursor was.
  Sleep(50);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 712);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(ControlsTest, EditButtonAndComboReportWhatTheUserDid) {
  HWND edit = CreateWindowExW(0, u"EDIT", u"ab", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, parent_,
                              reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  SendMessageW(edit, EM_LIMITTEXT, 4, 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 4);
  win::WindowScript::Type(edit, "cdef");
  EXPECT_EQ(win::WindowScript::Text(edit), "abcd");  // typing stops at the limit
  SetWindowTextW(edit, u"longer than the limit");     // setting the text does not
  EXPECT_EQ(win::WindowScript::Text(edit), "longer than the limit");

  HWND check = CreateWindowExW(0, u"BUTTON", u"x", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, parent_,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
  win::WindowScript::Click(check);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EnableWindow(check, FALSE);
  win::WindowScript::Click(check);  // a disabled button takes no click
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);

  HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 10, 10, parent_,
                               reinterpret_cast<HMENU>(6), nullptr, nullptr);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\x8D\xB6"));  // 左
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"right"));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  win::WindowScript::Select(combo, 1);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  char text[8];
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 2);
  EXPECT_STREQ(text, "\x8D\xB6");
  EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);

  EXPECT_EQ(gCommands, (std::vector<std::string>{"1001:768", "9:0", "6:1"}));
}

// Each control keeps data of its own kind. A user's action meant for another kind, or a message
// handed to another class's procedure, finds no data of its kind there: it does nothing, and
// never reads or writes the control's own data as if it were of that kind.
TEST_F(ControlsTest, WhatIsMeantForAnotherKindOfControlLeavesTheControlAsItWas) {
  HWND check = CreateWindowExW(0, u"BUTTON", u"x", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, parent_,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
  HWND edit = CreateWindowExW(0, u"EDIT", u"ab", WS_CHILD, 0, 0, 10, 10, parent_, reinterpret_cast<HMENU>(1001),
                              nullptr, nullptr);
  HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 10, 10, parent_,
                               reinterpret_cast<HMENU>(6), nullptr, nullptr);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"left"));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"right"));
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  gCommands.clear();

  // select-item on a check box or an edit: no entry is chosen, nothing is told.
  EXPECT_EQ(win::WindowScript::Select(check, 1), 0);
  EXPECT_EQ(win::WindowScript::Select(edit, 1), 0);
  EXPECT_EQ(gCommands, std::vector<std::string>{});
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(win::WindowScript::Text(edit), "ab");
  EXPECT_EQ(win::WindowScript::Type(combo, "typed"), 0);
  EXPECT_EQ(win::WindowScript::Text(combo), "");

  // A button's procedure given the combo box (as a program that puts one class's procedure on
  // another's window does): check messages mean nothing there.
  auto buttonProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(check, GWLP_WNDPROC));
  EXPECT_EQ(CallWindowProcW(buttonProc, combo, BM_SETCHECK, BST_CHECKED, 0), 0);
  EXPECT_EQ(CallWindowProcW(buttonProc, combo, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
  WCHAR text[8];
  EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::u16string(text), u"right");
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
