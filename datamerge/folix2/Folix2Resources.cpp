// FOLIX2's resources: the plug-in property list, its string table, the About dialog and the
// cell editor.
#include <win/Resources.h>

#include "datamerge/common/AboutResources.h"
#include "datamerge/folix2/Folix2Strings.h"
#include "datamerge/folix2/RecordPanel.h"

namespace {

// Turns position and size into RECT edges: At(22, 21, 210, 171) gives left 22, top 21, right 232,
// bottom 192.
RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// The cell editor: a multiline edit control that keeps Return for new lines, with OK as the
// default button.
win::DialogTemplate CellEditDialogTemplate() {
  win::DialogTemplate dialog;
  dialog.id = kCellEditDialogId;
  dialog.caption = u"編集";
  dialog.fontName = u"ＭＳ Ｐゴシック";
  dialog.fontPoints = 9;
  dialog.rect = At(22, 21, 210, 171);
  dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.controls = {
      win::DialogControl{"BUTTON", u"OK", IDOK, At(154, 149, 45, 14),
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      win::DialogControl{"BUTTON", u"キャンセル", IDCANCEL, At(95, 149, 50, 14),
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
      win::DialogControl{"EDIT", u"", kCellEditControl, At(10, 10, 190, 130),
                         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                             ES_WANTRETURN | ES_AUTOHSCROLL,
                         0},
  };
  return dialog;
}

win::ModuleResources Folix2Resources() {
  win::ModuleResources resources;
  resources.pipl = win::PiPL{"SPEA", 2, std::string(), std::string("FOLIX2")};
  // Texts are stored under the Folix2String ids; the text for kTargetNotNamedString takes the
  // count of skipped targets through %d.
  resources.strings = {
      {kUndoFormatString, u"%sの取り消し"},
      {kRedoFormatString, u"%sのやり直し"},
      {kTargetNotNamedString,
       u"%d 個の対象は文書の中で見分けられないため、組版しませんでした。\r"
       u"対象をコピーし直してから、もう一度組版してください。"},
  };
  resources.dialogs = {datamerge::AboutDialogTemplate("FOLIX2"), CellEditDialogTemplate()};
  return resources;
}

// Built while the module's statics are set up; LoadPlatformString reads strings from its module().
const win::ResourceRegistration kResources{Folix2Resources()};

}  // namespace

std::string LoadPlatformString(UINT id) {
  char text[1024];
  // LoadStringA returns 0 when the id is missing, giving an empty string; a longer text is cut to
  // the 1024-byte buffer.
  if (LoadStringA(kResources.module(), id, text, sizeof text) == 0) return std::string();
  return text;
}
