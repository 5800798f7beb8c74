// FOLIX2's record panel: a report list of the CSV store's records in a host panel, its flyout
// menu (open, save as, compose all), cell editing in dialog 16052, and the import and export
// commands that the timer runs.
#pragma once

#include <windows.h>

#include "sdk/Messages.h"
#include "sdk/suites/PanelSuite.h"

inline constexpr char kRecordPanelId[] = "FOLIX2_INFO_PANEL";
inline constexpr int kCellEditDialogId = 16052;
inline constexpr int kCellEditControl = 1001;
inline constexpr int kCellTextMax = 32767;  // characters of a cell that the list and dialog take
inline constexpr int kRecordColumnWidth = 50;
inline constexpr int kCellColumnWidth = 400;

enum RecordFlyoutItem : uint32_t {
  kFlyoutOpen = 1,
  kFlyoutSaveAs = 2,
  kFlyoutSeparator = 3,
  kFlyoutComposeAll = 4,
};

HostErr CreateDataMergePanel(PluginRef plugin);
void SetupDataMergePanel();
void OnDataMergeFlyout(PanelRef panel, uint32_t item);
HostErr OnDataMergePanelResize(PanelRef panel);
void CreateRecordListView(HWND panelWindow);
LRESULT CALLBACK DataMergePanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The panel's platform window, or null.
HWND PanelWindow();

void FillRecordList(HWND panelWindow);
int GetSelectedRow(HWND panelWindow);

// Runs dialog 16052 on the cell text; 1 for OK (the text replaced), 2 for Cancel.
INT_PTR ShowCellEditDialog(char16_t* text);
INT_PTR CALLBACK CellEditDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void ImportCsv(HWND panelWindow);
void ExportCsv(HWND panelWindow);
