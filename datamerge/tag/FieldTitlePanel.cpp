/*
 * Keeps a panel that lists the titles in a CSV file's first record and lets a row be dragged onto
 * a text frame. The titles live in gTitles; ReadCsvHeader fills them and FillTitleList shows them.
 * Neither the flyout's open item nor a drag acts at once: each sets PendingCommand, and the timer
 * tick carries it out. A drag reads the view and frame bounds that the last tick gathered.
 * CreateFieldTitlePanel builds the panel once, and SetupFieldTitlePanel then hooks up the flyout,
 * the list and the resize handler.
 */
#include "datamerge/tag/FieldTitlePanel.h"

#include <commctrl.h>

#include <cstdio>

#include "datamerge/common/CsvRules.h"
#include "datamerge/common/CsvStore.h"
#include "datamerge/common/PanelControls.h"
#include "datamerge/common/PanelFrame.h"
#include "datamerge/common/PlatformText.h"
#include "datamerge/common/RecordDrag.h"
#include "datamerge/tag/TagGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "frame/text/UnicodeText.h"

namespace {

// Shared by the list, the drag and the import; an index here is a row of the list.
std::vector<std::string> gTitles;  // UTF-8, at most 255 bytes each

HWND TitleList(HWND panelWindow) {
  return panelWindow != nullptr ? GetDlgItem(panelWindow, datamerge::kPanelChildId) : nullptr;
}

std::u16string Wide(const std::string& utf8) {
  // UTF-16 never needs more units than UTF-8 needs bytes, so the byte count plus one for the NUL
  // is enough.
  std::vector<char16_t> out(utf8.size() + 1);
  Utf8ToUtf16(utf8.c_str(), out.data(), static_cast<int>(out.size()));
  return out.data();
}

// The title cut to 255 bytes, not inside a character.
std::string CutTitle(const std::string& title) {
  if (title.size() <= kTitleBytesMax) return title;
  std::size_t end = kTitleBytesMax;
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
  return title.substr(0, end);
}

void FillTitleList(HWND panelWindow) {
  HWND list = TitleList(panelWindow);
  if (list == nullptr) return;
  // The list is emptied first, so a new import replaces the rows instead of adding to them.
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t i = 0; i < gTitles.size(); ++i) {
    char number[16];
    // Rows are shown numbered from 1, while the row index stays 0-based.
    std::snprintf(number, sizeof number, "%d", static_cast<int>(i + 1));
    datamerge::ListViewInsertItem(list, static_cast<int>(i), Wide(number).c_str());
    datamerge::ListViewSetItem(list, static_cast<int>(i), 1, Wide(gTitles[i]).c_str());
  }
}

// The title of the dragged row goes to the frame under the release point at the next tick.
void DragTitle(int row) {
  TagPluginGlobals* g = TagPlugin();
  if (row < 0 || row >= static_cast<int>(gTitles.size())) return;  // no row under the cursor
  datamerge::RecordDrag drag(datamerge::DragView{g->view_bounds, g->zoom, g->drawing_window}, g->frame_bounds,
                             g->frame_count);
  // A negative result means the release landed on no collected frame.
  const int hit = drag.Run();
  if (hit < 0) return;
  const DropTarget& frame = g->frame_bounds[hit];
  // The drop point is the frame's own centre, so the tick's two-point check finds this frame
  // again.
  g->drop_point = RealPoint{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  // A title longer than the field is cut to fit.
  std::snprintf(g->dropped_title, sizeof g->dropped_title, "%s", gTitles[static_cast<std::size_t>(row)].c_str());
  // The 0-based row is kept as the column, which is written for an empty title.
  g->dropped_column = row;
  g->PendingCommand = kTagPendingAssign;
}

}  // namespace

const std::vector<std::string>& FieldTitles() { return gTitles; }

HWND FieldTitlePanelWindow() {
  TagPluginGlobals* g = TagPlugin();
  return g != nullptr ? datamerge::PanelPlatformWindow(g->common) : nullptr;
}

