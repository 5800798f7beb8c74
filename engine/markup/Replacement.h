// Replacement passes: the [CHIKAN_TABLE] rules and the active REPLACE rules tried at each
// position of a text, over a frame's character list (list pass, MACRO rules only) and over
// each referenced value (value pass).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Replacements (and whole results of the value pass) are cut at a character boundary.
inline constexpr size_t kReplacementMax = 399;
inline constexpr size_t kReplacedValueMax = 2047;

// One of ( ) [ ] { } < > , . + - * / = ~ ' " \ | $ % # ! ; : ?
bool IsBoundaryMark(char c);

// The length in bytes of the first rule match at the start of text (0 when none), with its
// replacement. boundaryBefore: a boundary precedes the position.
int MatchReplacement(const char* text, std::string* replacement, bool boundaryBefore, bool listPass);

// What a pass does at the positions of its text.
class ReplacementSink {
 public:
  virtual ~ReplacementSink() = default;
  // matched bytes at pos are replaced by replacement.
  virtual void Replaced(size_t pos, size_t matched, const std::string& replacement) = 0;
  // bytes at pos (one character, or a whole REPLACE tag in the list pass) stay as they are.
  virtual void Kept(size_t pos, size_t bytes) = 0;
};

// Walks text from its start trying the rules at every character. In the list pass REPLACE and
// /REPLACE tags change the active table as they are met and are kept whole.
void WalkReplacements(const char* text, bool listPass, ReplacementSink& sink);

// The value pass over a referenced value.
std::string ApplyReplacementsToString(const std::string& text);

// Splits a replacement into its characters in the engine charset.
std::vector<std::string> SplitCharacters(const std::string& text);

// The list pass over a frame's character list: Entry is a trivially copyable record whose
// `character` member holds the character's bytes and a zero byte; the list has one all-zero entry
// beyond its count. A list that the pass changes is replaced by a new block with one all-zero
// entry beyond the new count; a replacement character is a copy of the first matched entry with
// that character. A list the pass leaves as it was is kept. On a memory failure the list stays
// as it was.
template <class Entry>
void ApplyReplacements(Entry*& list, int32_t& count) {
  constexpr size_t kCharSize = sizeof(Entry::character);
  if (count < 0) return;
  std::string text;
  text.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) text.append(list[i].character, strnlen(list[i].character, kCharSize));

  // The walk only moves forward, so the entries are followed with a cursor (entry and byte
  // offset) instead of a table of offsets. The result is only counted while it is the list's own
  // beginning, and goes into a new block from the first change on.
  class ListSink : public ReplacementSink {
   public:
    ListSink(const Entry* source, int32_t n) : source_(source), n_(static_cast<size_t>(n)) {}
    ~ListSink() override { std::free(block_); }
    void Replaced(size_t pos, size_t, const std::string& replacement) override {
      const Entry& model = source_[First(pos)];
      for (const std::string& ch : SplitCharacters(replacement)) {
        Entry e = model;
        std::memset(e.character, 0, kCharSize);
        // A four-byte character fills the entry whole, as the list keeps it.
        std::memcpy(e.character, ch.data(), std::min(ch.size(), sizeof e.character));
        Push(e);
      }
    }
    void Kept(size_t pos, size_t bytes) override {
      for (First(pos); next_ < n_ && nextAt_ < pos + bytes; Step()) {
        if (block_ == nullptr && next_ == size_) {
          ++size_;  // still the list's own beginning
        } else {
          Push(source_[next_]);
        }
      }
    }
    // True when the result is the list itself.
    bool Unchanged() const { return block_ == nullptr && !failed_ && size_ == n_; }
    // The new block with its all-zero entry beyond the count; null on a memory failure.
    Entry* Take(int32_t* count) {
      if (block_ == nullptr && !Materialize()) return nullptr;
      if (failed_ || size_ >= static_cast<size_t>(INT32_MAX) || (size_ == capacity_ && !Grow(size_ + 1))) return nullptr;
      std::memset(static_cast<void*>(block_ + size_), 0, sizeof(Entry));
      *count = static_cast<int32_t>(size_);
      Entry* block = block_;
      block_ = nullptr;
      return block;
    }

   private:
    // The first entry that starts at or after pos.
    size_t First(size_t pos) {
      if (pos < lastPos_) next_ = nextAt_ = 0;  // a step back: from the start again
      lastPos_ = pos;
      while (next_ < n_ && nextAt_ < pos) Step();
      return next_;
    }
    void Step() { nextAt_ += strnlen(source_[next_++].character, kCharSize); }
    // Copies the beginning counted so far into a new block.
    bool Materialize() {
      if (!Grow(n_ + 1)) return false;
      if (size_ > 0) std::memcpy(static_cast<void*>(block_), source_, sizeof(Entry) * size_);
      return true;
    }
    void Push(const Entry& e) {
      if (failed_ || (block_ == nullptr && !Materialize())) return;
      if (size_ == capacity_ && !Grow(capacity_ * 2 + 16)) return;
      block_[size_++] = e;
    }
    bool Grow(size_t capacity) {
      auto* grown = static_cast<Entry*>(std::realloc(static_cast<void*>(block_), sizeof(Entry) * capacity));
      if (!grown) {
        failed_ = true;
        return false;
      }
      block_ = grown;
      capacity_ = capacity;
      return true;
    }
    const Entry* source_;
    size_t n_;
    size_t next_ = 0, nextAt_ = 0, lastPos_ = 0;
    Entry* block_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
    bool failed_ = false;
  } sink(list, count);

  WalkReplacements(text.c_str(), true, sink);
  if (sink.Unchanged()) return;
  int32_t n = 0;
  if (Entry* block = sink.Take(&n)) {
    std::free(list);
    list = block;
    count = n;
  }
}
