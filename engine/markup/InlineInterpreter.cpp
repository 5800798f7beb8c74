/*
 * Walks a frame's character list entry by entry and writes styled characters to InlineOutputList.
 * On '<' it gathers the tag text up to its unquoted, unescaped '>'. On '&' it decodes an entity,
 * and on '^' it resolves a data reference. IF, ELIF, ELSE and /IF drive ConditionLevels, which
 * decides whether anything else is written. Other tags go to ParseInlineTag, and block tags are
 * paired on a small stack so that each block's handler runs at its close. A referenced value
 * holding markup is interpreted by a nested InlineRun that shares the InlineState, with
 * value_nesting and value_bytes bounding how far that can go.
 */
#include "engine/markup/InlineInterpreter.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/DataReference.h"
#include "engine/markup/InlineBlocks.h"
#include "engine/markup/InlineConditions.h"
#include "engine/markup/InlineEntities.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/Replacement.h"
#include "engine/requests/EngineGlobals.h"

namespace {

// Tag text beyond this many bytes is dropped, but the scan still runs on to the closing '>'.
constexpr size_t kTagTextMax = 8189;
constexpr size_t kReferenceTextMax = 1022;

bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-' ||
         c == '_' || c == '\\' || c == '$' || c == '#';
}

bool IsSingle(const CharEntry& e, char c) { return e.character[0] == c && e.character[1] == '\0'; }

// One call of the interpreter: the list, the open block tags and the conditional levels.
class InlineRun {
 public:
  InlineRun(InlineState* state, const CharEntry* list, int count, double width, double height)
      : state_(state), list_(list), count_(count), width_(width), height_(height) {}

  // Tags are examined even while output is suppressed, so that condition tags keep their nesting.
  // An inactive '^' advances just one entry, and the rest of its reference is then walked as
  // ordinary characters.
  void Walk() {
    int i = 0;
    while (i < count_) {
      const CharEntry& e = list_[i];
      if (e.character[1] != '\0') {
        if (Active()) Emit(e.character, 2, e);
        ++i;
      } else if (e.character[0] == '<') {
        i = Tag(i);
      } else if (e.character[0] == '&' && state_->html_nesting == 0 && Active()) {
        i = ListEntity(i);
      } else if (e.character[0] == '^') {
        i = Active() ? Reference(i) : i + 1;
      } else {
        if (Active()) Emit(e.character, 4, e);
        ++i;
      }
    }
  }

  const ConditionLevels& Levels() const { return levels_; }

 private:
  bool Active() const { return levels_.ActiveAt(state_->if_depth); }

  void Emit(const char* text, int limit, const CharEntry& source) {
    EmitStyledChar(state_, source.style, source.paragraph, text, limit);
  }

  // The tag that begins at the '<' of entry i; returns where the walk goes on.
  int Tag(int i) {
    // A '"' entry toggles quoting. A '>' inside quotes, or right after a backslash entry, does not
    // end the tag. The collected text excludes the '<' and the closing '>'.
    std::string text;
    bool quoted = false;
    int j = i + 1;
    for (; j < count_; ++j) {
      const CharEntry& t = list_[j];
      if (IsSingle(t, '"')) {
        quoted = !quoted;
      } else if (IsSingle(t, '>') && !quoted && !IsSingle(list_[j - 1], '\\')) {
        break;
      }
      if (text.size() < kTagTextMax) text.append(t.character, strnlen(t.character, sizeof t.character));
    }
    if (j >= count_) return count_;  // an unterminated tag drops the rest of the text

    const ConditionTag condition = ConditionTagOf(text);
    if (condition == ConditionTag::kIf || condition == ConditionTag::kElif) {
      // The view points into text, which lives until this method returns. The condition is passed
      // as a callable, so ConditionLevels decides whether it is evaluated at all.
      const char* terms = ConditionTextOf(text, condition).data();
      levels_.Condition(state_->if_depth, condition == ConditionTag::kElif,
                        [&] { return EvaluateInlineCondition(terms, cache_); });
    } else if (condition == ConditionTag::kElse) {
      levels_.Else(state_->if_depth);
    } else if (condition == ConditionTag::kEnd) {
      levels_.EndIf(state_->if_depth);
    } else if (Active()) {
      InlineTagRecord record;
      // A result of 0 means the tag was not taken, and its characters from '<' through '>' are
      // written as text. Block still sees the zeroed record and ignores it.
      if (ParseInlineTag(state_, text.c_str(), InlineOutputList.count, &record, width_) == 0) {
        for (int k = i; k <= j; ++k) Emit(list_[k].character, 4, list_[k]);
      }
      Block(record);
    }
    return j + 1;
  }

