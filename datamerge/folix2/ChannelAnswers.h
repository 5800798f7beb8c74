// FOLIX2's notifications: the host's application start, the batch fills that FOLIX2Sequencer
// asks for, and the engine's field requests during a composition.
#pragma once

#include "sdk/Messages.h"

inline constexpr std::size_t kFieldNameMax = 255;    // bytes of an encoded field name
inline constexpr std::size_t kEncodedPathMax = 511;  // bytes of an encoded CSV path
inline constexpr std::size_t kCsvPathMax = 303;      // bytes of the decoded path

HostErr OnDataMergeNotify(MessageData* message);

void AnswerBatchFill(ActionParamBlock block);
void AnswerFieldRequest(ActionParamBlock block);
