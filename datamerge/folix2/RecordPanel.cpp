/*
 * Shows the CSV store's records in a report list inside the host panel and turns the list's
 * gestures and the flyout menu into store edits and deferred commands. Store row 0 holds the
 * column titles. Store row r appears as list row r - 1, whose column 0 shows the number r, and
 * store column c sits in list column c + 1. Cell editing, dragging and compose-all first take the
 * shared busy flag, so none of them starts while another command or dialog of the plug-in holds
 * it. Open and save as only set the pending command, which the timer later runs as ImportCsv or
 * ExportCsv.
 */
#include "datamerge/folix2/RecordPanel.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "datamerge/common/PanelControls.h"
#include "datamerge/common/PanelFrame.h"
#include "datamerge/common/PendingCommand.h"
#include "datamerge/common/PlatformText.h"
#include "datamerge/common/RecordDrag.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/Folix2Life.h"
#include "frame/Alerts.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "frame/text/CodePageText.h"
#include "frame/text/UnicodeText.h"

namespace {

// The text being edited in the cell dialog.
char16_t gCellText[kCellTextMax + 1];

// Turns this file's UTF-8 literals and the store's messages into the text that the alerts and
// flyout entries take.
std::string Platform(const char* utf8) { return datamerge::PlatformText(utf8); }

// Converts a UTF-8 store text for the list view. The buffer holds at most kCellTextMax units plus
// the NUL, however long the input is; "abc" gets four units.
std::u16string Wide(const std::string& utf8) {
  // A UTF-8 text never needs more UTF-16 units than it has bytes.
  std::vector<char16_t> out(std::min<std::size_t>(utf8.size(), kCellTextMax) + 1);
  Utf8ToUtf16(utf8.c_str(), out.data(), static_cast<int>(out.size()));
  // Building the u16string stops at the first NUL, so the unused tail of the buffer is dropped.
  return out.data();
}

// A null panel gives a null list, and every caller checks for that before sending messages.
HWND RecordList(HWND panelWindow) { return panelWindow != nullptr ? GetDlgItem(panelWindow, datamerge::kPanelChildId) : nullptr; }

using datamerge::ChosenPath;
using datamerge::ListViewGetItem;
using datamerge::ListViewInsertColumn;
using datamerge::ListViewInsertItem;
using datamerge::ListViewSetItem;

// Hit-tests the list at the current cursor position, because the double-click notice reaches this
// function without a point.
void EditCell(HWND panelWindow) {
  DataMergeGlobals* g = Folix2();
  HWND list = RecordList(panelWindow);
  if (list == nullptr) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(list, &cursor);
  LVHITTESTINFO hit{};
  hit.pt = cursor;
  SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem < 0 || hit.iSubItem <= 0) return;  // the record-number column is not editable
  // The timer's commands would rebuild the store under the open dialog.
  datamerge::BusyScope busy(g->common);
  if (!busy.Acquired()) return;
  // Reads the shown text into the shared buffer, which the dialog then edits in place.
  ListViewGetItem(list, hit.iItem, hit.iSubItem, gCellText, kCellTextMax + 1);
  if (ShowCellEditDialog(gCellText) != IDOK) return;
  // Each UTF-16 unit becomes at most three UTF-8 bytes, and a surrogate pair (two units) becomes
  // four, so kCellTextMax * 3 + 1 bytes hold any edited text with its NUL.
  std::vector<char> utf8(kCellTextMax * 3 + 1);
  // In the write below, list row 2, column 3 becomes store row 3 (past the title row) and store
  // column 2 (past the record-number column).
  Utf16ToUtf8(gCellText, utf8.data(), static_cast<int>(utf8.size()));
  // The store is what is exported: the list shows a value only once the store holds it.
  if (!datamerge::CsvWriteCell(hit.iItem + 1, hit.iSubItem - 1, utf8.data())) {
    AcquireSuites(g->common.basic);  // a window message: no host message holds the suites
    ShowErrorAlert(Platform(datamerge::CsvErrorMessage().c_str()).c_str());
    ReleaseSuites(g->common.basic);
    return;
  }
  ListViewSetItem(list, hit.iItem, hit.iSubItem, gCellText);
}

