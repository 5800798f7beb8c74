// The open conditional levels of one interpreter run. IF, ELIF and ELSE each open a level and
// only /IF closes one, so a chain is written as blocks of its own: IF … /IF, ELIF … /IF,
// ELSE … /IF, the last /IF telling the ELIF or ELSE after it whether a branch was taken.
#pragma once

#include <cstdint>

// Open conditional levels that one run keeps; deeper ones are counted, never active.
inline constexpr int kInlineIfLevels = 20;

// depth is the run's count of open levels (the state's, which a nested run over a value saves and
// sets to 0): every call reads it, and those that open or close a level change it.
class ConditionLevels {
 public:
  // Whether text at a depth from 0 to the current one is composed.
  bool ActiveAt(int depth) const { return depth == 0 || (depth <= kInlineIfLevels && levels_[depth].active); }

  // An IF or ELIF; holds() evaluates its condition, and is called only when the level's truth
  // depends on it (not inside an inactive level, nor for an ELIF after a taken branch).
  template <class Holds>
  void Condition(int16_t& depth, bool elif, Holds&& holds) {
    if (depth >= kInlineIfLevels) {
      Raise(depth, 0, 1);
      return;
    }
    if (!ActiveAt(depth) || (elif && chain_)) {
      Raise(depth, 0, chain_);
      return;
    }
    const int16_t held = holds() ? 1 : 0;
    const int16_t taken = elif ? (held ? 1 : levels_[depth + 1].taken) : held;
    Raise(depth, held, taken);
  }

  void Else(int16_t& depth) {
    if (depth >= kInlineIfLevels) {
      Raise(depth, 0, 1);
      return;
    }
    Raise(depth, ActiveAt(depth) ? !chain_ : 0, levels_[depth + 1].taken);
  }

  // /IF: closes the innermost level; nothing at depth 0.
  void EndIf(int16_t& depth) {
    if (depth <= 0) return;
    chain_ = depth <= kInlineIfLevels ? levels_[depth].taken : 1;
    --depth;
  }

 private:
  struct Level {
    int16_t active;
    int16_t taken;
  };

  void Raise(int16_t& depth, int16_t active, int16_t taken) {
    if (depth >= INT16_MAX) return;
    const int next = depth + 1;
    if (next <= kInlineIfLevels) {
      levels_[next].active = active;
      levels_[next].taken = taken;
    }
    depth = static_cast<int16_t>(next);
  }

  Level levels_[kInlineIfLevels + 1] = {};
  int16_t chain_ = 0;
};
