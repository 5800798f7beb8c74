// FOLIX2Sequencer's resources: the plug-in property list, the About dialog and dialog 16052.
#include <win/Resources.h>

#include "datamerge/common/AboutResources.h"
#include "datamerge/sequencer/RecordRangeDialog.h"

namespace {

// Turns a position and a size into a rectangle: At(290, 160, 50, 14) gives left 290, top 160,
// right 340, bottom 174.
RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// Every control built here is a visible child; buttons and edits also take the tab key, while
// labels do not.
win::DialogControl Button(int id, const char16_t* text, RECT rect, DWORD style = BS_PUSHBUTTON) {
  return win::DialogControl{"BUTTON", text, id, rect, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style), 0};
}
win::DialogControl Label(int id, const char16_t* text, RECT rect, DWORD style = SS_LEFT) {
  return win::DialogControl{"STATIC", text, id, rect, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | style), 0};
}
// The edits scroll sideways, so a record number can be typed past the box's width.
win::DialogControl Edit(int id, RECT rect) {
  return win::DialogControl{"EDIT", u"", id, rect, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0};
}

win::DialogTemplate RecordRangeDialogTemplate() {
  win::DialogTemplate dialog;
  dialog.id = kRecordRangeDialogId;
  dialog.caption = u"レコード番号を指定";
  dialog.fontName = u"ＭＳ Ｐゴシック";
  dialog.fontPoints = 9;
  dialog.rect = At(8, 20, 355, 183);
  dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The two paths are labels, not edits, so only the browse and clear buttons change them.
  // Captions 3, 7, 11 and 13 are not handled by the dialog procedure. OK is the default button, so
  // Enter acts as OK.
  dialog.controls = {
      Button(IDOK, u"OK", At(290, 160, 50, 14), BS_DEFPUSHBUTTON),
      Button(IDCANCEL, u"Cancel", At(230, 160, 50, 14)),
      Label(3, u"差し込みファイル名 (CSV)：", At(20, 15, 95, 8)),
      Label(kCsvPathText, u"", At(20, 30, 260, 20)),
      Button(kCsvBrowseButton, u"...", At(290, 30, 20, 14)),
      Button(kCsvClearButton, u"C", At(315, 30, 20, 14)),
      Label(7, u"雛形ファイル名 (AI)：", At(20, 58, 95, 8)),
      Label(kTemplatePathText, u"", At(20, 73, 260, 20)),
      Button(kTemplateBrowseButton, u"...", At(290, 73, 20, 14)),
      Button(kTemplateClearButton, u"C", At(315, 73, 20, 14)),
      Label(11, u"開始レコード：", At(20, 107, 65, 8), SS_RIGHT),
      Edit(kStartRecordEdit, At(91, 105, 85, 14)),
      Label(13, u"終了レコード：", At(20, 133, 65, 8), SS_RIGHT),
      Edit(kEndRecordEdit, At(90, 131, 86, 14)),
  };
  return dialog;
}

win::ModuleResources SequencerResources() {
  win::ModuleResources resources;
  resources.pipl = win::PiPL{"SPEA", 2, std::string("PluginMain"), std::nullopt};
  // The range dialog is found among these by kRecordRangeDialogId.
  resources.dialogs = {datamerge::AboutDialogTemplate("FOLIX2Sequencer"), RecordRangeDialogTemplate()};
  return resources;
}

// Built and registered during static initialisation.
const win::ResourceRegistration kResources{SequencerResources()};

}  // namespace
