// The headless window tree, messages and subclassing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

// Shared record of the messages WindowRecorder sees, as "message@text:wParam"; SetUp clears it so
// each test compares only its own entries.
std::vector<std::string> gLog;

// Only WM_DESTROY (2), WM_SIZE (5), WM_USER (1024) and WM_USER + 1 are logged, so creation traffic
// never reaches the expectations; every message still goes on to the default handling.
LRESULT CALLBACK WindowRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY || message == WM_SIZE || message == WM_USER || message == WM_USER + 1)
    gLog.push_back(std::to_string(message) + "@" + win::WindowScript::Text(window) + ":" + std::to_string(wParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

class WindowsTest : public ::testing::Test {
 protected:
  // Both script layers are reset before the class is registered, so windows, classes and queued
  // messages from an earlier test cannot leak into this one.
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
    gLog.clear();
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = WindowRecorder;
    c.lpszClassName = u"Recorder";
    // RegisterClassExW returns 0 on failure; the fatal assertion stops the test before any window
    // of an unknown class is made.
    ASSERT_NE(RegisterClassExW(&c), 0);
  }

  // Visible, parentless windows, so the visibility and point tests see them.
  static HWND Top(const char16_t* title, int x, int y, int w, int h) {
    return CreateWindowExW(0, u"Recorder", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                           nullptr, nullptr);
  }
  // The control id travels in the HMENU slot, which is where GetDlgItem later finds it.
  static HWND Child(HWND parent, const char16_t* cls, const char16_t* text, int id, int x, int y, int w, int h) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
};

TEST_F(WindowsTest, TreeOrderGeometryAndVisibility) {
  HWND first = Top(u"first", 0, 0, 100, 100);
  HWND second = Top(u"second", 10, 20, 300, 200);
  // A new top-level window comes on top; children keep creation order.
  EXPECT_EQ(GetTopWindow(nullptr), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  // The child's coordinates are relative to second's client area, not to the screen.
  HWND a = Child(second, u"Recorder", u"a", 7, 5, 6, 50, 40);
  HWND b = Child(second, u"Recorder", u"b", 8, 0, 0, 10, 10);
  HWND inner = Child(a, u"STATIC", u"inner", 9, 2, 3, 4, 5);
  EXPECT_EQ(GetWindow(second, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetDlgItem(second, 8), b);
  EXPECT_EQ(GetDlgItem(second, 9), nullptr);  // only direct children
  EXPECT_EQ(GetParent(inner), a);
  EXPECT_EQ(GetParent(second), nullptr);

  // Children are placed in the client area, inside the top window's sizing frame and caption.
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  RECT r{};
  ASSERT_TRUE(GetWindowRect(inner, &r));
  // Screen left = second's x 10 + frame fx + a's x 5 + inner's x 2; the top adds 20, fy, 6 and 3
  // the same way.
  EXPECT_EQ(r.left, 10 + fx + 5 + 2);
  EXPECT_EQ(r.top, 20 + fy + 6 + 3);
  EXPECT_EQ(r.right - r.left, 4);
  POINT p{1, 1};
  // Client point (1,1) of inner lands at 10 + fx + 5 + 2 + 1 = 18 + fx on the screen.
  ClientToScreen(inner, &p);
  EXPECT_EQ(p.x, 18 + fx);
  // Back into a's client area: (18 + fx) - (10 + fx + 5) = 3 across and, by the same sum, 4 down.
  ScreenToClient(a, &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  // Inner spans 17 + fx to 21 + fx across and 29 + fy to 34 + fy down, so this point lies in it.
  EXPECT_EQ(WindowFromPoint(POINT{18 + fx, 30 + fy}), inner);
  // This point is inside a's client area, which starts at 15 + fx, 26 + fy, but left of and above
  // inner.
  EXPECT_EQ(WindowFromPoint(POINT{16 + fx, 27 + fy}), a);

  EXPECT_TRUE(IsWindowVisible(inner));
  ShowWindow(a, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(inner));  // a hidden ancestor hides it
  // With a hidden, the point falls through both a and inner to the window beneath them.
  EXPECT_EQ(WindowFromPoint(POINT{18 + fx, 30 + fy}), second);

  // Resizing tells the window; moving alone does not.
  SetWindowPos(b, nullptr, 3, 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetWindowPos(b, nullptr, 0, 0, 30, 40, SWP_NOMOVE | SWP_NOZORDER);
  // One entry only: the move with SWP_NOSIZE sent no WM_SIZE, and the resize sent one with wParam
  // 0.
  EXPECT_EQ(gLog, (std::vector<std::string>{"5@b:0"}));
  GetClientRect(b, &r);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 40);
}

// Last WM_SIZE lParam seen by SizeRecorder; each case zeroes it before resizing so a stale value
// cannot pass.
LPARAM gLastSize = 0;

LRESULT CALLBACK SizeRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) gLastSize = lParam;
  return DefWindowProcW(window, message, wParam, lParam);
}

// A 200 x 100 window of each kind: its client area (size and place in the window) is the window
// less its caption, frame, edges and scroll bars, as GetClientRect, ClientToScreen,
// MapWindowPoints, WM_SIZE and AdjustWindowRectEx (which leaves the bars to the caller) all
// tell it.
TEST_F(WindowsTest, TheClientAreaIsTheWindowLessItsCaptionFrameAndBars) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = SizeRecorder;
  c.lpszClassName = u"Sizer";
  ASSERT_NE(RegisterClassExW(&c), 0);
  // The classic metrics: a caption and its line 19 high, a dialog frame of 3, a sizing frame of 4.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME), 22);
  EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(GetSystemMetrics(SM_CXSIZEFRAME), 4);
  HWND parent = CreateWindowExW(0, u"Sizer", u"", WS_POPUP | WS_VISIBLE, 50, 60, 400, 300, nullptr, nullptr, nullptr,
                                nullptr);
  struct Case {
    const char* name;
    DWORD style, exStyle;
    const char* client;  // "width x height at x,y"
  };
  // Traced for width: a border of 1 per side gives 200 - 2 = 198; a dialog frame of 3 gives 194; a
  // sizing frame of 4 gives 192; the vertical bar takes 182 from 198, so 16; the client edge of 2
  // per side and a 16 bar give 200 - 4 - 16 = 180. Heights take the caption as well: 100 - 3 - 19
  // - 3 = 75 at top 3 + 19 = 22, and the tool window's 16 gives 78 at 19.
  const Case cases[] = {
      {"plain child", WS_CHILD, 0, "200x100 at 0,0"},
      {"bordered popup", WS_POPUP | WS_BORDER, 0, "198x98 at 1,1"},
      {"caption only", WS_CAPTION, 0, "194x75 at 3,22"},
      {"overlapped, sizing frame", WS_OVERLAPPEDWINDOW, 0, "192x73 at 4,23"},
      {"modal dialog frame", WS_POPUP | WS_CAPTION | DS_MODALFRAME, WS_EX_DLGMODALFRAME, "194x75 at 3,22"},
      {"tool window, small caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, "194x78 at 3,19"},
      {"bordered child, vertical bar", WS_CHILD | WS_BORDER | WS_VSCROLL, 0, "182x98 at 1,1"},
      {"sunken child, both bars", WS_CHILD | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, "180x80 at 2,2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Child styles need a parent window; the others are made top-level.
    const bool child = (k.style & WS_CHILD) != 0;
    // Made at 150 x 80 and then resized, so the WM_SIZE checked below comes from the resize to 200
    // x 100.
    HWND w = CreateWindowExW(k.exStyle, u"Sizer", u"", k.style | WS_VISIBLE, 10, 20, 150, 80, child ? parent : nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    gLastSize = 0;
    SetWindowPos(w, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{}, window{};
    ASSERT_TRUE(GetClientRect(w, &client));
    ASSERT_TRUE(GetWindowRect(w, &window));
    EXPECT_EQ(window.right - window.left, 200);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    char text[64];
    // Written in the same "WxH at x,y" form as Case.client, with the origin measured from the
    // window's top-left corner.
    std::snprintf(text, sizeof text, "%dx%d at %d,%d", static_cast<int>(client.right), static_cast<int>(client.bottom),
                  static_cast<int>(origin.x - window.left), static_cast<int>(origin.y - window.top));
    EXPECT_EQ(std::string(text), k.client);
    // MAKELPARAM puts the client width in the low word and its height in the high word, as WM_SIZE
    // reports them.
    EXPECT_EQ(gLastSize, MAKELPARAM(client.right, client.bottom)) << "WM_SIZE tells the client area";
    POINT mapped{0, 0};
    MapWindowPoints(w, nullptr, &mapped, 1);
    EXPECT_EQ(mapped.x, origin.x);
    EXPECT_EQ(mapped.y, origin.y);
    POINT back = origin;
    ScreenToClient(w, &back);
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    // A point on the frame belongs to the window, one inside its client area to what lies there.
    if (origin.y > window.top) {
      EXPECT_EQ(WindowFromPoint(POINT{origin.x, window.top}), w);
    }
    // AdjustWindowRectEx adds no scroll bars, so cases with bars would not round-trip to 200 x
    // 100.
    if (!(k.style & (WS_VSCROLL | WS_HSCROLL))) {
      RECT wanted{0, 0, client.right, client.bottom};
      ASSERT_TRUE(AdjustWindowRectEx(&wanted, k.style, FALSE, k.exStyle));
      EXPECT_EQ(wanted.right - wanted.left, 200);
      EXPECT_EQ(wanted.bottom - wanted.top, 100);
      // The adjusted rectangle starts at minus the frame's thickness, which must equal the client
      // origin's offset inside the window.
      EXPECT_EQ(-wanted.left, origin.x - window.left);
      EXPECT_EQ(-wanted.top, origin.y - window.top);
    }
    DestroyWindow(w);
  }
}

TEST_F(WindowsTest, DestroyingAWindowDestroysItsChildren) {
  HWND top = Top(u"top", 0, 0, 100, 100);
  HWND a = Child(top, u"Recorder", u"a", 1, 0, 0, 10, 10);
  Child(a, u"Recorder", u"a1", 2, 0, 0, 10, 10);
  std::size_t before = win::WindowScript::WindowCount();
  ASSERT_TRUE(DestroyWindow(top));
  // The parent gets WM_DESTROY before its child, and the child before its own child.
  EXPECT_EQ(gLog, (std::vector<std::string>{"2@top:0", "2@a:0", "2@a1:0"}));
  EXPECT_EQ(win::WindowScript::WindowCount(), before - 3);
  EXPECT_FALSE(IsWindow(a));
  // A second destroy of an already destroyed handle fails and sets the last error below.
  EXPECT_FALSE(DestroyWindow(a));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Creation with an unregistered class returns null rather than a window.
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowsTest, TextsConvertBetweenCodePageAndUtf16AndAreCut) {
  HWND top = Top(u"", 0, 0, 10, 10);
  // The A call converts the bytes from the code page to the UTF-16 text the window stores.
  ASSERT_TRUE(SetWindowTextA(top, "\x83\x65\x83\x58\x83\x67 @ 100%"));  // テスト in CP932
  WCHAR wide[32];
  // Ten UTF-16 units: three characters, then " @ 100%".
  EXPECT_EQ(GetWindowTextW(top, wide, 32), 10);
  EXPECT_EQ(std::u16string(wide), u"\u30C6\u30B9\u30C8 @ 100%");
  // A buffer of 3 holds 2 units plus the terminating null.
  EXPECT_EQ(GetWindowTextW(top, wide, 3), 2);
  EXPECT_EQ(std::u16string(wide), u"\u30C6\u30B9");
  char bytes[8];
  // A buffer of 4 has room for 3 bytes, which would end inside the second two-byte character, so
  // only its first 2 bytes are copied.
  EXPECT_EQ(GetWindowTextA(top, bytes, 4), 2);  // never half a character
  EXPECT_STREQ(bytes, "\x83\x65");
  // 13 bytes against 10 units: each of the three characters takes two bytes in the code page and
  // one unit in UTF-16.
  EXPECT_EQ(GetWindowTextLengthA(top), 13);
  EXPECT_EQ(GetWindowTextLengthW(top), 10);
  // 8 bytes hold the three characters (6 bytes) and the space, 7 in all, plus the null.
  EXPECT_EQ(SendMessageA(top, WM_GETTEXT, sizeof bytes, reinterpret_cast<LPARAM>(bytes)), 7);
  EXPECT_STREQ(bytes, "\x83\x65\x83\x58\x83\x67 ");
}

// Subclass procedures record themselves and pass on to the procedure they replaced.
WNDPROC gOuterNext = nullptr;
WNDPROC gInnerNext = nullptr;

LRESULT CALLBACK Inner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) gLog.push_back("inner");
  if (message == WM_USER + 1) return 42;  // handled here, not passed on
  return CallWindowProcW(gInnerNext, window, message, wParam, lParam);
}

LRESULT CALLBACK Outer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) gLog.push_back("outer");
  return CallWindowProcW(gOuterNext, window, message, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingChainsProceduresAndCanBeUndone) {
  HWND top = Top(u"w", 0, 0, 10, 10);
  auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC));
  EXPECT_EQ(original, &WindowRecorder);
  // SetWindowLongPtrW returns the procedure it replaced; saving it is what lets Inner pass
  // messages on.
  gInnerNext = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Inner)));
  gOuterNext = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Outer)));
  EXPECT_EQ(gInnerNext, &WindowRecorder);
  EXPECT_EQ(gOuterNext, &Inner);
  SendMessageW(top, WM_USER, 5, 0);
  // The last installed procedure runs first, and the class procedure logs last.
  EXPECT_EQ(gLog, (std::vector<std::string>{"outer", "inner", "1024@w:5"}));
  // Inner answers WM_USER + 1 itself, so the value comes back to SendMessageW without reaching the
  // class procedure.
  EXPECT_EQ(SendMessageW(top, WM_USER + 1, 0, 0), 42);
  // Text still reaches the class procedure's default handling through the chain.
  SetWindowTextW(top, u"renamed");
  EXPECT_EQ(win::WindowScript::Text(top), "renamed");
  // Giving back the saved procedures in reverse order restores the original.
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOuterNext));
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gInnerNext));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC)), &WindowRecorder);
  gLog.clear();
  SendMessageW(top, WM_USER, 6, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"1024@renamed:6"}));
}

