// FOLIX2's globals block, kept by the frame and handed back by the host with every message.
#pragma once

#include <windows.h>

#include <cstdint>

#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/RecordDrag.h"
#include "sdk/Types.h"

struct DataMergeGlobals {
  int16_t PendingCommand;
  int32_t start_record;  // 1-based record the next compose gives its first target
  RealRect drop_rect;    // bounds of the drop target of the last record drop
  datamerge::PanelPluginCommon common;  // panel, menus, timer, busy flag, name and version
  NotifierHandle batch_fill_notifier;
  NotifierHandle field_request_notifier;
  DocumentViewHandle document_view;
  int32_t drop_target_count;
  DropTarget* drop_targets;  // owned by the block
  RealRect view_bounds;
  Real zoom;
  HWND drawing_window;
  int16_t place_linkimage;  // sent as the compose key "link"
};

extern const datamerge::PluginIdentity kFolix2Identity;

// The block of the running plug-in; null outside start-up and shut-down.
DataMergeGlobals* Folix2();
