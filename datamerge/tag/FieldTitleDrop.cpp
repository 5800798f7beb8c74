/*
 * Runs FOLIX2Tag's timer tick. Each tick records the front view's bounds, zoom and drawing window
 * and the bounds of unlocked text frames, which the panel's drag reads, and then carries out any
 * command the panel left pending. A dropped title becomes a bracketed reference, written into
 * every text frame whose centre lies within two points of the drop point. The drop is refused when
 * the title holds "]". The import command reads a CSV file's titles into the panel. Each pending
 * command runs once and is cleared before it runs.
 */
#include "datamerge/tag/FieldTitleDrop.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "datamerge/common/ArtWalk.h"
#include "datamerge/common/PlatformText.h"
#include "datamerge/common/RecordDrag.h"
#include "datamerge/tag/FieldTitlePanel.h"
#include "datamerge/tag/TagGlobals.h"
#include "frame/Alerts.h"
#include "frame/FrameScript.h"
#include "frame/Suites.h"

namespace {

constexpr double kSameCentre = 2.0;  // points

HWND Next(HWND window) { return window != nullptr ? GetWindow(window, GW_HWNDNEXT) : nullptr; }
HWND FirstChildWindow(HWND window) { return window != nullptr ? GetWindow(window, GW_CHILD) : nullptr; }

}  // namespace

HostErr FieldTitleAssign(MessageData* message) {
  TagPluginGlobals* g = TagPlugin();
  g->common.basic = message->basic;
  // Only this plug-in's own timer is handled, and not while a tick is already running; BusyScope
  // marks the tick busy until it returns.
  if (g->common.busy != 0 || reinterpret_cast<TimerMessage*>(message)->timer != g->common.timer) return kNoErr;
  datamerge::BusyScope busy(g->common);

  // The view fields are cleared first, so with no open view a drag sees no view and no window.
  g->document_view = nullptr;
  g->drawing_window = nullptr;
  DocumentViewHandle view = nullptr;
  if (sAIDocumentView->GetNthDocumentView(0, &view) == kNoErr && view != nullptr) {
    g->document_view = view;
    sAIDocumentView->GetDocumentViewBounds(view, &g->view_bounds);
    sAIDocumentView->GetDocumentViewZoom(view, &g->zoom);
    g->drawing_window = FindDocumentWindow();
    // Old bounds are freed before gathering, so the list holds only this tick's frames.
    FreeArtBounds(g->frame_bounds, g->frame_count);
    // Frames of hidden and locked layers are outlined too; only the drop checks the layer.
    for (ArtHandle group : LayerGroups(false)) CollectFrameBounds(group);
  }
  if (g->PendingCommand == kTagPendingAssign) {
    // Cleared before the work, so a drop is not tried again on the next tick.
    g->PendingCommand = kTagNoPendingCommand;
    const std::string script = TitleReference(g->dropped_title, g->dropped_column);
    if (!script.empty()) {
      ApplyDropToLayer(g->drop_point, script);
    } else {
      // "[" title "]" would end at the title's own "]": the drop is refused, and said why.
      const std::string text = std::string("タイトル「") + g->dropped_title +
                               "」には ] が含まれているため、スクリプトにできません。";
      ShowMessageAlert(datamerge::PlatformText(text.c_str()).c_str());
    }
  }
  if (g->PendingCommand == kTagPendingImport) {
    g->PendingCommand = kTagNoPendingCommand;
    if (HWND window = FieldTitlePanelWindow(); window != nullptr) CsvHeaderImport(window);
  }
  return kNoErr;
}

void CollectFrameBounds(ArtHandle art) {
  const ArtState state = ReadArtState(art);
  // A locked group is skipped with everything in it.
  if (state.locked) return;
  if (state.type == kGroupArt)
    for (ArtHandle child = FirstChild(art); child != nullptr; child = NextSibling(child)) CollectFrameBounds(child);
  if (state.type == kTextFrameArt) AppendArtBounds(art, TagPlugin()->frame_bounds, TagPlugin()->frame_count);
}

std::string TitleReference(const char* title, int32_t column) {
  // An empty result tells the caller the title was refused; "Name" gives "[Name]", and an empty
  // title with column 2 gives "[@2]".
  if (std::strchr(title, ']') != nullptr) return std::string();
  char script[kTitleMax + 16];
  if (title[0] == '\0')
    std::snprintf(script, sizeof script, "[@%d]", static_cast<int>(column));
  else
    std::snprintf(script, sizeof script, "[%s]", title);
  return script;
}

void ApplyDropToLayer(RealPoint point, const std::string& script) {
  for (ArtHandle group : EditableLayerGroups()) ApplyDropToArt(group, point, script);
}

void ApplyDropToArt(ArtHandle art, RealPoint point, const std::string& script) {
  const ArtState state = ReadArtState(art);
  if (state.locked) return;
  if (state.type == kGroupArt) {
    for (ArtHandle child = FirstChild(art); child != nullptr;) {
      const ArtHandle next = NextSibling(child);
      ApplyDropToArt(child, point, script);
      child = next;
    }
    return;
  }
  if (state.type != kTextFrameArt) return;
  RealRect bounds{};
  bool hit = false;
  if (sAIArt->GetArtBounds(art, &bounds) == kNoErr) {
    const double x = (bounds.left + bounds.right) / 2, y = (bounds.top + bounds.bottom) / 2;
    // Both axes must differ by less than two points: with a centre at (100, 200), a drop at
    // (101.5, 200) hits and one at (102, 200) does not.
    hit = std::fabs(point.h - x) < kSameCentre && std::fabs(point.v - y) < kSameCentre;
  }
  if (hit) WriteFrameScript(art, script.c_str());
  // Each unlocked text frame reached is selected when hit and deselected otherwise, so afterwards
  // the selection holds the frames that took the script.
  sAIArt->SetArtUserAttr(art, kArtSelected, hit ? kArtSelected : 0);
}

HWND FindDocumentWindow() {
  HWND window = FirstChildWindow(datamerge::FindDocumentTopWindow());
  // The walk moves six siblings on only when the first child has following siblings, then goes
  // five levels down by first child and two siblings on; any step that finds no window ends the
  // path with null.
  if (window != nullptr && CountFollowingSiblings(window) > 0)
    for (int i = 0; i < 6 && window != nullptr; ++i) window = Next(window);
  for (int i = 0; i < 5 && window != nullptr; ++i) window = FirstChildWindow(window);
  for (int i = 0; i < 2 && window != nullptr; ++i) window = Next(window);
  // A host whose window tree differs: the window that lies where the artwork is shown.
  return window != nullptr ? window : datamerge::FindDrawingWindowAtPoint();
}

int CountFollowingSiblings(HWND window) {
  int count = 0;
  // Counts the windows after the given one on its level, not the window itself.
  for (HWND w = Next(window); w != nullptr; w = Next(w)) ++count;
  return count;
}
