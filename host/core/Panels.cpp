/*
 * Keeps flyout menus and panels in owned lists, hands out handles from counters, and finds them by
 * linear search. NewPanel checks the plug-in, the id and the flyout, then starts the panel at its
 * fitted minimum size. In the Windows-layer build it also opens a window whose outer size wraps
 * that client size. ChooseFlyoutItem and ResizePanel act as a user would and call the plug-in's
 * procedures only when CanReceive allows it. A reset drops the records but leaves the windows
 * alone.
 */
#include "host/core/Panels.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "host/core/Plugins.h"
#include "host/core/Reset.h"
#include "host/core/Text.h"
#include "host/core/WindowExtent.h"

#ifdef FOLIX_HOST_WINSHIM
#include <windows.h>
#endif

namespace host {
namespace {

struct State {
  std::vector<std::unique_ptr<FlyoutMenuInfo>> menus;
  std::vector<std::unique_ptr<PanelInfo>> panels;
};

// The size a panel takes when asked for one: not below its minimum, nor below 0 or above what a
// window can be.
PanelSize Fitted(PanelSize asked, PanelSize minimum) {
  // Each side takes the larger of the asked and minimum values, then WindowExtent bounds it. Asked
  // {50, 300} with minimum {100, 200} gives {100, 300}.
  return PanelSize{WindowExtent(std::max(asked.width, minimum.width)),
                   WindowExtent(std::max(asked.height, minimum.height))};
}

// The counters sit outside State, so the reset that replaces State does not restart them, and a
// handle from before a reset matches nothing afterwards.
uintptr_t nextMenu = 0x6600001;
uintptr_t nextPanel = 0x7000001;

State& S() {
  static State s;
  return s;
}

// The windows themselves go with the Windows layer's own reset: their procedures may belong to
// libraries that are closed by now, so nothing is sent to them here.
const bool registered = OnReset([] { S() = State{}; });

#ifdef FOLIX_HOST_WINSHIM
constexpr char16_t kPanelClass[] = u"FolixHostPanel";
constexpr DWORD kPanelStyle = WS_POPUP | WS_CAPTION;
constexpr DWORD kPanelExStyle = WS_EX_TOOLWINDOW;

// The panel's size is that of its client area, which the plug-in fills; its title bar and
// frame come around it.
SIZE PanelWindowSize(PanelSize size) {
  RECT r{0, 0, size.width, size.height};
  // Grows the client rectangle to take in the caption and frame of this style, which makes r.left
  // and r.top negative, so the outer size is right - left and bottom - top.
  AdjustWindowRectEx(&r, kPanelStyle, FALSE, kPanelExStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

HWND MakeWindow(const PanelInfo& p) {
  // The layer forgets classes on its reset, so the class is made again when it is missing;
  // registering it a second time fails harmlessly.
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = DefWindowProcW;
  c.lpszClassName = kPanelClass;
  RegisterClassExW(&c);
  std::u16string title = PlatformToUtf16(p.title);
  const SIZE outer = PanelWindowSize(p.size);
  // Every panel window opens at (100, 100) with no parent.
  return CreateWindowExW(kPanelExStyle, kPanelClass, title.c_str(), kPanelStyle, 100, 100, outer.cx, outer.cy, nullptr,
                         nullptr, nullptr, nullptr);
}

// IsWindow is checked as well, because the Windows layer's reset can end a window that the record
// still names.
bool WindowAlive(const PanelInfo& p) { return p.window != nullptr && IsWindow(static_cast<HWND>(p.window)); }
#endif

}  // namespace

FlyoutMenuRef NewFlyoutMenu() {
  auto m = std::make_unique<FlyoutMenuInfo>();
  m->handle = reinterpret_cast<FlyoutMenuRef>(nextMenu++);
  FlyoutMenuRef h = m->handle;
  S().menus.push_back(std::move(m));
  return h;
}

HostErr DestroyFlyoutMenu(FlyoutMenuRef menu) {
  auto& menus = S().menus;
  for (auto it = menus.begin(); it != menus.end(); ++it)
    if ((*it)->handle == menu) {
      // Panels that name this menu keep the handle, and ChooseFlyoutItem on them then finds no
      // menu and returns kBadParameterErr.
      menus.erase(it);
      return kNoErr;
    }
  return kBadParameterErr;
}

FlyoutMenuInfo* FindFlyoutMenu(FlyoutMenuRef menu) {
  for (auto& m : S().menus)
    if (m->handle == menu) return m.get();
  return nullptr;
}

std::size_t LiveFlyoutMenuCount() { return S().menus.size(); }

HostErr NewPanel(PluginRef plugin, const char* id, const char* title, int32_t states, const PanelSize* minimum,
                 bool resizable, FlyoutMenuRef flyout, void* userData, PanelRef* panel) {
  // FindPanelByName also matches titles, so an id equal to an existing panel's id or UTF-8 title
  // is refused.
  if (panel == nullptr || id == nullptr || FindPlugin(plugin) == nullptr || FindPanelByName(id) != nullptr)
    return kBadParameterErr;
  // A null flyout is allowed; a non-null one must be a live menu.
  if (flyout != nullptr && FindFlyoutMenu(flyout) == nullptr) return kBadParameterErr;
  auto p = std::make_unique<PanelInfo>();
  p->handle = reinterpret_cast<PanelRef>(nextPanel++);
  p->plugin = plugin;
  p->id = id;
  p->title = title ? title : "";
  p->states = states;
  if (minimum != nullptr) p->minimum = *minimum;
  // A new panel starts at its minimum, fitted; with no minimum given that is {0, 0}.
  p->size = Fitted(p->minimum, p->minimum);
  p->resizable = resizable;
  p->flyout = flyout;
  p->userData = userData;
#ifdef FOLIX_HOST_WINSHIM
  p->window = MakeWindow(*p);
  // On failure the record is dropped, *panel is left untouched, and the counter has still
  // advanced.
  if (p->window == nullptr) return kOutOfMemoryErr;
#endif
  *panel = p->handle;
  S().panels.push_back(std::move(p));
  return kNoErr;
}

HostErr DestroyPanel(PanelRef panel) {
  auto& panels = S().panels;
  for (auto it = panels.begin(); it != panels.end(); ++it)
    if ((*it)->handle == panel) {
#ifdef FOLIX_HOST_WINSHIM
      if (WindowAlive(**it)) DestroyWindow(static_cast<HWND>((*it)->window));
#endif
      panels.erase(it);
      return kNoErr;
    }
  return kBadParameterErr;
}

HostErr ShowPanel(PanelRef panel, bool show) {
  PanelInfo* p = FindPanel(panel);
  if (p == nullptr) return kBadParameterErr;
  // The flag is recorded even when there is no live window.
  p->shown = show;
#ifdef FOLIX_HOST_WINSHIM
  if (WindowAlive(*p)) ShowWindow(static_cast<HWND>(p->window), show ? SW_SHOW : SW_HIDE);
#endif
  return kNoErr;
}

HostErr SetPanelSize(PanelRef panel, PanelSize size) {
  PanelInfo* p = FindPanel(panel);
  if (p == nullptr) return kBadParameterErr;
  // The fitted size, not the asked one, is stored and given to the window.
  size = Fitted(size, p->minimum);
  p->size = size;
#ifdef FOLIX_HOST_WINSHIM
  if (WindowAlive(*p)) {
    const SIZE outer = PanelWindowSize(size);
    SetWindowPos(static_cast<HWND>(p->window), nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
#endif
  return kNoErr;
}

PanelInfo* FindPanel(PanelRef panel) {
  for (auto& p : S().panels)
    if (p->handle == panel) return p.get();
  return nullptr;
}

PanelInfo* FindPanelByName(const std::string& idOrTitle) {
  for (auto& p : S().panels)
    if (p->id == idOrTitle || PlatformToUtf8(p->title) == idOrTitle) return p.get();
  return nullptr;
}

std::vector<PanelRef> Panels() {
  std::vector<PanelRef> refs;
  for (auto& p : S().panels) refs.push_back(p->handle);
  return refs;
}

HostErr ChooseFlyoutItem(PanelRef panel, uint32_t itemID) {
  PanelInfo* p = FindPanel(panel);
  if (p == nullptr) return kBadParameterErr;
  FlyoutMenuInfo* menu = FindFlyoutMenu(p->flyout);
  if (menu == nullptr) return kBadParameterErr;
  for (const FlyoutItem& item : menu->items)
    if (item.id == itemID) {
      if (item.separator || !item.enabled) return kBadParameterErr;
      // A missing procedure, or a plug-in that cannot receive, still counts as a successful
      // choice.
      if (p->flyoutProc != nullptr && CanReceive(p->plugin)) p->flyoutProc(panel, itemID);
      return kNoErr;
    }
  return kBadParameterErr;
}

HostErr ResizePanel(PanelRef panel, PanelSize size) {
  PanelInfo* p = FindPanel(panel);
  // Only ResizePanel checks resizable; SetPanelSize sizes any panel.
  if (p == nullptr || !p->resizable) return kBadParameterErr;
  if (HostErr err = SetPanelSize(panel, size); err != kNoErr) return err;
  // The size procedure is called after the new size is stored, so the plug-in reads the fitted
  // size.
  if (p->sizeProc != nullptr && CanReceive(p->plugin)) p->sizeProc(panel);
  return kNoErr;
}

}  // namespace host
