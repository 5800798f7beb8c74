// Work that a panel or menu event asks for is stored as a command number and run later, from
// the timer or from inside the plug-in's own played action event.
#pragma once

#include <cstdint>

namespace datamerge {

inline constexpr int16_t kNoPendingCommand = 0;
inline constexpr int16_t kPendingDrop = 1001;        // compose the dropped record (run by the action)
inline constexpr int16_t kPendingImport = 1002;      // open a CSV file (run by the timer)
inline constexpr int16_t kPendingExport = 1003;      // save the CSV file (run by the timer)
inline constexpr int16_t kPendingComposeAll = 1004;  // compose every target (run by the action)

}  // namespace datamerge
