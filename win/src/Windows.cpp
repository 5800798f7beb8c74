// The window tree: classes, creation and destruction, window data, texts, places and state.
// Top-level windows are children of a desktop window, so one z-order rule serves both.

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "GdiState.h"
#include "State.h"
#include "WindowsState.h"

namespace win::detail {
namespace {

// The map key is upper-cased so lookups ignore case, while the name keeps the spelling given.
// builtIn marks the class so UnregisterClassW refuses it. Built-in classes have no instance.
void AddBuiltIn(WindowsState& s, const char* name, WNDPROC proc) {
  s.classes[Upper(name)] = WindowClass{name, proc, nullptr, true};
}

// Registers the built-in classes, then makes the desktop window from the first handle number. The
// desktop's class "#32769" is not in the class table and it has no procedure. It is the parent of
// every top-level window.
void Init(WindowsState& s) {
  s.classes.clear();
  AddBuiltIn(s, "BUTTON", ButtonProc);
  AddBuiltIn(s, "EDIT", EditProc);
  AddBuiltIn(s, "STATIC", StaticProc);
  AddBuiltIn(s, "COMBOBOX", ComboBoxProc);
  AddBuiltIn(s, "SysListView32", ListViewProc);
  AddBuiltIn(s, "#32770", DialogClassProc);
  auto desktop = std::make_unique<Window>();
  desktop->handle = reinterpret_cast<HWND>(s.next++);
  desktop->className = "#32769";
  desktop->rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  desktop->style = WS_VISIBLE;
  s.desktop = desktop->handle;
  s.windows[desktop->handle] = std::move(desktop);
}

// A parent's children list runs from the top of the z-order to the bottom. The desktop has no
// parent, so this gives null for it.
std::vector<HWND>* Siblings(Window* w) {
  Window* parent = Find(w->parent);
  return parent ? &parent->children : nullptr;
}

// Takes the window out of its parent's list only; the window stays in the handle map.
void Unlink(Window* w) {
  if (auto* siblings = Siblings(w)) siblings->erase(std::remove(siblings->begin(), siblings->end(), w->handle), siblings->end());
}

// Every failure rule that matches the class counts the attempt, either because it names no class
// or because it equals the upper-cased name. nth 0 fails every matching creation; otherwise only
// the nth one fails. Example: with nth 2, the first creation succeeds, the second fails and the
// third succeeds again. The first rule that fails returns at once, so rules after it do not count
// that attempt.
bool MustFail(const std::string& className) {
  for (WindowFailure& f : Wins().failures) {
    if (!f.className.empty() && f.className != Upper(className)) continue;
    ++f.seen;
    if (f.nth == 0 || f.nth == f.seen) return true;
  }
  return false;
}

// Hit test in screen coordinates. A hidden window, or a point outside the window's rectangle,
// gives null, so hidden children are skipped too. A point in the frame gives the window itself.
// Children are tried top of the z-order first, and the deepest visible child under the point wins.
HWND Deepest(HWND window, POINT screen) {
  Window* w = Find(window);
  if (w == nullptr || !(w->style & WS_VISIBLE)) return nullptr;
  POINT o = WindowOrigin(w);
  if (screen.x < o.x || screen.y < o.y || screen.x >= o.x + (w->rect.right - w->rect.left) ||
      screen.y >= o.y + (w->rect.bottom - w->rect.top))
    return nullptr;
  // Children show only within the client area; the frame around it is the window's own.
  POINT c = ClientOrigin(w);
  RECT client = ClientRect(*w);
  if (screen.x < c.x || screen.y < c.y || screen.x >= c.x + client.right || screen.y >= c.y + client.bottom)
    return window;
  for (HWND child : w->children)
    if (HWND hit = Deepest(child, screen)) return hit;
  return window;
}

}  // namespace

// Built and initialised on the first call; every later call returns the same state.
WindowsState& Wins() {
  static auto* state = [] {
    auto* s = new WindowsState;
    Init(*s);
    return s;
  }();
  return *state;
}

// Drops every window and every class, including the ones the program registered, then rebuilds the
// built-ins and a new desktop.
void ResetWindows() {
  WindowsState& s = Wins();
  s = WindowsState{};
  Init(s);
}

// Gives null for a null handle and for any handle not in the map, which includes destroyed
// windows, since DestroyWindow erases them.
Window* Find(HWND window) {
  if (window == nullptr) return nullptr;
  auto& windows = Wins().windows;
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : it->second.get();
}

std::string Upper(std::string text) {
  // Works byte by byte. The cast to unsigned char keeps bytes above 127 from reaching toupper as
  // negative values, which would be undefined.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::u16string FromAnsi(const char* text, int length) {
  std::u16string out;
  if (text == nullptr) return out;
  // A negative length means the text runs up to its terminating zero.
  std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  DecodeMultiByte(CP_ACP, text, n, false, out);
  return out;
}

std::string ToAnsi(const std::u16string& text) {
  std::string out;
  EncodeMultiByte(CP_ACP, text, out);
  return out;
}

std::u16string FromUtf8(const std::string& text) { return Utf8ToUtf16String(text); }
std::string ToUtf8(const std::u16string& text) { return Utf16ToUtf8String(text); }

std::u16string FromWide(const WCHAR* text, int length) {
  if (text == nullptr) return {};
  // As with FromAnsi, a negative length means the text runs up to its zero.
  if (length >= 0) return std::u16string(text, static_cast<std::size_t>(length));
  return std::u16string(text);
}

// Copies at most max-1 characters and a terminating zero, and returns the count without the zero.
// Example: "Hello" with max 4 writes "Hel" and returns 3. With max below 1, nothing is written.
int CopyOut(const std::u16string& text, WCHAR* buffer, int max) {
  if (buffer == nullptr || max < 1) return 0;
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(max - 1));
  std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
  buffer[n] = 0;
  return static_cast<int>(n);
}

