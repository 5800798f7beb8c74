/*
 * Starts the FOLIX2Sequencer plug-in, adds its menu items and routes the host's messages to the
 * menu handlers and the batch timer. Start-up zeroes the globals block, sets the default range and
 * file names, and registers the menus before the timer. Choosing the config item reads the saved
 * settings and shows the range dialog. On OK it saves them and arms the batch at its first record
 * for the timer to run. The definition at the end is handed to the frame while the module's
 * statics are set up.
 */
#include "datamerge/sequencer/SequencerLife.h"

#include <cstdio>
#include <cstring>

#include "datamerge/common/PlatformText.h"
#include "datamerge/sequencer/BatchOutput.h"
#include "datamerge/sequencer/RecordRangeDialog.h"
#include "datamerge/sequencer/SequencerGlobals.h"
#include "datamerge/sequencer/SequencerSettings.h"
#include "datamerge/sequencer/SequencerSuites.h"
#include "frame/Alerts.h"
#include "frame/PluginGlobals.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"

const datamerge::PluginIdentity kSequencerIdentity{"FOLIX2Sequencer", "2.0.0.1", nullptr, "FOLIX2_SEQUENCER_TIMER",
                                                   60};

// The frame's globals block is read with this plug-in's layout; its size reaches the frame through
// the definition below.
SequencerGlobals* Sequencer() { return static_cast<SequencerGlobals*>(gPluginGlobals); }

HostErr StartupSequencer(MessageData* message) {
  SequencerGlobals* g = Sequencer();
  // Zeroing first leaves error, state (idle), index and the handles empty before the defaults are
  // set.
  std::memset(g, 0, sizeof *g);
  datamerge::InitPanelPluginCommon(g->common, kSequencerIdentity);
  g->startRecord = 1;
  g->endRecord = 999;
  std::snprintf(g->csvpath, sizeof g->csvpath, "%s", "sample.csv");
  std::snprintf(g->aippath, sizeof g->aippath, "%s", "sample.ai");
  // A menu failure returns before the timer is registered, so a failed menu setup registers no
  // timer.
  if (HostErr err = RegisterSequencerMenus(message); err != kNoErr) return err;
  return datamerge::RegisterPluginTimer(message, g->common, kSequencerIdentity);
}

HostErr RegisterSequencerMenus(MessageData* message) {
  SequencerGlobals* g = Sequencer();
  MenuItemHandle parent = nullptr;
  // The submenu is a convenience: without it the item lands in the group all the same.
  if (sAIMenu->AddMenuItem(message->self, kSequencerGroupName, kPlaceDocumentMenuGroup,
                           datamerge::PlatformText("FOLIX 連続生成").c_str(), 0, &parent) == kNoErr) {
    MenuGroupHandle group = nullptr;
    sAIMenu->AddMenuGroupAsSubMenu(kSequencerGroupName, 0, parent, &group);
  }
  if (HostErr err = sAIMenu->AddMenuItem(message->self, kSequencerConfigName, kSequencerGroupName,
                                         datamerge::PlatformText("レコード番号を指定して作成...").c_str(), 0,
                                         &g->configItem);
      err != kNoErr)
    return err;
  return datamerge::RegisterPluginMenus(message, g->common, kSequencerIdentity);
}

HostErr OnSequencerMenuGo(MessageData* message) {
  SequencerGlobals* g = Sequencer();
  const MenuItemHandle item = reinterpret_cast<MenuMessage*>(message)->menuItem;
  if (item == g->common.aboutItem && item != nullptr) datamerge::ShowAboutBox(message, g->common);
  if (item == g->configItem && item != nullptr) {
    if (g->state == kBatchSave || g->state == kBatchClose) {
      // A new batch would take over the running one with its document still open, unsaved;
      // between two documents the batch may start over, as ever.
      ShowMessageAlert(datamerge::PlatformText("連続生成の実行中です。\r\n終了してから実行して下さい。").c_str());
      return kNoErr;
    }
    // Reading first lets the file's values replace those in memory before the dialog shows them.
    ReadSequencerSettings();
    if (ShowRecordRangeDialog(message) == 1) {
      WriteSequencerSettings();
      g->error = 0;
      g->state = kBatchFill;
      // index is 0-based and startRecord 1-based: start 1 gives 0, start 5 gives 4, and a start of
      // 0 or below also gives 0.
      g->index = g->startRecord > 1 ? g->startRecord - 1 : 0;
    }
  }
  return kNoErr;
}

// Acquires the suites and releases them at once, returning only the acquire result; the menu items
// are left as they are.
HostErr OnSequencerMenuUpdate(MessageData* message) {
  const HostErr err = AcquireSuites(message->basic);
  ReleaseSuites(message->basic);
  return err;
}

HostErr DispatchSequencerMessage(const char* caller, const char* selector, MessageData* message) {
  // Messages that arrive without a globals block are accepted and ignored.
  if (Sequencer() == nullptr) return kNoErr;
  auto is = [message](const char* a, const char* b) { return message->basic->IsEqual(a, b) != 0; };
  if (is(caller, kCallerMenu) && is(selector, kSelectorGo)) return OnSequencerMenuGo(message);
  if (is(caller, kCallerMenu) && is(selector, kSelectorUpdate)) return OnSequencerMenuUpdate(message);
  // Any timer of the plug-in runs the batch: it has only one.
  if (is(caller, kCallerTimer) && is(selector, kSelectorGo)) return BatchOutput(message);
  return kNoErr;
}

namespace {

HostErr ShutdownSequencer(MessageData*) { return kNoErr; }

HostErr SequencerAboutHook(MessageData* message) {
  if (SequencerGlobals* g = Sequencer(); g != nullptr) datamerge::ShowAboutBox(message, g->common);
  return kNoErr;
}

const PluginDefinition kSequencerDefinition{
    kSequencerSuiteImportTable,
    kSequencerSuiteImportCount,
    sizeof(SequencerGlobals),
    PluginHooks{StartupSequencer, ShutdownSequencer, SequencerAboutHook, DefaultReloadHook, DefaultUnloadHook,
                DispatchSequencerMessage},
};

// Evaluated during static initialisation, so the definition is set when the module loads, before
// any hook is called.
const bool kRegistered = (SetPluginDefinition(&kSequencerDefinition), true);

}  // namespace
