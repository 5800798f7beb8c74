// The private notifier types of the system's own channels; both ends include this header.
#pragma once

#include <cstdint>

#include "sdk/FourCC.h"

// FOLIX2 to the engine: compose one record into one target object.
inline constexpr char ComposeRequestNotifierType[] = "3902-7716-2458-0193-6627-5841-CMP";
// Its keys: the record (from 1) and the low 32 bits of the target's handle.
inline constexpr int32_t kComposeRecordKey = FourCC("fxcr");
inline constexpr int32_t kComposeTargetKey = FourCC("fxtg");
// The engine to FOLIX2, during a compose request: the value of one field of one record.
inline constexpr char FieldRequestNotifierType[] = "3902-7716-2458-0193-6627-5842";
// Its keys: the record (kComposeRecordKey), the field's name and the answer, both percent-coded.
inline constexpr int32_t kFieldNameKey = FourCC("fxel");
inline constexpr int32_t kFieldValueKey = FourCC("fxvl");
// FOLIX2Sequencer to FOLIX2: fill the open document from a range of records.
inline constexpr char BatchFillNotifierType[] = "3902-7716-2458-0193-6627-5843";
// Its keys: the CSV file (percent-coded), the first and last record, and the records used.
inline constexpr int32_t kBatchFillPathKey = FourCC("csvp");
inline constexpr int32_t kBatchFillFromKey = FourCC("frrc");
inline constexpr int32_t kBatchFillToKey = FourCC("torc");
inline constexpr int32_t kBatchFillFilledKey = FourCC("fnrc");
// Beside "fnrc", whose 0 may mean any of them, the receiver tells what became of the fill. A
// sender that reads only "fnrc" sees no change; a receiver that does not write this key leaves
// kBatchFillUnanswered.
inline constexpr int32_t kBatchFillStatusKey = FourCC("fnst");
enum BatchFillStatus : int32_t {
  kBatchFillUnanswered = 0,
  kBatchFillDone = 1,        // the records were filled ("fnrc" as ever)
  kBatchFillNoRecords = 2,   // the first record asked for is past the last: nothing was filled
  kBatchFillLoadFailed = 3,  // the CSV file could not be loaded: nothing was filled
};
// The engine to the outside object makers: measure (mode 0) or make (mode 1) a shape object, or a
// multi-line text object.
inline constexpr char ShapeObjectNotifierType[] = "3902-7716-2458-0193-6627-5844";
inline constexpr char TextObjectNotifierType[] = "3902-7716-2458-0193-6627-5845";

static_assert(sizeof(ComposeRequestNotifierType) - 1 == 33);
static_assert(sizeof(FieldRequestNotifierType) - 1 == 29);
static_assert(sizeof(BatchFillNotifierType) - 1 == 29);
static_assert(sizeof(ShapeObjectNotifierType) - 1 == 29);
static_assert(sizeof(TextObjectNotifierType) - 1 == 29);