// Cuts by bytes but keeps a double-byte character whole: a lead byte steps by two, and a pair that
// would pass the limit is left out. Example: with max 4 (limit 3) and bytes A, lead+trail,
// lead+trail, keep goes 1, then 3, then stops because 5 is over 3. Under UTF-8 every byte steps
// alone.
int CopyOutAnsi(const std::u16string& text, char* buffer, int max) {
  if (buffer == nullptr || max < 1) return 0;
  std::string bytes = ToAnsi(text);
  UINT page = ResolveCodePage(CP_ACP);
  std::size_t keep = 0;
  auto limit = static_cast<std::size_t>(max - 1);
  while (keep < bytes.size()) {
    std::size_t step = page != CP_UTF8 && IsDBCSLeadByteEx(page, static_cast<BYTE>(bytes[keep])) ? 2 : 1;
    if (keep + step > limit) break;
    keep += step;
  }
  std::memcpy(buffer, bytes.data(), keep);
  buffer[keep] = 0;
  return static_cast<int>(keep);
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

// Classes and windows

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass) {
  // Atoms count up from 0xC000, one per successful registration. They are never reused, and
  // ResetWindows does not restart them.
  static ATOM nextAtom = 0xC000;
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name = ToUtf8(FromWide(windowClass->lpszClassName));
  auto& classes = Wins().classes;
  // Names that differ only in case count as the same class.
  if (classes.count(Upper(name))) {
    SetError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // The name keeps the caller's case, and GetClassName returns it that way.
  classes[Upper(name)] = WindowClass{name, windowClass->lpfnWndProc, windowClass->hInstance, false};
  return nextAtom++;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The name buffer lives until the nested call returns. A null procedure is rejected there.
  std::u16string name = FromAnsi(windowClass->lpszClassName);
  WNDCLASSEXW w{};
  w.cbSize = sizeof(w);
  w.style = windowClass->style;
  w.lpfnWndProc = windowClass->lpfnWndProc;
  w.hInstance = windowClass->hInstance;
  w.hbrBackground = windowClass->hbrBackground;
  w.lpszClassName = name.c_str();
  return RegisterClassExW(&w);
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE) {
  std::string key = Upper(ToUtf8(FromWide(className)));
  auto& classes = Wins().classes;
  auto it = classes.find(key);
  // Built-in classes stay. Windows already made keep the procedure copied into them at creation.
  if (it == classes.end() || it->second.builtIn) return FALSE;
  classes.erase(it);
  return TRUE;
}

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowsState& s = Wins();
  if (className == nullptr) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto cls = s.classes.find(Upper(ToUtf8(FromWide(className))));
  if (cls == s.classes.end()) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  if (child && Find(parent) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (MustFail(cls->second.name)) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // CW_USEDEFAULT in x puts the window at (0,0). In width it makes the window 0 by 0.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  auto w = std::make_unique<Window>();
  HWND h = reinterpret_cast<HWND>(s.next++);
  w->handle = h;
  w->className = cls->second.name;
  // Only a child takes its id from the menu argument; a top-level window's menu is not stored.
  w->id = child ? static_cast<int>(reinterpret_cast<intptr_t>(menu)) : 0;
  w->text = FromWide(windowName);
  w->rect = RECT{x, y, x + width, y + height};
  // For a window that is not a child, the parent argument becomes its owner, and its parent is the
  // desktop.
  w->parent = child ? parent : s.desktop;
  w->owner = child ? nullptr : parent;
  w->style = style;
  w->exStyle = exStyle;
  w->proc = cls->second.proc;
  w->instance = instance;
  Window* raw = w.get();
  // The window is in the map and in its parent's list before any message is sent, so the procedure
  // can already use the handle during creation.
  s.windows[h] = std::move(w);
  // Children go below their siblings (so creation order is tab order); a new top-level
  // window comes on top.
  auto& siblings = Find(raw->parent)->children;
  if (child)
    siblings.push_back(h);
  else
    siblings.insert(siblings.begin(), h);

  // The fields follow CREATESTRUCTW's own order: params, instance, menu, parent, cy, cx, y, x,
  // style, name, class, exStyle.
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // WM_CREATE is sent only if WM_NCCREATE returned non-zero. A zero from WM_NCCREATE, or -1 from
  // WM_CREATE, destroys the window, which sends it WM_DESTROY and WM_NCDESTROY, and creation
  // returns null.
  if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A visible window is marked for painting only once creation has succeeded.
  if (style & WS_VISIBLE) MarkInvalid(h);
  return h;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  std::u16string cls = FromAnsi(className);
  std::u16string name = FromAnsi(windowName);
  // A null window name stays null. A null class name becomes an empty name, which the class lookup
  // rejects.
  return CreateWindowExW(exStyle, cls.c_str(), windowName ? name.c_str() : nullptr, style, x, y, width, height,
                         parent, menu, instance, param);
}

// The window gets WM_DESTROY first. Its children are then destroyed depth first, and only then
// does it get WM_NCDESTROY and leave the tree and the map. After each message the window is looked
// up again, because its procedure may already have destroyed it; in that case the call still
// returns TRUE.
BOOL WINAPI DestroyWindow(HWND window) {
  Window* w = Find(window);
  if (w == nullptr || window == Wins().desktop) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Send(window, WM_DESTROY, 0, 0);
  if ((w = Find(window)) == nullptr) return TRUE;
  // Copied because each child's destruction unlinks it from this list.
  std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyWindow(c);
  Send(window, WM_NCDESTROY, 0, 0);
  if ((w = Find(window)) == nullptr) return TRUE;
  Unlink(w);
  WindowsState& s = Wins();
  // Focus and capture are cleared without any messages, and the window's posted messages are
  // dropped.
  if (s.focus == window) s.focus = nullptr;
  if (s.capture == window) s.capture = nullptr;
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const MSG& m) { return m.hwnd == window; }),
                s.queue.end());
  s.windows.erase(window);
  StartCanvas(window);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return Find(window) != nullptr; }