// The store's last error with the file it was about.
void ShowCsvFileError(const std::string& platformPath) {
  const std::string message = Platform(datamerge::CsvErrorMessage().c_str());
  ShowErrorAlert((message + "\n" + platformPath).c_str());
}

// The record of the row goes into the drop target under the release point, as one undo step.
void DragRecord(int row) {
  // The busy flag keeps a drag from starting while another command runs. The suites stay acquired
  // across both the drag loop and the played event.
  DataMergeGlobals* g = Folix2();
  if (row < 0) return;  // the drag began on no row
  datamerge::BusyScope busy(g->common);
  if (!busy.Acquired()) return;
  AcquireSuites(g->common.basic);
  // Run tracks the drag against the view geometry and drop targets kept in the globals. It gives
  // the index of the target under the release point, or a negative value when there is none.
  datamerge::RecordDrag drag(datamerge::DragView{g->view_bounds, g->zoom, g->drawing_window}, g->drop_targets,
                             g->drop_target_count);
  const int hit = drag.Run();
  if (hit >= 0) {
    const DropTarget& target = g->drop_targets[hit];
    // The drop rectangle, the pending command and the start record are all set before the event is
    // played, so they are in place when the event is handled.
    g->drop_rect = RealRect{target.left, target.top, target.right, target.bottom};
    g->PendingCommand = datamerge::kPendingDrop;
    // List row 0 is store row 1, the first record after the titles.
    g->start_record = row + 1;
    ActionParamBlock block = nullptr;
    if (sAIActionManager->NewParamBlock(&block) == kNoErr) {
      sAIActionManager->PlayEvent(kComposeInsideEvent, kActionDialogOff, block);
      sAIActionManager->DeleteParamBlock(block);
    }
  }
  ReleaseSuites(g->common.basic);
}

}  // namespace

HWND PanelWindow() {
  DataMergeGlobals* g = Folix2();
  return g != nullptr ? datamerge::PanelPlatformWindow(g->common) : nullptr;
}

HostErr CreateDataMergePanel(PluginRef plugin) {
  DataMergeGlobals* g = Folix2();
  if (g->common.panel != nullptr) return kNoErr;  // made once: a repeated notice keeps the records
  const std::string open = Platform("開く...");
  const std::string saveAs = Platform("別名で保存...");
  const std::string composeAll = Platform("自動組版");
  // The entries point into the strings above, and those strings live until CreatePanelFrame
  // returns.
  const datamerge::FlyoutEntry items[] = {
      {kFlyoutOpen, open.c_str()},
      {kFlyoutSaveAs, saveAs.c_str()},
      {kFlyoutSeparator, nullptr},
      {kFlyoutComposeAll, composeAll.c_str()},
  };
  const HostErr err = datamerge::CreatePanelFrame(plugin, g->common, kRecordPanelId, g->common.name, items,
                                                  sizeof items / sizeof items[0]);
  // Setup runs whenever a panel came out, even if err reports a failure.
  if (g->common.panel != nullptr) SetupDataMergePanel();
  return err;
}

void SetupDataMergePanel() {
  DataMergeGlobals* g = Folix2();
  sAIPanel->SetFlyoutMenuPressedProc(g->common.panel, OnDataMergeFlyout);
  // Without a platform window the panel is shown with no list. RecordList then gives null, and the
  // list functions return early.
  if (HWND window = PanelWindow(); window != nullptr) CreateRecordListView(window);
  sAIPanel->Show(g->common.panel, true);
  sAIPanel->SetSizeChangedProc(g->common.panel, OnDataMergePanelResize);
}

void CreateRecordListView(HWND panelWindow) {
  DataMergeGlobals* g = Folix2();
  datamerge::ClearCsvStore();  // a new panel starts without data
  // The panel window's procedure becomes DataMergePanelProc, which receives the list's notices.
  datamerge::PreparePanelWindow(panelWindow, g->common, DataMergePanelProc);
  const RECT area = datamerge::PanelChildArea(panelWindow);
  const int width = area.right - area.left;
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LVS_REPORT,
                              area.left, area.top, width, area.bottom - area.top, panelWindow,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(datamerge::kPanelChildId)),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panelWindow, GWLP_HINSTANCE)), nullptr);
  if (list == nullptr) return;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_AUTOSIZECOLUMNS);
  // Column 0 holds the record numbers. Column 1 fills the remaining width until FillRecordList
  // replaces it with the CSV titles.
  ListViewInsertColumn(list, 0, LVCFMT_CENTER, kRecordColumnWidth, u"", 0);
  ListViewInsertColumn(list, 1, LVCFMT_LEFT, width - kRecordColumnWidth, u"", 1);
}

