// Input given while the program waits: actions and pauses in order, taken by an idle
// GetMessage.

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>

#include "WindowsState.h"
#include "win/testing/WindowScript.h"
#include "win/testing/WizardScript.h"

namespace win::detail {
namespace {

struct Step {
  std::function<void()> action;  // empty for a pause
  DWORD pause = 0;
  std::optional<DWORD> until;  // a pause's end, fixed when it comes to the front
};

struct InputScriptState {
  std::deque<Step> steps;
  bool shiftHeld = false;
};

InputScriptState& I() {
  static InputScriptState state;
  return state;
}

// Drops pauses that are over; true when the front is an action that may run now.
bool FrontReady() {
  auto& steps = I().steps;
  while (!steps.empty() && !steps.front().action) {
    Step& p = steps.front();
    if (!p.until) p.until = GetTickCount() + p.pause;
    if (static_cast<LONG>(*p.until - GetTickCount()) > 0) return false;
    steps.pop_front();
  }
  return !steps.empty();
}

}  // namespace

bool TakeScriptedInput() {
  if (!FrontReady()) return false;
  std::function<void()> action = std::move(I().steps.front().action);
  I().steps.pop_front();
  if (I().shiftHeld) {
    win::WizardScript::SetKeyDown(VK_SHIFT, false);
    I().shiftHeld = false;
  }
  action();
  return true;
}

bool NextInputTime(DWORD* at) {
  if (I().steps.empty()) return false;
  if (FrontReady()) {
    *at = GetTickCount();
    return true;
  }
  *at = *I().steps.front().until;
  return true;
}

void ResetInputScript() { I() = InputScriptState{}; }

}  // namespace win::detail

namespace win {

void WizardScript::AddInput(std::function<void()> action) {
  if (action) detail::I().steps.push_back(detail::Step{std::move(action), 0, std::nullopt});
}

void WizardScript::AddPause(DWORD milliseconds) {
  detail::I().steps.push_back(detail::Step{nullptr, milliseconds, std::nullopt});
}

std::size_t WizardScript::PendingInput() {
  std::size_t n = 0;
  for (const auto& s : detail::I().steps) n += s.action ? 1 : 0;
  return n;
}

void WizardScript::PressKey(int virtualKey, bool alt, bool shift) {
  if (shift) {
    SetKeyDown(VK_SHIFT, true);
    detail::I().shiftHeld = true;
  }
  HWND focus = GetFocus();
  UINT message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  LPARAM data = 1 | (alt ? (1 << 29) : 0);
  PostMessageA(focus, message, static_cast<WPARAM>(virtualKey), data);
}

}  // namespace win
