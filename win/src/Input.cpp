// Input over scripted samples and the layer's virtual clock. The cursor rests where it was put
// until samples are given; each Sleep moves to the next sample, and after the last one the
// button is up. Nothing waits: Sleep only moves the clock.

#include <windows.h>

#include <deque>

#include "WindowsState.h"
#include "win/testing/WindowScript.h"

namespace win::detail {
namespace {

struct InputState {
  POINT cursor{0, 0};
  bool button = false;
  std::deque<CursorSample> samples;
  DWORD milliseconds = 0;
};

InputState& In() {
  static auto* state = new InputState;
  return *state;
}

}  // namespace

void ResetInput() { In() = InputState{}; }

void SetCursorState(int x, int y, bool button) {
  In().samples.clear();
  In().cursor = POINT{x, y};
  In().button = button;
}

}  // namespace win::detail

namespace win {

void WindowScript::SetCursor(int x, int y, bool button) { detail::SetCursorState(x, y, button); }

void WindowScript::SetCursorSamples(std::vector<CursorSample> samples) {
  auto& in = detail::In();
  in.samples.assign(samples.begin(), samples.end());
  if (!in.samples.empty()) {
    in.cursor = POINT{in.samples.front().x, in.samples.front().y};
    in.button = in.samples.front().button;
  }
}

std::size_t WindowScript::RemainingCursorSamples() { return detail::In().samples.size(); }

DWORD WindowScript::Milliseconds() { return detail::In().milliseconds; }

void WindowScript::AdvanceClock(DWORD milliseconds) { detail::In().milliseconds += milliseconds; }

}  // namespace win

using namespace win::detail;

extern "C" {

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = In().cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  In().cursor = POINT{x, y};
  return TRUE;
}

SHORT WINAPI GetAsyncKeyState(int key) {
  if (key == VK_LBUTTON && In().button) return static_cast<SHORT>(0x8000);
  return 0;
}

SHORT WINAPI GetKeyState(int key) {
  if (key != VK_LBUTTON) return KeyIsDown(key) ? static_cast<SHORT>(0x8000) : 0;
  return GetAsyncKeyState(key);
}

HWND WINAPI SetCapture(HWND window) {
  HWND old = Wins().capture;
  Wins().capture = window;
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  Wins().capture = nullptr;
  return TRUE;
}

void WINAPI Sleep(DWORD milliseconds) {
  InputState& in = In();
  in.milliseconds += milliseconds;
  if (!in.samples.empty()) in.samples.pop_front();
  if (in.samples.empty()) {
    in.button = false;
  } else {
    in.cursor = POINT{in.samples.front().x, in.samples.front().y};
    in.button = in.samples.front().button;
  }
}

DWORD WINAPI GetTickCount(void) { return In().milliseconds; }

}  // extern "C"