  // A code above 999 is a close. It is matched against the nearest open record with code = close -
  // kBlockCloseOffset and the same kind. The handler then receives the count of output characters
  // since the open. Cutting the stack to k also discards any unclosed opens above it, and a close
  // with no match does nothing.
  void Block(const InlineTagRecord& record) {
    if (record.code > 999) {
      for (int k = tag_count_ - 1; k >= 0; --k) {
        if (tags_[k].code == record.code - kBlockCloseOffset && tags_[k].kind == record.kind) {
          InlineTagRecord& open = tags_[k];
          open.char_count = InlineOutputList.count - open.first_output;
          EngineGlobals* g = Engine();
          RunInlineBlockHandler(state_, &open, g != nullptr ? g->writing_direction : 0);
          tag_count_ = k;
          // A handler may change what references read (SET stores an option string).
          cache_.valid = false;
          return;
        }
      }
    } else if (record.code > 0 && tag_count_ < kInlineTagStack) {
      tags_[tag_count_++] = record;
    }
  }

  // The entity that begins at the '&' of entry i of the list.
  int ListEntity(int i) {
    // If no ';' follows within kEntityMaxChars entries, or the name decodes to nothing known, only
    // the '&' is written. The walk then resumes at the next entry, so the following characters are
    // processed normally.
    std::string name;
    int j = i + 1;
    for (int n = 0; n < kEntityMaxChars && j < count_ && !IsSingle(list_[j], ';'); ++n, ++j) {
      name.append(list_[j].character, strnlen(list_[j].character, sizeof list_[j].character));
    }
    std::string decoded;
    if (j < count_ && IsSingle(list_[j], ';') && DecodeInlineEntity(name, decoded)) {
      if (!decoded.empty()) Emit(decoded.c_str(), static_cast<int>(decoded.size()), list_[i]);
      return j + 1;
    }
    Emit("&", 1, list_[i]);
    return i + 1;
  }

  // The '^' reference that begins at entry i.
  int Reference(int i) {
    // A reference needs a single-byte '[' or name character right after the caret.
    if (i + 1 >= count_ || list_[i + 1].character[1] != '\0' ||
        !(list_[i + 1].character[0] == '[' || IsNameChar(list_[i + 1].character[0]))) {
      return i + 1;  // a lone caret disappears
    }
    std::string text;
    // The collected text stops before any '<' or '>', so a reference cannot run into a tag. The
    // extent from ParseDataReference counts entries from i and is raised to 1 so that the walk
    // always advances.
    for (int j = i; j < count_ && text.size() < kReferenceTextMax; ++j) {
      if (IsSingle(list_[j], '<') || IsSingle(list_[j], '>')) break;
      text.append(list_[j].character, strnlen(list_[j].character, sizeof list_[j].character));
    }
    int32_t input = 0, key = 0;
    char slice_start[kSliceTextMax + 1] = {};
    char slice_length[kSliceTextMax + 1] = {};
    int extent = ParseDataReference(text.c_str(), &input, &key, slice_start, slice_length);
    if (extent < 1) extent = 1;

    std::string value;
    // Backslash references bypass resolution but still go through replacements and slicing.
    if (text[1] == '\\') {
      // ^\T is a tab; ^\ and anything else is empty.
      if (text[2] == 'T') value = "\t";
      value = ApplyReplacementsToString(value);
      SliceReferenceValue(value, slice_start, slice_length);
    } else {
      value = ResolveInlineValue(input, key, ReferenceTokenAt(text.c_str()), slice_start, slice_length, true);
    }
    const int end = i + extent < count_ ? i + extent : count_;
    if (value.empty()) return end;
    // Values met in the frame's own text are as many as the text allows; only values met
    // inside values can multiply, so only they draw on the frame's budget. Past it, the
    // reference stands as plain text.
    if (state_->value_nesting > 0) {
      // The sum is computed in 64 bits so that the budget check cannot overflow.
      if (static_cast<int64_t>(state_->value_bytes) + static_cast<int64_t>(value.size()) > kInlineValueBytes) {
        for (int j = i; j < end; ++j) Emit(list_[j].character, 1, list_[j]);  // one character each
        return end;
      }
      state_->value_bytes += static_cast<int32_t>(value.size());
    }
    EmitValue(value, list_[i]);
    return end;
  }

