// FOLIX2Tag's panel: a list of the column titles of a CSV file ("No.", "タイトル"), imported
// from the flyout menu; a title dragged from it onto a text frame becomes the frame's script.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sdk/Messages.h"
#include "sdk/suites/PanelSuite.h"

inline constexpr char kFieldTitlePanelId[] = "FOLIX2TAG_INFO_PANEL";
inline constexpr int kNumberColumnWidth = 50;
inline constexpr std::size_t kTitleBytesMax = 255;

enum TagPendingCommand : int16_t {
  kTagNoPendingCommand = 0,
  kTagPendingAssign = 1001,  // give the frame under the drop the dropped title
  kTagPendingImport = 1002,
};

HostErr CreateFieldTitlePanel(PluginRef plugin);
void SetupFieldTitlePanel();
void OnFieldTitleFlyout(PanelRef panel, uint32_t item);
HostErr OnFieldTitlePanelResize(PanelRef panel);
void CreateFieldTitleListView(HWND panelWindow);
LRESULT CALLBACK FieldTitleDrag(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The panel's platform window, or null.
HWND FieldTitlePanelWindow();

void CsvHeaderImport(HWND panelWindow);
// 1 when titles were read; 0 leaves the titles as they were.
int ReadCsvHeader(const char* path);
const std::vector<std::string>& FieldTitles();