// Every procedure gets wide-character messages (SendMessageA converts), so the A form is
// the same procedure.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE:
      // Returning TRUE lets creation go on for procedures that pass WM_NCCREATE down.
      return TRUE;
    case WM_SETTEXT:
      w->text = FromWide(reinterpret_cast<const WCHAR*>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyOut(w->text, reinterpret_cast<WCHAR*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    // Every control colour request gets the white stock brush.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    default:
      return 0;
  }
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure gives 0.
  return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(proc, window, message, wParam, lParam);
}

int WINAPI GetClassNameW(HWND window, LPWSTR buffer, int max) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CopyOut(FromUtf8(w->className), buffer, max);
}

int WINAPI GetClassNameA(HWND window, LPSTR buffer, int max) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CopyOutAnsi(FromUtf8(w->className), buffer, max);
}

// Window data

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // An exact comparison. It is enough here because the built-in dialog class name has no letters.
  bool dialog = w->className == "#32770";
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    // The dialog slots exist only for dialogs. For any other window they fall through to
    // ERROR_INVALID_PARAMETER and 0.
    case DWLP_MSGRESULT: if (dialog) return w->messageResult; break;
    case DWLP_DLGPROC: if (dialog) return reinterpret_cast<LONG_PTR>(w->dialogProc); break;
    case DWLP_USER: if (dialog) return w->dialogUser; break;
    default: break;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) { return GetWindowLongPtrW(window, index); }

LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The old value is read before the change and is the result of every successful case.
  LONG_PTR old = GetWindowLongPtrW(window, index);
  bool dialog = w->className == "#32770";
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT: w->owner = reinterpret_cast<HWND>(value); return old;
    case GWLP_ID: w->id = static_cast<int>(value); return old;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    default: break;
  }
  if (dialog && index == DWLP_MSGRESULT) {
    w->messageResult = value;
    return old;
  }
  if (dialog && index == DWLP_DLGPROC) {
    w->dialogProc = reinterpret_cast<DLGPROC>(value);
    return old;
  }
  if (dialog && index == DWLP_USER) {
    w->dialogUser = value;
    return old;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return SetWindowLongPtrW(window, index, value);
}

// The value is cut to 32 bits.
LONG WINAPI GetWindowLongW(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrW(window, index)); }
LONG WINAPI SetWindowLongW(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

// The tree

HWND WINAPI GetDesktopWindow(void) { return Wins().desktop; }

HWND WINAPI GetWindow(HWND window, UINT command) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The first child is the top one in the z-order.
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (command == GW_OWNER) return w->owner;
  std::vector<HWND>* siblings = Siblings(w);
  // The desktop has no siblings, so every sibling command on it gives null.
  if (siblings == nullptr) return nullptr;
  auto at = std::find(siblings->begin(), siblings->end(), window);
  switch (command) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    // NEXT moves down the z-order and PREV moves up.
    case GW_HWNDNEXT: return at + 1 < siblings->end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > siblings->begin() ? *(at - 1) : nullptr;
    default: return nullptr;
  }
}

// A null handle means the desktop, so the result is the topmost top-level window.
HWND WINAPI GetTopWindow(HWND window) { return GetWindow(window ? window : Wins().desktop, GW_CHILD); }

HWND WINAPI GetParent(HWND window) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A child gives its parent, and a popup gives its owner. Any other window gives null, even when
  // it has an owner.
  if (w->style & WS_CHILD) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI SetParent(HWND child, HWND parent) {
  Window* w = Find(child);
  // A null parent means the desktop. The style bits are left as they are.
  HWND target = parent ? parent : Wins().desktop;
  if (w == nullptr || Find(target) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = w->parent;
  Unlink(w);
  w->parent = target;
  // The window goes to the top of its new parent's z-order, and the old parent is returned.
  Find(target)->children.insert(Find(target)->children.begin(), child);
  return old;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Window* w = Find(dialog);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Searches direct children only, top of the z-order first, and returns the first one with the
  // id.
  for (HWND c : w->children)
    if (Find(c)->id == id) return c;
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
  Window* w = Find(window);
  return w ? w->id : 0;
}

// Texts

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) {
  static const WCHAR empty[] = {0};
  if (Find(window) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null text is sent as an empty string.
  return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : empty)) != 0;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  std::u16string wide = FromAnsi(text);
  return SetWindowTextW(window, wide.c_str());
}

int WINAPI GetWindowTextW(HWND window, LPWSTR buffer, int max) {
  if (buffer == nullptr || max < 1) return 0;
  buffer[0] = 0;
  if (Find(window) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buffer)));
}

