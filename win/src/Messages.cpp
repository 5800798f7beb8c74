// Messages: sent at once to the window's current procedure, or queued. The A forms convert
// the texts of the messages that carry one, so every procedure sees wide characters.

#include <windows.h>

#include <algorithm>
#include <commctrl.h>

#include "State.h"
#include "WindowsState.h"

namespace win::detail {

// Send looks up the window first. For an unknown handle it records ERROR_INVALID_WINDOW_HANDLE and
// returns 0 without calling any procedure. Otherwise it calls the stored procedure directly and
// returns its result, or falls back to DefWindowProcW when none is stored. Every sending path
// below, DispatchMessageW included, ends here.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WNDPROC proc = w->proc;
  return proc ? proc(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// Sends WM_COMMAND to the control's parent. The control's id goes in the low word of wParam, the
// notification code in the high word, and the control's handle in lParam. For an unknown control
// nothing is sent and 0 is returned.
LRESULT NotifyParentCommand(HWND control, WORD code) {
  Window* w = Find(control);
  if (w == nullptr) return 0;
  return Send(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

// Fills the caller's header with the control, its id and the code before sending WM_NOTIFY to the
// parent, so hdr must be non-null and must stay valid for the whole send. For an unknown control,
// hdr is left untouched and 0 is returned.
LRESULT NotifyParent(HWND control, NMHDR* hdr, UINT code) {
  Window* w = Find(control);
  if (w == nullptr) return 0;
  hdr->hwndFrom = control;
  hdr->idFrom = static_cast<UINT_PTR>(w->id);
  hdr->code = code;
  return Send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(hdr));
}

}  // namespace win::detail

using namespace win::detail;

namespace {

// A null window matches messages for any window, and a range of 0 to 0 matches every message
// number. Any other range includes both ends: first 5 and last 9 match 5, 7 and 9.
bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  if (window != nullptr && m.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

// A null window is accepted and the message is queued with no target. A non-null handle that is
// unknown fails with ERROR_INVALID_WINDOW_HANDLE. Each message is stamped with the tick count and
// cursor position, then appended at the back of the shared queue, so messages are read in the
// order they were posted.
BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && Find(window) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  MSG m{};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  GetCursorPos(&m.pt);
  Wins().queue.push_back(m);
  return TRUE;
}

}  // namespace

extern "C" {

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Send(window, message, wParam, lParam);
}

// The first five cases carry a text pointer in lParam, which is converted to a wide copy that
// lives until Send returns. A null lParam is passed on as null.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRINGEXACT: {
      std::u16string wide = FromAnsi(reinterpret_cast<const char*>(lParam));
      return Send(window, message, wParam, lParam ? reinterpret_cast<LPARAM>(wide.c_str()) : 0);
    }
    // The text is measured with WM_GETTEXTLENGTH, and the buffer gets one extra slot for the
    // terminator. The text is then trimmed to the count the window reports, and CopyOutAnsi writes
    // it into the caller's buffer, limited by the caller's wParam.
    case WM_GETTEXT: {
      auto length = Send(window, WM_GETTEXTLENGTH, 0, 0);
      std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
      // wParam is the full buffer size, terminator included, so a full-length text fits.
      auto got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(got));
      return CopyOutAnsi(text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    }
    // The answer is the length in ANSI bytes, not in wide characters. The whole text is fetched
    // and converted, because a double-byte character counts as two.
    case WM_GETTEXTLENGTH: {
      auto length = Send(window, WM_GETTEXTLENGTH, 0, 0);
      std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
      auto got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(got));
      return static_cast<LRESULT>(ToAnsi(text).size());
    }
    // A negative result from either step is returned unchanged. The converted bytes are copied
    // with their terminator and no size limit, since this message carries no buffer size. The
    // count returned excludes the terminator.
    case CB_GETLBTEXT: {
      auto length = Send(window, CB_GETLBTEXTLEN, wParam, 0);
      if (length < 0) return length;
      std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
      auto got = Send(window, CB_GETLBTEXT, wParam, reinterpret_cast<LPARAM>(text.data()));
      if (got < 0) return got;
      text.resize(static_cast<std::size_t>(got));
      std::string bytes = ToAnsi(text);
      char* out = reinterpret_cast<char*>(lParam);
      if (out != nullptr) std::copy(bytes.c_str(), bytes.c_str() + bytes.size() + 1, out);
      return static_cast<LRESULT>(bytes.size());
    }
    // A negative result from the text fetch is clamped to 0 before resize, so an error yields a
    // length of 0 rather than a huge buffer.
    case CB_GETLBTEXTLEN: {
      auto length = Send(window, CB_GETLBTEXTLEN, wParam, 0);
      if (length < 0) return length;
      std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
      auto got = Send(window, CB_GETLBTEXT, wParam, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
      return static_cast<LRESULT>(ToAnsi(text).size());
    }
    // Every other message goes through unconverted, even one that carries a text pointer.
    default:
      return Send(window, message, wParam, lParam);
  }
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Post(window, message, wParam, lParam);
}

// Posted messages are never converted, so an ANSI text pointer reaches the procedure as it was
// posted.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Post(window, message, wParam, lParam);
}

// Due events run first, so anything they post can be found in this same call. The first matching
// message in posting order is copied out when msg is non-null, and is removed only with PM_REMOVE.
BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
  RunDueEvents();
  auto& queue = Wins().queue;
  auto it = std::find_if(queue.begin(), queue.end(), [&](const MSG& m) { return Matches(m, window, first, last); });
  // As on Windows, a due timer is reported only when nothing else is queued.
  if (it == queue.end()) return TakeTimerMessage(window, first, last, (remove & PM_REMOVE) != 0, msg) ? TRUE : FALSE;
  if (msg != nullptr) *msg = *it;
  if (remove & PM_REMOVE) queue.erase(it);
  return TRUE;
}

// Identical to the wide form: queued messages hold no text to convert.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
  return PeekMessageW(msg, window, first, last, remove);
}

// No character messages are ever generated from key messages.
BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

// A WM_TIMER message with a non-null lParam calls that timer callback with the message's time and
// returns 0, bypassing the window's procedure. A null message, or one with no window such as
// WM_QUIT, returns 0 without a call.
LRESULT WINAPI DispatchMessageW(const MSG* msg) {
  if (msg != nullptr && msg->message == WM_TIMER && msg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) { return DispatchMessageW(msg); }

// Post with a null window cannot fail, so WM_QUIT is always queued, with the exit code in wParam.
void WINAPI PostQuitMessage(int exitCode) { Post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

}  // extern "C"
