#pragma once
// The built-in controls drawn plainly, as the system draws them in the classic look: static
// texts, push buttons, check boxes and radio buttons, group frames, edit boxes, combo boxes,
// list views in report view, and scroll bars.

#include "PictureSvg.h"
#include "WindowsState.h"

namespace win::detail {

// Whether the layer draws the window itself (a built-in class, not owner-drawn).
bool DrawnBySystem(const Window& w);
// The control, in its own client coordinates.
void DrawControl(SvgCanvas& svg, const Window& w);
// The frame, edges and scroll bars of a window whose program paints its client area.
void DrawNonClient(SvgCanvas& svg, const Window& w);
TextLook WindowTextLook(const Window& w);

}  // namespace win::detail