// Acquires the suites itself around the size query, and returns the result of releasing them.
HostErr OnDataMergePanelResize(PanelRef panel) {
  DataMergeGlobals* g = Folix2();
  AcquireSuites(g->common.basic);
  PanelSize size{};
  if (sAIPanel->GetSize(panel, &size) == kNoErr && g->common.panel != nullptr) {
    if (HWND list = datamerge::FitPanelChild(PanelWindow()); list != nullptr)
      SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, kRecordColumnWidth);
  }
  return ReleaseSuites(g->common.basic);
}

void OnDataMergeFlyout(PanelRef, uint32_t item) {
  DataMergeGlobals* g = Folix2();
  if (g == nullptr) return;
  if (item == kFlyoutOpen) {
    // Open and save as are only recorded here; the import and export themselves run later from the
    // pending command, outside this menu callback.
    g->PendingCommand = datamerge::kPendingImport;
  } else if (item == kFlyoutSaveAs) {
    g->PendingCommand = datamerge::kPendingExport;
  } else if (item == kFlyoutComposeAll && datamerge::CsvRecordCount() != 0) {
    datamerge::BusyScope busy(g->common);
    if (!busy.Acquired()) return;  // a command or dialog of ours is running
    AcquireSuites(g->common.basic);
    g->PendingCommand = datamerge::kPendingComposeAll;
    // With no selection, GetSelectedRow gives -1, so the start record becomes 0 and is then raised
    // to 1. A selected list row 4 starts at record 5. Without a window, the earlier start record
    // is kept and only clamped.
    if (HWND window = PanelWindow(); window != nullptr) g->start_record = GetSelectedRow(window) + 1;
    if (g->start_record < 1) g->start_record = 1;
    ActionParamBlock block = nullptr;
    if (sAIActionManager->NewParamBlock(&block) == kNoErr) {
      sAIActionManager->PlayEvent(kComposeInsideEvent, kActionDialogOff, block);
      sAIActionManager->DeleteParamBlock(block);
    }
    ReleaseSuites(g->common.basic);
  }
}

// The list's double-click and begin-drag notices are handled before g is checked. Every other
// message goes to the shared frame procedure.
LRESULT CALLBACK DataMergePanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DataMergeGlobals* g = Folix2();
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == static_cast<UINT_PTR>(datamerge::kPanelChildId)) {
      if (header->code == NM_DBLCLK) {
        EditCell(window);
        return 0;
      }
      // A begin-drag that arrives after the left button is already released starts no drag loop.
      if (header->code == LVN_BEGINDRAG && (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) {
        DragRecord(reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem);
        return 0;
      }
    }
  }
  if (g == nullptr) return 0;
  return datamerge::PanelFrameDefault(g->common, window, message, wParam, lParam);
}

