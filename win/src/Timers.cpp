// Window timers and the waiting side of the message loop, on the layer's virtual clock.
// Nothing waits: an idle GetMessage moves the clock on to the next timer or scripted event,
// and with neither the loop ends as a stall.

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "State.h"
#include "WindowsState.h"
#include "win/testing/WindowScript.h"

namespace win::detail {
namespace {

constexpr UINT kMinimumInterval = 10;

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

struct TimerState {
  std::vector<Timer> timers;  // in the order they were set
  std::multimap<DWORD, std::function<void()>> events;
  UINT_PTR nextThreadTimer = 1;
  int stalls = 0;
};

TimerState& T() {
  static auto* state = new TimerState;
  return *state;
}

bool Wanted(UINT first, UINT last) { return (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last); }

// Timers of windows that were destroyed meanwhile are dropped.
void DropDeadTimers() {
  auto& timers = T().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [](const Timer& t) { return t.window != nullptr && Find(t.window) == nullptr; }),
               timers.end());
}

Timer* EarliestTimer(HWND window, UINT first, UINT last) {
  if (!Wanted(first, last)) return nullptr;
  DropDeadTimers();
  Timer* best = nullptr;
  for (Timer& t : T().timers) {
    if (window != nullptr && t.window != window) continue;
    if (best == nullptr || static_cast<LONG>(t.due - best->due) < 0) best = &t;
  }
  return best;
}

}  // namespace

void ResetTimers() { T() = TimerState{}; }

void RunDueEvents() {
  auto& events = T().events;
  while (!events.empty() && static_cast<LONG>(events.begin()->first - GetTickCount()) <= 0) {
    auto call = std::move(events.begin()->second);
    events.erase(events.begin());
    if (call) call();
  }
}

bool TakeTimerMessage(HWND window, UINT first, UINT last, bool remove, MSG* msg) {
  Timer* t = EarliestTimer(window, first, last);
  DWORD now = GetTickCount();
  if (t == nullptr || static_cast<LONG>(t->due - now) > 0) return false;
  if (msg != nullptr) {
    *msg = MSG{};
    msg->hwnd = t->window;
    msg->message = WM_TIMER;
    msg->wParam = t->id;
    msg->lParam = reinterpret_cast<LPARAM>(t->proc);
    msg->time = now;
    GetCursorPos(&msg->pt);
  }
  // Missed periods are not queued up: one message, the next one a period later.
  if (remove) t->due = now + t->interval;
  return true;
}

}  // namespace win::detail

namespace win {

void WindowScript::At(DWORD milliseconds, std::function<void()> event) {
  detail::T().events.emplace(milliseconds, std::move(event));
}

int WindowScript::Stalls() { return detail::T().stalls; }

std::size_t WindowScript::TimerCount() {
  detail::DropDeadTimers();
  return detail::T().timers.size();
}

}  // namespace win

using namespace win::detail;

extern "C" {

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  if (window != nullptr && Find(window) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  UINT interval = std::max(milliseconds, kMinimumInterval);
  auto& timers = T().timers;
  if (window == nullptr) id = T().nextThreadTimer++;
  for (Timer& t : timers)
    if (t.window == window && t.id == id) {  // setting it again restarts it
      t.interval = interval;
      t.due = GetTickCount() + interval;
      t.proc = proc;
      return window == nullptr ? id : 1;
    }
  timers.push_back(Timer{window, id, interval, GetTickCount() + interval, proc});
  return window == nullptr ? id : 1;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  auto& timers = T().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  // A WM_TIMER already taken from the queue is not called back; none is ever queued here.
  return TRUE;
}

BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT first, UINT last) {
  MSG local{};
  if (msg == nullptr) msg = &local;
  for (;;) {
    if (PeekMessageW(msg, window, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    if (PaintPending() > 0 || TakeScriptedInput()) continue;
    std::optional<DWORD> wake;
    if (Timer* t = EarliestTimer(window, first, last)) wake = t->due;
    if (!T().events.empty()) {
      DWORD at = T().events.begin()->first;
      if (!wake || static_cast<LONG>(at - *wake) < 0) wake = at;
    }
    if (DWORD at = 0; NextInputTime(&at) && (!wake || static_cast<LONG>(at - *wake) < 0)) wake = at;
    if (!wake) {
      ++T().stalls;
      *msg = MSG{};
      msg->message = WM_QUIT;
      return FALSE;
    }
    DWORD now = GetTickCount();
    if (static_cast<LONG>(*wake - now) > 0) win::WindowScript::AdvanceClock(*wake - now);
  }
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT first, UINT last) { return GetMessageW(msg, window, first, last); }

}  // extern "C"
