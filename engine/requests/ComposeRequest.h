// A compose request: one record composed into one target object, inside the notification.
#pragma once

#include <cstdint>

#include "sdk/Messages.h"

// The key of option string n (1 to 99): the bytes "o", "p", tens digit, units digit laid in
// memory lowest byte first.
constexpr int32_t ComposeOptionKey(int n) {
  return static_cast<int32_t>((static_cast<uint32_t>('0' + n % 10) << 24) |
                              (static_cast<uint32_t>('0' + n / 10 % 10) << 16) |
                              (static_cast<uint32_t>('p') << 8) | static_cast<uint32_t>('o'));
}

// Answers only notifications on the engine's own compose notifier that carry a parameter
// block: resets the request fields, reads the block into them and runs the composition.
// The run's result (0, or the damage of a record file that an item could not be read from,
// which the plug-in frame tells the user); kNestingErr, with nothing done, for a request sent
// while a composition runs.
HostErr OnComposeRequest(NotifierMessage* message);

// Resets the request fields of the block and reads a parameter block into them (charset kept
// unless the block changes it, with the line-break sets converted).
void ReadComposeRequest(ActionParamBlock block);