HostErr CreateFieldTitlePanel(PluginRef plugin) {
  TagPluginGlobals* g = TagPlugin();
  if (g->common.panel != nullptr) return kNoErr;  // made once: a repeated notice keeps the titles
  const std::string open = datamerge::PlatformText("開く...");
  const datamerge::FlyoutEntry items[] = {{1, open.c_str()}};
  const HostErr err = datamerge::CreatePanelFrame(plugin, g->common, kFieldTitlePanelId, g->common.name, items, 1);
  // The panel is set up whenever it exists, even when creation reported an error; that error is
  // still returned.
  if (g->common.panel != nullptr) SetupFieldTitlePanel();
  return err;
}

void SetupFieldTitlePanel() {
  TagPluginGlobals* g = TagPlugin();
  sAIPanel->SetFlyoutMenuPressedProc(g->common.panel, OnFieldTitleFlyout);
  if (HWND window = FieldTitlePanelWindow(); window != nullptr) CreateFieldTitleListView(window);
  sAIPanel->Show(g->common.panel, true);
  sAIPanel->SetSizeChangedProc(g->common.panel, OnFieldTitlePanelResize);
}

void CreateFieldTitleListView(HWND panelWindow) {
  TagPluginGlobals* g = TagPlugin();
  // Building the list empties the titles, so the list and the titles start out matching.
  gTitles.clear();
  datamerge::PreparePanelWindow(panelWindow, g->common, FieldTitleDrag);
  const RECT area = datamerge::PanelChildArea(panelWindow);
  const int width = area.right - area.left;
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT,
                              area.left, area.top, width, area.bottom - area.top, panelWindow,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(datamerge::kPanelChildId)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panelWindow, GWLP_HINSTANCE)), nullptr);
  if (list == nullptr) return;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_AUTOSIZECOLUMNS);
  // The number column keeps a fixed width, and the title column takes the rest of the child area.
  datamerge::ListViewInsertColumn(list, 0, LVCFMT_CENTER, kNumberColumnWidth, u"No.", 0);
  datamerge::ListViewInsertColumn(list, 1, LVCFMT_LEFT, width - kNumberColumnWidth, u"タイトル", 1);
}

void OnFieldTitleFlyout(PanelRef, uint32_t item) {
  TagPluginGlobals* g = TagPlugin();
  // Only the flyout's one entry, id 1, is acted on; the import waits for the next tick.
  if (g != nullptr && item == 1) g->PendingCommand = kTagPendingImport;
}

HostErr OnFieldTitlePanelResize(PanelRef panel) {
  TagPluginGlobals* g = TagPlugin();
  // The suites are held for the length of the call; the release result is what is returned.
  AcquireSuites(g->common.basic);
  PanelSize size{};
  if (sAIPanel->GetSize(panel, &size) == kNoErr && g->common.panel != nullptr) {
    HWND window = FieldTitlePanelWindow();
    if (HWND list = datamerge::FitPanelChild(window); list != nullptr) {
      const RECT area = datamerge::PanelChildArea(window);
      SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, kNumberColumnWidth);
      // Both columns are set again so the number column keeps its width and the title column fills
      // the new width.
      SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, area.right - area.left - kNumberColumnWidth);
    }
  }
  return ReleaseSuites(g->common.basic);
}

LRESULT CALLBACK FieldTitleDrag(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TagPluginGlobals* g = TagPlugin();
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == static_cast<UINT_PTR>(datamerge::kPanelChildId) && header->code == LVN_BEGINDRAG &&
        (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) {
      DragTitle(reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem);
      return 0;
    }
  }
  // Without the globals the message is dropped instead of being passed on.
  if (g == nullptr) return 0;
  return datamerge::PanelFrameDefault(g->common, window, message, wParam, lParam);
}

void CsvHeaderImport(HWND panelWindow) {
  std::string path;
  // A cancelled file choice leaves the titles and the list as they were.
  if (!datamerge::AskCsvFileToOpen(path)) return;
  ReadCsvHeader(path.c_str());
  // The list is refilled even when reading failed, and then shows the unchanged titles.
  FillTitleList(panelWindow);
}

int ReadCsvHeader(const char* path) {
  std::string text;
  datamerge::CsvError error{};
  // On a read failure the old titles stay and 0 is returned.
  if (!datamerge::ReadCsvText(path, text, error)) return 0;
  const auto cells = datamerge::FirstCsvRecordCells(text);
  gTitles.clear();
  // A file with no record leaves the titles empty but still returns 1.
  if (cells)
    for (const std::string& cell : *cells) gTitles.push_back(CutTitle(cell));
  return 1;
}
