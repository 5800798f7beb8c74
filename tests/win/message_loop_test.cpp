// The message loop on the virtual clock: timers, scripted events and the stall that ends a
// loop with nothing left to wait for.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

using win::WindowScript;

std::vector<std::string> gLoopCalls;

LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Each line records the timer id or the message with the tick count at dispatch, so the tests
  // can check both order and virtual time.
  if (message == WM_TIMER) gLoopCalls.push_back("timer " + std::to_string(wParam) + "@" + std::to_string(GetTickCount()));
  if (message == WM_USER) gLoopCalls.push_back("user@" + std::to_string(GetTickCount()));
  return DefWindowProcW(window, message, wParam, lParam);
}

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    WindowScript::Reset();
    gLoopCalls.clear();
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = Recorder;
    c.lpszClassName = u"LoopRecorder";
    RegisterClassExW(&c);
    window_ = CreateWindowExW(0, u"LoopRecorder", u"w", WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Expected ticks are built relative to this start, not to an absolute clock value.
    start_ = GetTickCount();
  }

  // Runs the loop for n messages or until it ends.
  int Pump(int n) {
    MSG m;
    int got = 0;
    // It stops early when `GetMessageA` returns 0, so a result below `n` means the loop ended.
    while (got < n && GetMessageA(&m, nullptr, 0, 0)) {
      DispatchMessageA(&m);
      ++got;
    }
    return got;
  }

  std::string At(DWORD ms) const { return std::to_string(start_ + ms); }

  HWND window_ = nullptr;
  DWORD start_ = 0;
};

TEST_F(MessageLoopTest, IdleLoopJumpsToEachTimerAndStallsWithoutOne) {
  SetTimer(window_, 1, 50, nullptr);
  SetTimer(window_, 2, 120, nullptr);
  EXPECT_EQ(Pump(4), 4);
  // Timer 1 (50 ms) fires at 50, 100 and 150; timer 2 (120 ms) fires between them, at 120. The
  // idle loop moves the clock straight to each due time.
  EXPECT_EQ(gLoopCalls, (std::vector<std::string>{"timer 1@" + At(50), "timer 1@" + At(100), "timer 2@" + At(120),
                                             "timer 1@" + At(150)}));
  EXPECT_TRUE(KillTimer(window_, 1));
  EXPECT_TRUE(KillTimer(window_, 2));
  // Killing an id that is already gone fails.
  EXPECT_FALSE(KillTimer(window_, 2));
  EXPECT_EQ(WindowScript::Stalls(), 0);
  EXPECT_EQ(Pump(10), 0);  // nothing can come: the loop ends
  EXPECT_EQ(WindowScript::Stalls(), 1);
}

TEST_F(MessageLoopTest, QueuedMessagesComeBeforeDueTimersAndEventsWakeTheLoop) {
  SetTimer(window_, 1, 50, nullptr);
  // The scripted post runs when the clock passes 30, during the advance to 60.
  WindowScript::At(start_ + 30, [&] { PostMessageA(window_, WM_USER, 0, 0); });
  WindowScript::AdvanceClock(60);  // the timer is due, but a posted message goes first
  PostMessageA(window_, WM_USER, 0, 0);
  Pump(3);
  // Both posted messages are taken before the timer that has been due since 50, and all three see
  // tick 60.
  EXPECT_EQ(gLoopCalls, (std::vector<std::string>{"user@" + At(60), "user@" + At(60), "timer 1@" + At(60)}));
  // A missed period gives one message, not a backlog.
  WindowScript::AdvanceClock(500);
  MSG m;
  EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  // After 500 ms without the loop, many periods were missed, but only one `WM_TIMER` is waiting.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoopTest, TimersOfDestroyedWindowsAreGoneAndAWindowFilterKeepsOthersOut) {
  HWND other = CreateWindowExW(0, u"LoopRecorder", u"o", WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetTimer(other, 7, 20, nullptr);
  SetTimer(window_, 1, 50, nullptr);
  MSG m;
  // Filtered to `window_`, the loop passes the other window's timer due at 20 and waits until 50.
  ASSERT_TRUE(GetMessageA(&m, window_, 0, 0));
  EXPECT_EQ(m.hwnd, window_);
  EXPECT_EQ(GetTickCount(), start_ + 50);
  DestroyWindow(other);
  // Destroying the other window drops its timer, leaving timer 1.
  EXPECT_EQ(WindowScript::TimerCount(), 1u);
}

}  // namespace
