#include "host/tools/ReaderEngine.h"

#include "engine/artdb/RecordFile.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/PluginGlobals.h"

namespace folixhost {

ReaderEngine::ReaderEngine() : block_(std::make_unique<EngineGlobals>()) {
  SetEngineStartupValues(*block_);
  // Every compose request clears them, and FOLIX2's requests set none.
  for (auto& check : block_->fcomment) check = 0;
}

ReaderEngine::~ReaderEngine() {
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