  // Inside HTML the value is written raw. Otherwise it is treated as markup only when it holds
  // both '<' and '>', and only below kInlineValueNesting; past that depth it is written as plain
  // text.
  void EmitValue(const std::string& value, const CharEntry& source) {
    if (state_->html_nesting > 0) {
      Emit(value.c_str(), static_cast<int>(value.size()), source);
      return;
    }
    bool markup = value.find('<') != std::string::npos && value.find('>') != std::string::npos;
    if (markup && state_->value_nesting < kInlineValueNesting) {
      Interpret(value, source);
      return;
    }
    EmitPlain(value, source);
  }

  // A value holding markup: a nested run over its characters, sharing the state but for the
  // IF depth.
  void Interpret(const std::string& value, const CharEntry& source) {
    // Each character becomes an entry carrying the source's style and paragraph, followed by the
    // all-zero entry that InterpretInlineMarkup expects. if_depth is reset to 0 and restored
    // afterwards, so conditionals inside the value neither see nor leak into the frame's levels.
    // The nested run also has its own tag stack and cache.
    std::vector<CharEntry> list;
    const int charset = MarkupCharset();
    for (const char* p = value.c_str(); *p;) {
      size_t n = CharBytes(p, charset);
      list.push_back(MakeCharEntry(p, static_cast<int>(n), source.style, source.paragraph));
      p += n;
    }
    list.push_back(CharEntry{});
    ++state_->value_nesting;
    int16_t depth = state_->if_depth;
    state_->if_depth = 0;
    InterpretInlineMarkup(state_, list.data(), static_cast<int>(list.size()) - 1, width_, height_);
    state_->if_depth = depth;
    --state_->value_nesting;
  }

  // A value written character by character, its entities decoded.
  void EmitPlain(const std::string& value, const CharEntry& source) {
    const int charset = MarkupCharset();
    const char* p = value.c_str();
    while (*p) {
      size_t n = CharBytes(p, charset);
      // Entities are recognised only on a single-byte '&'. The name may span up to kEntityMaxChars
      // characters before its ';'.
      if (n == 1 && *p == '&') {
        std::string name;
        const char* q = p + 1;
        for (int k = 0; k < kEntityMaxChars && *q && *q != ';'; ++k) {
          size_t m = CharBytes(q, charset);
          name.append(q, m);
          q += m;
        }
        std::string decoded;
        if (*q == ';' && DecodeInlineEntity(name, decoded)) {
          if (!decoded.empty()) Emit(decoded.c_str(), static_cast<int>(decoded.size()), source);
          p = q + 1;
          continue;
        }
      }
      Emit(p, static_cast<int>(n), source);
      p += n;
    }
  }

  InlineState* state_;
  const CharEntry* list_;
  int count_;
  double width_;
  double height_;
  InlineTagRecord tags_[kInlineTagStack] = {};
  int tag_count_ = 0;
  ConditionLevels levels_;
  ConditionCache cache_;
};

}  // namespace

// Matching is by prefix and case-sensitive, so "IFX" counts as IF and "ELSEIF" as ELSE. Only the
// exact text "/IF" closes a level.
ConditionTag ConditionTagOf(std::string_view text) {
  if (text.compare(0, 2, "IF") == 0) return ConditionTag::kIf;
  if (text.compare(0, 4, "ELIF") == 0) return ConditionTag::kElif;
  if (text.compare(0, 4, "ELSE") == 0) return ConditionTag::kElse;
  if (text == "/IF") return ConditionTag::kEnd;
  return ConditionTag::kNone;
}

// The keyword length is 2 for IF and 4 otherwise. It is used only for IF and ELIF.
std::string_view ConditionTextOf(std::string_view text, ConditionTag kind) {
  return text.substr(kind == ConditionTag::kIf ? 2 : 4);
}

void InterpretInlineMarkup(InlineState* state, const CharEntry* list, int count, double width, double height,
                           ConditionLevels* left) {
  // On a null or empty list, left is left untouched.
  if (state == nullptr || list == nullptr || count <= 0) return;
  InlineRun run(state, list, count, width, height);
  run.Walk();
  if (left != nullptr) *left = run.Levels();
}