TEST_F(WindowsTest, PostedMessagesWaitForDispatchAndDieWithTheirWindow) {
  HWND a = Top(u"a", 0, 0, 10, 10);
  HWND b = Top(u"b", 0, 0, 10, 10);
  ASSERT_TRUE(PostMessageW(a, WM_USER, 1, 0));
  ASSERT_TRUE(PostMessageW(b, WM_USER, 2, 0));
  ASSERT_TRUE(PostMessageW(a, WM_USER, 3, 0));
  // Posting only queues; no procedure has run yet.
  EXPECT_TRUE(gLog.empty());
  MSG m{};
  // PM_NOREMOVE leaves the message queued, and the window filter returns b's message although a's
  // first was posted earlier.
  EXPECT_TRUE(PeekMessageW(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  // Destroying b drops its queued message, so only a's two remain, dispatched in the order they
  // were posted.
  DestroyWindow(b);
  gLog.clear();
  EXPECT_EQ(win::WindowScript::DispatchPosted(), 2);
  EXPECT_EQ(gLog, (std::vector<std::string>{"1024@a:1", "1024@a:3"}));
  // Posting to a destroyed handle fails.
  EXPECT_FALSE(PostMessageW(b, WM_USER, 4, 0));
}

TEST_F(WindowsTest, InjectedFailuresRefuseWindowsOfAClass) {
  HWND top = Top(u"top", 0, 0, 10, 10);
  // The class name is matched without regard to case: only the second EDIT is refused; the BUTTON
  // does not count, and the EDIT after the refusal is made.
  win::WindowScript::FailWindows("edit", 2);
  EXPECT_NE(Child(top, u"EDIT", u"", 1, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(Child(top, u"EDIT", u"", 2, 0, 0, 1, 1), nullptr);
  EXPECT_NE(Child(top, u"BUTTON", u"", 3, 0, 0, 1, 1), nullptr);
  EXPECT_NE(Child(top, u"EDIT", u"", 4, 0, 0, 1, 1), nullptr);
}

}  // namespace
