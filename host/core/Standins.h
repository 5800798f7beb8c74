#pragma once
// Controls and records of the stand-ins for the outside plug-ins (the barcode and code makers and
// the outside object maker, built into <build>/standin-plugins). Tests and scenarios set how each
// behaves and what the object makers answer; the stand-ins record every block they receive.
#include <optional>
#include <string>
#include <vector>

#include "host/core/ParamBlocks.h"

namespace host {

// The stand-ins' plug-in names.
inline constexpr char kQrCodeStandin[] = "Dotquarry_QRCode";
inline constexpr char kBarCodeStandin[] = "Barquill_BarCode";
inline constexpr char kObjectMakerStandin[] = "ObjectMaker";

enum class StandinBehaviour {
  kNormal,   // makes what it is asked for
  kAbsent,   // acts as if it were not installed: no answer, no record
  kNothing,  // answers success and makes nothing
  kTwo,      // makes two objects instead of one
  kFail,     // makes nothing and answers the code
};

struct StandinSetting {
  StandinBehaviour behaviour = StandinBehaviour::kNormal;
  HostErr code = kFailErr;
};

void SetStandinBehaviour(const std::string& plugin, StandinBehaviour behaviour, HostErr code = kFailErr);
StandinSetting GetStandinSetting(const std::string& plugin);

enum class ObjectChannel { kShape, kText };

// What the object maker answers when asked to measure a named object; unknown names are not
// answered.
void SetStandinObjectSize(ObjectChannel channel, const std::string& name, double width, double height);
struct ObjectSize {
  double width = 0, height = 0;
};
std::optional<ObjectSize> StandinObjectSize(ObjectChannel channel, const std::string& name);

struct StandinRecord {
  std::string plugin;
  std::string request;       // the event's name or the notifier type
  int32_t dialogStatus = 0;  // events only
  bool hasBlock = false;
  ParamBlockData block;      // as received
};
void RecordStandinBlock(StandinRecord record);
const std::vector<StandinRecord>& StandinRecords();

}  // namespace host
