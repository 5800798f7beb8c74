// FOLIX2Tag's globals block, kept by the frame and handed back by the host with every message.
#pragma once

#include <windows.h>

#include <cstdint>

#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/RecordDrag.h"
#include "sdk/suites/DocTypes.h"

inline constexpr int kTitleMax = 256;  // bytes of a title with its NUL

struct TagPluginGlobals {
  int16_t PendingCommand;        // 1001 assign the dropped title, 1002 import titles
  char dropped_title[kTitleMax];  // UTF-8
  int32_t dropped_column;         // its column from 0, which names an empty title
  RealPoint drop_point;           // artwork centre of the frame under the drop
  datamerge::PanelPluginCommon common;  // panel, menus, timer, busy flag, name and version
  DocumentViewHandle document_view;
  HWND drawing_window;
  int32_t frame_count;
  DropTarget* frame_bounds;  // every unlocked text frame; owned by the block
  RealRect view_bounds;
  Real zoom;
};

extern const datamerge::PluginIdentity kTagIdentity;

// The block of the running plug-in; null outside start-up and shut-down.
TagPluginGlobals* TagPlugin();