// Asks for the length, then fetches with one extra slot for the terminator, and keeps only what
// the procedure actually copied.
static std::u16string FullText(HWND window) {
  auto length = Send(window, WM_GETTEXTLENGTH, 0, 0);
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  auto got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int max) {
  if (buffer == nullptr || max < 1) return 0;
  buffer[0] = 0;
  if (Find(window) == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Converts the whole text first, so the byte cut in CopyOutAnsi never splits a double-byte
  // character.
  return CopyOutAnsi(FullText(window), buffer, max);
}

int WINAPI GetWindowTextLengthW(HWND window) {
  return Find(window) ? static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

int WINAPI GetWindowTextLengthA(HWND window) {
  // Counts bytes in the ANSI code page, which can be more than the wide length.
  return Find(window) ? static_cast<int>(ToAnsi(FullText(window)).size()) : 0;
}

// Places (the rest of the geometry is in WindowGeometry.cpp)

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  LONG oldWidth = w->rect.right - w->rect.left, oldHeight = w->rect.bottom - w->rect.top;
  // A move keeps the old size; the resize that follows keeps the new position.
  if (!(flags & SWP_NOMOVE)) w->rect = RECT{x, y, x + oldWidth, y + oldHeight};
  if (!(flags & SWP_NOSIZE)) w->rect = RECT{w->rect.left, w->rect.top, w->rect.left + width, w->rect.top + height};
  if (!(flags & SWP_NOZORDER)) {
    // HWND_TOPMOST and HWND_NOTOPMOST only switch the flag. Like HWND_TOP or any handle not among
    // the siblings, they put the window at the front of the list.
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (auto* siblings = Siblings(w)) {
      siblings->erase(std::remove(siblings->begin(), siblings->end(), window), siblings->end());
      // Example: siblings [A,B,C] with C placed after A become [A,C,B].
      auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
      if (insertAfter == HWND_BOTTOM)
        siblings->push_back(window);
      else if (after != siblings->end())
        siblings->insert(after + 1, window);
      else
        siblings->insert(siblings->begin(), window);
    }
  }
  // Showing and hiding go through ShowWindow, so WM_SHOWWINDOW and the repaint mark happen as
  // usual.
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  // Looked up again because ShowWindow sends messages that may destroy the window.
  if ((w = Find(window)) == nullptr) return TRUE;
  LONG newWidth = w->rect.right - w->rect.left, newHeight = w->rect.bottom - w->rect.top;
  // Only a change of size sends WM_SIZE; a move alone sends nothing.
  if (newWidth != oldWidth || newHeight != oldHeight) {
    // WM_SIZE tells the new client area, as the program sees it in GetClientRect.
    const RECT client = ClientRect(*w);
    Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  // The repaint argument is ignored.
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND WINAPI WindowFromPoint(POINT point) {
  // Top-level windows are tried top of the z-order first. The desktop itself is never returned,
  // and a point over no window gives null.
  for (HWND top : Find(Wins().desktop)->children)
    if (HWND hit = Deepest(top, point)) return hit;
  return nullptr;
}

// State

BOOL WINAPI ShowWindow(HWND window, int command) {
  Window* w = Find(window);
  if (w == nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool was = (w->style & WS_VISIBLE) != 0;
  // Every command except SW_HIDE shows the window. The result is the visibility before the call.
  bool show = command != SW_HIDE;
  if (show)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  // WM_SHOWWINDOW is sent only when visibility changes, and only a newly shown window is marked
  // for painting.
  if (was != show) Send(window, WM_SHOWWINDOW, show, 0);
  if (show && !was) MarkInvalid(window);
  return was;
}

BOOL WINAPI IsWindowVisible(HWND window) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  // Walks up through every parent, ending at the desktop, which is always created visible.
  for (; w != nullptr; w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  Window* w = Find(window);
  if (w == nullptr) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable)
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
  else
    w->style |= WS_DISABLED;
  // The two are equal only when the state flips. Example: a disabled window and enable TRUE send
  // WM_ENABLE. The cast turns any non-zero enable value into true.
  if (wasDisabled == static_cast<bool>(enable)) Send(window, WM_ENABLE, enable, 0);
  // Returns whether the window was disabled before the call.
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  Window* w = Find(window);
  return w != nullptr && !(w->style & WS_DISABLED);
}

HWND WINAPI SetFocus(HWND window) {
  WindowsState& s = Wins();
  HWND old = s.focus;
  // An unknown handle leaves focus alone and gives null. A null window clears focus.
  if (window != nullptr && Find(window) == nullptr) return nullptr;
  // Stored before the messages, so GetFocus in a WM_KILLFOCUS handler already returns the new
  // window. The old window loses focus before the new one gains it.
  s.focus = window;
  if (old != window) {
    if (old != nullptr) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr) Send(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    DrawFocusChange(old, window);
  }
  return old;
}

HWND WINAPI GetFocus(void) { return Wins().focus; }



}  // extern "C"

namespace win::detail {

// Static controls only show their text.
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message goes to the default procedure, which keeps and returns the text.
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win::detail
