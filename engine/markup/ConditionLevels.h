// The open conditional levels of one interpreter run. IF, ELIF and ELSE each open a level and
// only /IF closes one, so a chain is written as blocks of its own: IF … /IF, ELIF … /IF,
// ELSE … /IF, the last /IF telling the ELIF or ELSE after it whether a branch was taken.
#pragma once

#include <cstdint>

// Open conditional levels that one run keeps; deeper ones are counted, never active.
inline constexpr int kInlineIfLevels = 20;

class ConditionLevels {
 public:
  // depth is the run's count of open levels, which a nested run over a value saves and sets to 0.
  explicit ConditionLevels(int16_t& depth) : depth_(depth) {}

  // Whether text at the current depth is composed.
  bool Active() const { return ActiveAt(depth_); }
  // Whether text at a depth from 0 to the current one is composed.
  bool ActiveAt(int depth) const { return depth == 0 || (depth <= kInlineIfLevels && levels_[depth].active); }

  // An IF or ELIF; holds() evaluates its condition, and is called only when the level's truth
  // depends on it (not inside an inactive level, nor for an ELIF after a taken branch).
  template <class Holds>
  void Condition(bool elif, Holds&& holds) {
    const int depth = depth_;
    if (depth >= kInlineIfLevels) {
      Raise(0, 1);
      return;
    }
    if (!ActiveAt(depth) || (elif && chain_)) {
      Raise(0, chain_);
      return;
    }
    const int16_t held = holds() ? 1 : 0;
    const int16_t taken = elif ? (held ? 1 : levels_[depth + 1].taken) : held;
    Raise(held, taken);
  }

  void Else() {
    const int depth = depth_;
    if (depth >= kInlineIfLevels) {
      Raise(0, 1);
      return;
    }
    Raise(ActiveAt(depth) ? !chain_ : 0, levels_[depth + 1].taken);
  }

  // /IF: closes the innermost level; nothing at depth 0.
  void EndIf() {
    const int depth = depth_;
    if (depth <= 0) return;
    chain_ = depth <= kInlineIfLevels ? levels_[depth].taken : 1;
    depth_ = static_cast<int16_t>(depth - 1);
  }

 private:
  struct Level {
    int16_t active;
    int16_t taken;
  };

  void Raise(int16_t active, int16_t taken) {
    int depth = depth_;
    if (depth >= INT16_MAX) return;
    ++depth;
    if (depth <= kInlineIfLevels) {
      levels_[depth].active = active;
      levels_[depth].taken = taken;
    }
    depth_ = static_cast<int16_t>(depth);
  }

  int16_t& depth_;
  Level levels_[kInlineIfLevels + 1] = {};
  int16_t chain_ = 0;
};
