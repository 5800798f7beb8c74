// The targets of a compose in the current document as FOLIX2 finds them, with the scripts of
// their frames as the engine reads them, each named by its place in the document file
// ("layers[0].art[2].art[1]").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folixhost {

struct ScriptedFrame {
  std::string place, script;
  uint64_t handle = 0;  // the frame's art, which a compose that merges it disposes of
};

// A group that the compose fills with one record, and its scripted text frames.
struct Target {
  std::string place;
  std::vector<ScriptedFrame> frames;
};

// The targets of compose-all in the order FOLIX2 lists them (it fills them from the last listed
// to the first).
std::vector<Target> Targets();

// The art at the top of a layer that a compose request names by the low 32 bits of its handle:
// a target group, or a scripted frame that a drop named; none when no such art is there.
std::optional<Target> TargetNamed(uint32_t lowBits);

// Why a compose of the current document composed nothing: its scripted text frames lie outside
// groups, or are locked away, or it has none and its frames hold other tags (a misspelt script
// tag); or FOLIX2 named none of its targets.
std::string NothingComposed();

// The script tags (folix2_script, its pieces folix2_script_1 to _9, FXTag) of the current
// document's text frames whose type is not "string", which FOLIX2 and the engine pass over: one
// warning a tag, naming its frame and what becomes of it.
std::vector<std::string> ScriptTagsOfOtherTypes();

std::string Joined(const std::vector<std::string>& items);

}  // namespace folixhost
