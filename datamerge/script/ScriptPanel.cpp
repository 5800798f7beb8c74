/*
 * Builds and drives the script panel, and carries its script text in and out of the panel's edit
 * box. CreateScriptPanel creates the panel frame once, with two flyout entries. SetupScriptPanel
 * then hooks the flyout handler, adds a multiline edit box as child kPanelChildId of the platform
 * window, shows the panel and hooks resizing. SetScriptEditText fills the box from UTF-8, turning
 * every line end into CR LF. GetScriptEditText reads it back with every line end as CR, capped at
 * kFrameScriptMax UTF-8 bytes. Every function reaches shared state through the globals returned by
 * ScriptPlugin().
 */
#include "datamerge/script/ScriptPanel.h"

#include <vector>

#include "datamerge/common/PanelFrame.h"
#include "datamerge/common/PlatformText.h"
#include "datamerge/script/ScriptGlobals.h"
#include "datamerge/script/ScriptTagBuilder.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "frame/text/UnicodeText.h"

namespace {

// The box is found by its child id, so this is null both for a null panel window and for a window
// whose box was never created; every text function below then does nothing.
HWND EditBox(HWND panelWindow) {
  return panelWindow != nullptr ? GetDlgItem(panelWindow, datamerge::kPanelChildId) : nullptr;
}

// Every CR LF pair, lone CR and lone LF becomes lineEnd.
std::u16string WithLineEnds(const std::u16string& text, std::u16string_view lineEnd) {
  std::u16string out;
  // Each input unit yields at most one lineEnd, so with a one-unit lineEnd this reservation covers
  // the whole output. For example, "a\r\nb" with u"\r" becomes "a\rb".
  out.reserve(text.size() * lineEnd.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      // Skipping the LF makes a CR LF pair a single line end, while "\n\r" stays two line ends.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += lineEnd;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

HWND ScriptPanelWindow() {
  ScriptPluginGlobals* g = ScriptPlugin();
  return g != nullptr ? datamerge::PanelPlatformWindow(g->common) : nullptr;
}

HostErr CreateScriptPanel(PluginRef plugin) {
  ScriptPluginGlobals* g = ScriptPlugin();
  if (g->common.panel != nullptr) return kNoErr;  // made once: a repeated notice keeps the box
  // The strings must live until CreatePanelFrame returns, because items keeps only their c_str
  // pointers.
  const std::string image = datamerge::PlatformText("画像タグの挿入...");
  const std::string barcode = datamerge::PlatformText("バーコードタグの挿入...");
  const datamerge::FlyoutEntry items[] = {{kFlyoutImageTag, image.c_str()}, {kFlyoutBarcodeTag, barcode.c_str()}};
  const HostErr err = datamerge::CreatePanelFrame(plugin, g->common, kScriptPanelId, g->common.name, items,
                                                  sizeof items / sizeof items[0]);
  // Setup runs only when a panel was actually made; err is returned either way.
  if (g->common.panel != nullptr) SetupScriptPanel();
  return err;
}

void SetupScriptPanel() {
  ScriptPluginGlobals* g = ScriptPlugin();
  sAIPanel->SetFlyoutMenuPressedProc(g->common.panel, ScriptTagBuilder);
  // Without a platform window the panel is still shown and hooked, just with no box.
  if (HWND window = ScriptPanelWindow(); window != nullptr) CreateScriptEditBox(window);
  sAIPanel->Show(g->common.panel, true);
  sAIPanel->SetSizeChangedProc(g->common.panel, OnScriptPanelResize);
}

void CreateScriptEditBox(HWND panelWindow) {
  ScriptPluginGlobals* g = ScriptPlugin();
  // The window gets ScriptPanelProc before the box is added, and the box is sized to
  // PanelChildArea.
  datamerge::PreparePanelWindow(panelWindow, g->common, ScriptPanelProc);
  const RECT area = datamerge::PanelChildArea(panelWindow);
  HWND edit = CreateWindowExW(0, u"EDIT", u"",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN,
                              area.left, area.top, area.right - area.left, area.bottom - area.top, panelWindow,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(datamerge::kPanelChildId)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panelWindow, GWLP_HINSTANCE)), nullptr);
  // TRUE asks the box to redraw with the font held in common.
  if (edit != nullptr) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(g->common.font), TRUE);
}

HostErr OnScriptPanelResize(PanelRef panel) {
  ScriptPluginGlobals* g = ScriptPlugin();
  AcquireSuites(g->common.basic);
  PanelSize size{};
  // The child is refitted only when GetSize succeeds; the function returns the result of releasing
  // the suites, not that of GetSize.
  if (sAIPanel->GetSize(panel, &size) == kNoErr) datamerge::FitPanelChild(ScriptPanelWindow());
  return ReleaseSuites(g->common.basic);
}

LRESULT CALLBACK ScriptPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScriptPluginGlobals* g = ScriptPlugin();
  // Without globals the message gets 0 and no default handling.
  if (g == nullptr) return 0;
  return datamerge::PanelFrameDefault(g->common, window, message, wParam, lParam);
}

void SetScriptEditText(HWND panelWindow, const char* text) {
  HWND edit = EditBox(panelWindow);
  if (edit == nullptr) return;
  // The zero-filled buffer of kFrameScriptMax + 1 units keeps the text terminated, so longer input
  // is shown cut.
  std::vector<char16_t> units(kFrameScriptMax + 1, 0);
  Utf8ToUtf16(text, units.data(), static_cast<int>(units.size()));
  // A multiline EDIT control breaks lines only at CR LF, so "a\nb" is shown as "a\r\nb".
  const std::u16string shown = WithLineEnds(units.data(), u"\r\n");
  SetWindowTextW(edit, reinterpret_cast<LPCWSTR>(shown.c_str()));
}

std::u16string ScriptEditUnits(HWND panelWindow) {
  HWND edit = EditBox(panelWindow);
  if (edit == nullptr) return std::u16string();
  // One unit more than the text length leaves room for the terminator.
  std::vector<char16_t> units(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, 0);
  GetWindowTextW(edit, reinterpret_cast<LPWSTR>(units.data()), static_cast<int>(units.size()));
  return units.data();
}

std::string GetScriptEditText(HWND panelWindow, bool* cut) {
  // The box's CR LF pairs collapse to single CRs, so "x\r\ny" becomes "x\ry".
  const std::u16string script = WithLineEnds(ScriptEditUnits(panelWindow), u"\r");
  // A text whose UTF-8 form is longer than a script may be keeps its first whole characters.
  std::vector<char> bytes(kFrameScriptMax + 1, 0);
  const int kept = Utf16ToUtf8(script.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (cut != nullptr) {
    // A UTF-16 unit never needs more than 3 UTF-8 bytes, so this buffer holds the whole text; cut
    // is set when that full conversion returns more than the capped one.
    std::vector<char> whole(script.size() * 3 + 1, 0);
    *cut = Utf16ToUtf8(script.c_str(), whole.data(), static_cast<int>(whole.size())) > kept;
  }
  return bytes.data();
}
