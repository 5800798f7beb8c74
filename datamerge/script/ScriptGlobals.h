// FOLIX2Script's globals block, kept by the frame and handed back by the host with every message.
#pragma once

#include <cstdint>

#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/ScriptOptions.h"
#include "frame/FrameScript.h"
#include "sdk/suites/DocTypes.h"

// Units the box may show of a script: every line end may grow from CR to CR LF.
inline constexpr std::size_t kShownTextMax = 2 * kFrameScriptMax;

// The one selected text frame and its script, rebuilt on every tick.
struct SelectionRecord {
  ArtHandle frame;  // none unless exactly one frame is selected
  float width;      // points: right - left of its bounds
  float height;     // top - bottom
  char script[kFrameScriptMax + 1];  // UTF-8, CR line ends
  bool cut;  // the frame holds a longer script than a script may be: it is never written back
};

struct ScriptPluginGlobals {
  SelectionRecord selection;
  datamerge::PanelPluginCommon common;  // panel, menus, timer, busy flag, name and version
  DocumentViewHandle document_view;
  datamerge::ScriptOptions options;
  // The box's text as the sync last showed or stored it: the box writes back only when the
  // user (or a built script) made it differ.
  char16_t shown[kShownTextMax + 1];
};

extern const datamerge::PluginIdentity kScriptIdentity;

// The block of the running plug-in; null outside start-up and shut-down.
ScriptPluginGlobals* ScriptPlugin();
