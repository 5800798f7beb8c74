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
// `character` member holds the character's bytes and a zero byte. The list is replaced by a new
// block with one all-zero entry beyond the new count; a replacement character is a copy of the
// first matched entry with that character. On a memory failure the list stays as it was.
template <class Entry>
void ApplyReplacements(Entry*& list, int32_t& count) {
  constexpr size_t kCharSize = sizeof(Entry::character);
  std::string text;
  std::vector<size_t> offsets;
  offsets.reserve(static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i) {
    offsets.push_back(text.size());
    text.append(list[i].character, strnlen(list[i].character, kCharSize));
  }
  offsets.push_back(text.size());

  class ListSink : public ReplacementSink {
   public:
    ListSink(const Entry* source, int32_t n, const std::vector<size_t>& at) : source_(source), n_(n), at_(at) {}
    void Replaced(size_t pos, size_t, const std::string& replacement) override {
      const Entry& model = source_[First(pos)];
      for (const std::string& ch : SplitCharacters(replacement)) {
        Entry e = model;
        std::memset(e.character, 0, kCharSize);
        // A four-byte character fills the entry whole, as the list keeps it.
        std::memcpy(e.character, ch.data(), std::min(ch.size(), sizeof e.character));
        out.push_back(e);
      }
    }
    void Kept(size_t pos, size_t bytes) override {
      for (size_t i = First(pos); i < static_cast<size_t>(n_) && at_[i] < pos + bytes; ++i) out.push_back(source_[i]);
    }
    std::vector<Entry> out;

   private:
    size_t First(size_t pos) const {
      return static_cast<size_t>(std::lower_bound(at_.begin(), at_.end() - 1, pos) - at_.begin());
    }
    const Entry* source_;
    int32_t n_;
    const std::vector<size_t>& at_;
  } sink(list, count, offsets);

  WalkReplacements(text.c_str(), true, sink);
  if (sink.out.size() >= static_cast<size_t>(INT32_MAX)) return;
  auto* block = static_cast<Entry*>(std::malloc(sizeof(Entry) * (sink.out.size() + 1)));
  if (!block) return;
  if (!sink.out.empty()) std::memcpy(static_cast<void*>(block), sink.out.data(), sizeof(Entry) * sink.out.size());
  std::memset(static_cast<void*>(block + sink.out.size()), 0, sizeof(Entry));
  std::free(list);
  list = block;
  count = static_cast<int32_t>(sink.out.size());
}
