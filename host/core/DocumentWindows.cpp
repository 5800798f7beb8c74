#include "host/core/DocumentWindows.h"

#include <cmath>
#include <map>
#include <string>

#include "host/core/Reset.h"
#include "host/core/Text.h"
#include "host/core/WindowExtent.h"
#include "host/doc/Document.h"

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host {
namespace {

#ifdef FOLIX_HOST_WINSHIM

struct DocWindows {
  HWND top = nullptr;
  HWND drawing = nullptr;
  std::vector<HWND> levels;  // the containers from the top window's 7th child down
};

std::map<uint64_t, DocWindows>& Windows() {
  static std::map<uint64_t, DocWindows> windows;
  return windows;
}

// The layer forgets windows on its own reset; nothing is sent to them here.
const bool registered = OnReset([] { Windows().clear(); });

constexpr char16_t kClass[] = u"FolixHostDocument";
constexpr DWORD kTopStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr int kFrame = 20;  // rulers and bars around the drawing window

HWND Child(HWND parent, int x, int y, int w, int h) {
  return CreateWindowExW(0, kClass, u"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr, nullptr);
}

std::string Title(const doc::Document& d) {
  // The path may be a Windows path or one of this machine.
  std::size_t slash = d.path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? d.path : d.path.substr(slash + 1);
  if (name.empty()) name = "Untitled-1";
  long percent = std::lround(d.zoom * 100);
  return name + " @ " + std::to_string(percent) + "% (CMYK/Preview)";
}

void Fit(const doc::Document& d, DocWindows& w) {
  // A view larger than a window can be shows its right and bottom part, as a drag finds it.
  int width = WindowExtent(std::ceil((d.viewBounds.right - d.viewBounds.left) * d.zoom)) + kDrawingMarginLeft;
  int height = WindowExtent(std::ceil((d.viewBounds.top - d.viewBounds.bottom) * d.zoom)) + kDrawingMarginTop;
  int outerW = width + 2 * kFrame, outerH = height + 2 * kFrame;
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  // The containers fill the top window's client area; its title bar and frame come around.
  RECT top{0, 0, outerW, outerH};
  AdjustWindowRectEx(&top, kTopStyle, FALSE, 0);
  SetWindowPos(w.top, nullptr, 0, 0, top.right - top.left, top.bottom - top.top, flags);
  for (HWND level : w.levels) SetWindowPos(level, nullptr, 0, 0, outerW, outerH, flags);
  SetWindowPos(w.drawing, nullptr, kFrame, kFrame, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  std::u16string title = Utf8ToUtf16(Title(d));
  SetWindowTextW(w.top, title.c_str());
}

// The tree: the top window's children are six small bars and then a container; five
// containers down, the innermost holds a small bar, a second one and the drawing window.
DocWindows Make(const doc::Document& d) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = DefWindowProcW;
  c.lpszClassName = kClass;
  RegisterClassExW(&c);  // fails harmlessly when the class exists
  DocWindows w;
  w.top = CreateWindowExW(0, kClass, u"", kTopStyle, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  if (w.top == nullptr) return w;
  for (int i = 0; i < 6; ++i) Child(w.top, 0, 0, 10, 10);
  HWND parent = w.top;
  for (int i = 0; i < 5; ++i) {
    parent = Child(parent, 0, 0, 100, 100);
    w.levels.push_back(parent);
  }
  Child(parent, 0, 0, 10, 10);
  Child(parent, 0, 0, 10, 10);
  w.drawing = Child(parent, kFrame, kFrame, 10, 10);
  Fit(d, w);
  return w;
}

#endif

}  // namespace

void SyncDocumentWindows() {
#ifdef FOLIX_HOST_WINSHIM
  auto& store = doc::documents();
  auto& windows = Windows();
  for (auto it = windows.begin(); it != windows.end();) {
    if (store.document(it->first) == nullptr || !IsWindow(it->second.top)) {
      if (IsWindow(it->second.top)) DestroyWindow(it->second.top);
      it = windows.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& d : store.list()) {
    auto found = windows.find(d->handle());
    if (found == windows.end())
      windows[d->handle()] = Make(*d);
    else
      Fit(*d, found->second);
  }
  if (doc::Document* current = store.current())
    if (auto it = windows.find(current->handle()); it != windows.end())
      SetWindowPos(it->second.top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
#endif
}

void* DocumentWindow(uint64_t documentHandle) {
#ifdef FOLIX_HOST_WINSHIM
  auto it = Windows().find(documentHandle);
  if (it != Windows().end()) return it->second.top;
#endif
  (void)documentHandle;
  return nullptr;
}

void* DrawingWindow(uint64_t documentHandle) {
#ifdef FOLIX_HOST_WINSHIM
  auto it = Windows().find(documentHandle);
  if (it != Windows().end()) return it->second.drawing;
#endif
  (void)documentHandle;
  return nullptr;
}

}  // namespace host