int GetSelectedRow(HWND panelWindow) {
  HWND list = RecordList(panelWindow);
  if (list == nullptr) return -1;
  // Searching from -1 starts at the first item. The result is -1 when no row is selected.
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Rebuilds the list from the store. All rows and every column except column 0 are removed, then
// one column is added per title in store row 0 and one list row per later store row.
void FillRecordList(HWND panelWindow) {
  HWND list = RecordList(panelWindow);
  if (list == nullptr) return;
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  // Deleting column 1 again and again shifts the next column into its place until none is left;
  // column 0 stays.
  while (SendMessageW(list, LVM_DELETECOLUMN, 1, 0) != 0) {
  }
  const int records = datamerge::CsvRecordCount();
  int columns = 0;
  for (;; ++columns) {
    const auto title = datamerge::CsvReadCell(0, columns);
    // The titles end at the first column for which the store has no cell.
    if (!title) break;
    ListViewInsertColumn(list, columns + 1, LVCFMT_LEFT, kCellColumnWidth, Wide(*title).c_str(), columns + 1);
  }
  // records counts the title row too, so a value of 3 gives list rows 0 and 1, numbered 1 and 2.
  for (int r = 1; r < records; ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", r);
    ListViewInsertItem(list, r - 1, Wide(number).c_str());
    for (int c = 0; c < columns; ++c) {
      const auto cell = datamerge::CsvReadCell(r, c);
      // A row shorter than the titles shows empty cells for the missing columns.
      ListViewSetItem(list, r - 1, c + 1, Wide(cell ? *cell : std::string()).c_str());
    }
  }
}

// The buffer travels in lParam to WM_INITDIALOG. The dialog has no owner window.
INT_PTR ShowCellEditDialog(char16_t* text) {
  return DialogBoxParamW(datamerge::PanelModuleInstance(), MAKEINTRESOURCEW(kCellEditDialogId), nullptr,
                         CellEditDialogProc, reinterpret_cast<LPARAM>(text));
}

INT_PTR CALLBACK CellEditDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  static char16_t* editing = nullptr;  // the buffer of the open dialog
  if (message == WM_INITDIALOG) {
    editing = reinterpret_cast<char16_t*>(lParam);
    // The dialog is centred on the mouse and kept above other windows. For example, a 200 by 100
    // dialog with the cursor at (500, 400) is placed at (400, 350).
    POINT cursor{};
    RECT box{};
    GetCursorPos(&cursor);
    GetWindowRect(dialog, &box);
    const int width = box.right - box.left, height = box.bottom - box.top;
    SetWindowPos(dialog, HWND_TOPMOST, cursor.x - width / 2, cursor.y - height / 2, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    if (editing != nullptr) SetDlgItemTextW(dialog, kCellEditControl, reinterpret_cast<LPCWSTR>(editing));
    return TRUE;
  }
  if (message == WM_COMMAND) {
    if (LOWORD(wParam) == IDOK) {
      if (editing != nullptr)
        GetDlgItemTextW(dialog, kCellEditControl, reinterpret_cast<LPWSTR>(editing), kCellTextMax + 1);
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
  }
  return FALSE;
}

// Once the path and the filter are made, both are disposed on every path through this function.
void ImportCsv(HWND panelWindow) {
  datamerge::FileFilter filter;
  datamerge::InitFileFilter(filter);
  datamerge::AddFileFilter(filter, "CSV", "*.csv");
  FilePathRef path = nullptr;
  if (sAIFilePath->New(&path) == kNoErr) {
    if (sAIUser->GetFileDialog("Import", datamerge::FileFilterData(filter), path) == kNoErr) {
      const std::string chosen = ChosenPath(path);
      const bool loaded = datamerge::LoadCsvFile(chosen.c_str()) != 0;
      FillRecordList(panelWindow);  // either way: a refused file leaves an empty list
      if (!loaded) ShowCsvFileError(chosen);
    }
    sAIFilePath->Dispose(path);
  }
  datamerge::FreeFileFilter(filter);
}

void ExportCsv(HWND) {
  // Asking for a name and then writing nothing would look like a saved file.
  if (!datamerge::TheCsvStore().HasText()) {
    ShowMessageAlert(Platform("保存するCSVデータがありません。").c_str());
    return;
  }
  datamerge::FileFilter filter;
  datamerge::InitFileFilter(filter);
  datamerge::AddFileFilter(filter, "CSV", "*.csv");
  FilePathRef path = nullptr;
  if (sAIFilePath->New(&path) == kNoErr) {
    if (sAIUser->PutFileDialog("Export", datamerge::FileFilterData(filter), "Untitled.csv", path) == kNoErr) {
      const std::string chosen = ChosenPath(path);
      // A file that was not written is told; the old one is kept.
      if (!datamerge::WriteCsvFile(chosen.c_str()))
        ShowCsvFileError(chosen);
    }
    // The path is disposed, and the filter freed, whether or not a name was chosen.
    sAIFilePath->Dispose(path);
  }
  datamerge::FreeFileFilter(filter);
}
