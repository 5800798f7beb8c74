#include "host/tools/ReaderEngine.h"

#include "engine/artdb/RecordFile.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/requests/ComposeInputs.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/DataFolder.h"
#include "frame/PluginGlobals.h"

namespace folixhost {

ReaderEngine::ReaderEngine() : block_(std::make_unique<EngineGlobals>()) {
  SetEngineStartupValues(*block_);
  // Every compose request clears them, and FOLIX2's requests set none.
  for (auto& check : block_->fcomment) check = 0;
  // The replacement table, read as every compose run reads it: its rules change the values that
  // conditions compare.
  Run([this] {
    char folder[kDataFolderMax + 1] = {};
    GetIllustratorDataFolder(folder);
    if (folder[0] != '\0') block_->kumihan_text = ReadWholeFile(KumihanSettingsFile(folder).c_str());
  });
}

ReaderEngine::~ReaderEngine() {
  Run([this] {
    ClearActiveRules();
    FreeMemory(block_->kumihan_text);
  });
  FreeGlobalBlock(block_->orba_record);
  FreeGlobalBlock(block_->orba_item_list);
}

void* ReaderEngine::Install() {
  void* previous = gPluginGlobals;
  gPluginGlobals = block_.get();
  return previous;
}

void ReaderEngine::Uninstall(void* previous) {
  // A damaged record file that a lookup met is the runner's own concern, told apart.
  TakeRecordFileDamage();
  gPluginGlobals = previous;
}

}  // namespace folixhost
