// FOLIX2Sequencer's life: start-up, its Place Document menu and the dispatch of messages.
#pragma once

#include "sdk/Messages.h"

inline constexpr char kSequencerGroupName[] = "FOLIX2_SEQUENCER_GROUP";
inline constexpr char kSequencerConfigName[] = "FOLIX2_SEQUENCER_CONFIG";

HostErr StartupSequencer(MessageData* message);
HostErr RegisterSequencerMenus(MessageData* message);
HostErr DispatchSequencerMessage(const char* caller, const char* selector, MessageData* message);
HostErr OnSequencerMenuGo(MessageData* message);
HostErr OnSequencerMenuUpdate(MessageData* message);
