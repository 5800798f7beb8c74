/*
 * Keeps the edit box and the script of the single selected text frame in step on each timer tick.
 * SelectionScriptSync first stores any box edit into the frame recorded on the previous tick,
 * through StoreBoxText and a layer walk in StoreEditedScript. It then rescans the selection and
 * reloads the box only when the frame or its script changed. g->shown holds the text the box last
 * showed for its frame, so any difference from it counts as an edit, whether typed or built by the
 * flyout. The busy flag in common stops a tick from running inside another.
 */
#include "datamerge/script/SelectionSync.h"

#include <cstring>
#include <string>

#include "datamerge/common/ArtWalk.h"
#include "datamerge/common/PanelPlugin.h"
#include "datamerge/common/PlatformText.h"
#include "datamerge/script/ScriptGlobals.h"
#include "datamerge/script/ScriptPanel.h"
#include "frame/Alerts.h"
#include "frame/FrameScript.h"
#include "frame/Suites.h"

namespace {

void CopyScript(char (&field)[kFrameScriptMax + 1], const std::string& script) {
  // At most kFrameScriptMax bytes are copied, and the terminator always fits in the extra byte.
  const std::size_t n = script.size() < kFrameScriptMax ? script.size() : kFrameScriptMax;
  std::memcpy(field, script.data(), n);
  field[n] = '\0';
}

// What the box holds now is what it shows for the frame.
void RememberShownText(HWND panelWindow) {
  ScriptPluginGlobals* g = ScriptPlugin();
  // Capped at kShownTextMax units so that the copy and its terminator stay inside shown.
  const std::u16string units = ScriptEditUnits(panelWindow).substr(0, kShownTextMax);
  std::memcpy(g->shown, units.data(), units.size() * sizeof(char16_t));
  g->shown[units.size()] = u'\0';
}

bool BoxChanged(HWND panelWindow) { return ScriptEditUnits(panelWindow) != ScriptPlugin()->shown; }

// The box's text goes to the recorded frame when it is not already its script.
void StoreBoxText(HWND panelWindow) {
  ScriptPluginGlobals* g = ScriptPlugin();
  bool cut = false;
  const std::string script = GetScriptEditText(panelWindow, &cut);
  // When the frame's script was already cut on reading, nothing is stored, so neither reshowing
  // nor the alert applies.
  if (cut && !g->selection.cut) {
    // The box must not show more than the frame got: it shows what was stored, and says why.
    SetScriptEditText(panelWindow, script.c_str());
    ShowMessageAlert(datamerge::PlatformText("スクリプトが2000バイトを超えたため、超えた部分は保存されませんでした。")
                         .c_str());
  }
  // Recorded after any reshow, so shown matches what the box now holds.
  RememberShownText(panelWindow);
  // A frame whose script was cut on reading is never written, and an unchanged script causes no
  // write.
  if (g->selection.cut || script == g->selection.script) return;
  CopyScript(g->selection.script, script);
  StoreEditedScript();
}

void ClearSelection(SelectionRecord& record) {
  record.frame = nullptr;
  record.width = 0;
  record.height = 0;
  record.script[0] = '\0';
  record.cut = false;
}

}  // namespace

HostErr SelectionScriptSync(MessageData* message) {
  ScriptPluginGlobals* g = ScriptPlugin();
  g->common.basic = message->basic;
  // Ticks from other timers and ticks that arrive while busy return at once.
  if (g->common.busy != 0 || reinterpret_cast<TimerMessage*>(message)->timer != g->common.timer) return kNoErr;
  datamerge::BusyScope busy(g->common);

  DocumentViewHandle view = nullptr;
  // Without a document view the tick ends before the box is read or changed.
  if (sAIDocumentView->GetNthDocumentView(0, &view) != kNoErr || view == nullptr) return kNoErr;
  g->document_view = view;
  HWND window = ScriptPanelWindow();
  // Edits are stored before the rescan so they reach the frame they were typed for, not a frame
  // selected since.
  if (window != nullptr && g->selection.frame != nullptr && BoxChanged(window)) StoreBoxText(window);

  const ArtHandle frame = g->selection.frame;
  const std::string script = g->selection.script;
  ScanSelectedTextFrame();
  // The box is reloaded only when the frame or its script changed, so text being typed is not
  // replaced on every tick.
  if (window != nullptr && (frame != g->selection.frame || script != g->selection.script)) {
    SetScriptEditText(window, g->selection.script);
    RememberShownText(window);
  }
  return kNoErr;
}

void ScanSelectedTextFrame() {
  ScriptPluginGlobals* g = ScriptPlugin();
  // Clearing first lets the walk record the first selected frame it meets.
  ClearSelection(g->selection);
  int32_t count = 0;
  for (ArtHandle group : EditableLayerGroups()) FindSelectedFrameInArt(group, count);
  // A single stray selection therefore cannot leave a stale record.
  if (count >= 2) ClearSelection(g->selection);  // two or more selected frames select none
}

void FindSelectedFrameInArt(ArtHandle art, int32_t& count) {
  const ArtState state = ReadArtState(art);
  // Locked art is skipped together with all its children.
  if (state.locked) return;
  if (state.type == kGroupArt)
    for (ArtHandle child = FirstChild(art); child != nullptr; child = NextSibling(child))
      FindSelectedFrameInArt(child, count);
  if (state.type != kTextFrameArt) return;
  int32_t attr = 0;
  if (sAIArt->GetArtUserAttr(art, kArtSelected, &attr) != kNoErr || (attr & kArtSelected) == 0) return;
  SelectionRecord& record = ScriptPlugin()->selection;
  // Only the first selected frame is recorded, but every selected frame is counted.
  if (record.frame == nullptr) {
    record.frame = art;
    // A script that cannot be read is recorded as empty.
    if (ReadFrameScript(art, record.script, &record.cut) != kNoErr) record.script[0] = '\0';
    RealRect bounds{};
    if (sAIArt->GetArtBounds(art, &bounds) == kNoErr) {
      record.width = static_cast<float>(bounds.right - bounds.left);
      // Height is taken as top minus bottom of the bounds.
      record.height = static_cast<float>(bounds.top - bounds.bottom);
    }
  }
  ++count;
}

void StoreEditedScript() {
  for (ArtHandle group : EditableLayerGroups()) StoreScriptOnArt(group);
}

void StoreScriptOnArt(ArtHandle art) {
  const ArtState state = ReadArtState(art);
  if (state.locked) return;
  if (state.type == kGroupArt)
    for (ArtHandle child = FirstChild(art); child != nullptr; child = NextSibling(child)) StoreScriptOnArt(child);
  ScriptPluginGlobals* g = ScriptPlugin();
  // The frame is found again by the same walk, so it is written only while it is still reachable
  // and unlocked.
  if (state.type == kTextFrameArt && art == g->selection.frame) WriteFrameScript(art, g->selection.script);
}
