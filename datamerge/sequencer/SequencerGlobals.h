// FOLIX2Sequencer's globals block, kept by the frame and handed back with every message.
#pragma once

#include <cstdint>

#include "datamerge/common/PanelPlugin.h"
#include "sdk/suites/DocTypes.h"
#include "sdk/suites/MenuSuite.h"

// What the next timer tick does.
enum BatchState : int16_t {
  kBatchIdle = 0,
  kBatchFill = 1,   // copy the template, open the copy, have FOLIX2 fill it
  kBatchSave = 2,
  kBatchClose = 3,  // close, then go on with the next records
};

inline constexpr int kSequencerPathMax = 256;  // bytes of a path field with its NUL

struct SequencerGlobals {
  datamerge::PanelPluginCommon common;  // About item, timer, busy flag, name and version
  MenuItemHandle configItem;
  int16_t error;  // the template could not be copied
  int32_t startRecord, endRecord;  // 1-based, inclusive
  int16_t state;                   // BatchState
  char csvpath[kSequencerPathMax];  // system code page
  char aippath[kSequencerPathMax];  // the template's name or path, system code page
  int32_t index;                    // 0-based next record
  DocumentHandle output;            // the document the batch opened last
};

extern const datamerge::PluginIdentity kSequencerIdentity;

// The block of the running plug-in; null outside start-up and shut-down.
SequencerGlobals* Sequencer();
