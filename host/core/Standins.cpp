#include "host/core/Standins.h"

#include <map>
#include <utility>

#include "host/core/Reset.h"

namespace host {
namespace {

struct StandinState {
  std::map<std::string, StandinSetting> settings;
  std::map<std::pair<ObjectChannel, std::string>, ObjectSize> sizes;
  std::vector<StandinRecord> records;
};

StandinState& State() {
  static StandinState state;
  return state;
}

const bool registered = OnReset([] { State() = StandinState{}; });

}  // namespace

void SetStandinBehaviour(const std::string& plugin, StandinBehaviour behaviour, HostErr code) {
  State().settings[plugin] = {behaviour, code};
}

StandinSetting GetStandinSetting(const std::string& plugin) {
  auto it = State().settings.find(plugin);
  // A plug-in never set behaves normally, with kFailErr as its code.
  return it == State().settings.end() ? StandinSetting{} : it->second;
}

void SetStandinObjectSize(ObjectChannel channel, const std::string& name, double width, double height) {
  // Setting the same channel and name again overwrites the size; a shape and a text with the same
  // name are kept apart.
  State().sizes[{channel, name}] = {width, height};
}

std::optional<ObjectSize> StandinObjectSize(ObjectChannel channel, const std::string& name) {
  auto it = State().sizes.find({channel, name});
  // An unknown name gives no value, which the object maker takes as leaving the request
  // unanswered.
  if (it == State().sizes.end()) return std::nullopt;
  return it->second;
}

void RecordStandinBlock(StandinRecord record) { State().records.push_back(std::move(record)); }

const std::vector<StandinRecord>& StandinRecords() { return State().records; }

}  // namespace host
