/*
 * Builds the About dialog template in dialog units: a caption from the plug-in's name, a fixed
 * font, an OK button, and right-aligned static texts, two of them left empty.
 */
#include "datamerge/common/AboutResources.h"

#include "datamerge/common/PanelPlugin.h"

namespace datamerge {

namespace {

// A visible, right-aligned static text control with the given id and rect.
win::DialogControl Static(int id, RECT rect, std::u16string text) {
  return win::DialogControl{"STATIC", std::move(text), id, rect, WS_CHILD | WS_VISIBLE | SS_RIGHT, 0};
}

// Dialog units as left, top and size.
RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

win::DialogTemplate AboutDialogTemplate(const std::string& pluginName) {
  win::DialogTemplate dialog;
  dialog.id = kAboutDialogId;
  // Each byte of the name becomes one UTF-16 unit, so only ASCII names keep their characters.
  dialog.caption = std::u16string(pluginName.begin(), pluginName.end()) + u" について";
  dialog.fontName = u"ＭＳ Ｐゴシック";
  dialog.fontPoints = 9;
  // At turns left, top and size into edges: At(22, 21, 214, 143) gives left 22, top 21, right 236
  // and bottom 164.
  dialog.rect = At(22, 21, 214, 143);
  dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.controls = {
      win::DialogControl{"BUTTON", u"OK", IDOK, At(160, 120, 45, 14),
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      Static(4, At(75, 77, 122, 10), u""),
      Static(5, At(81, 19, 117, 34), u"Built with the host plug-in SDK and C++20"),
      Static(kAboutNameControl, At(75, 55, 122, 10), u""),
      Static(7, At(75, 87, 122, 10), u"MOSSGATE INC."),
      Static(8, At(75, 97, 122, 10), u"Data merge plug-ins for designed documents"),
  };
  return dialog;
}

}  // namespace datamerge
