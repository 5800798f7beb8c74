/*
 * Parses REPLACE and /REPLACE tags into ReplaceRule records and keeps them in the active table in
 * EngineGlobals. The table works as a stack: an opening tag pushes a rule and a closing tag pops
 * the newest. The active rules can be copied into ReplaceRuleStore as a slice named by a 16-bit
 * first index and count, and a slice can later be loaded back as the active table. ResizeRules
 * resizes every table with realloc; ClearActiveRules and FreeReplaceRuleStore free them.
 */
#include "engine/markup/ReplaceRule.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"

namespace {

constexpr size_t kRuleTextMax = 255;
constexpr size_t kTagWordMax = 63;
constexpr size_t kTagAttributesMax = 2047;
constexpr int32_t kStoreIndexMax = INT16_MAX;

// A count of zero frees the block and nulls the pointer rather than calling realloc with size
// zero. On failure *rules keeps its old block, so the caller's table stays intact.
bool ResizeRules(ReplaceRule** rules, int32_t count) {
  if (count == 0) {
    std::free(*rules);
    *rules = nullptr;
    return true;
  }
  auto* resized = static_cast<ReplaceRule*>(std::realloc(*rules, sizeof(ReplaceRule) * count));
  if (!resized) return false;
  *rules = resized;
  return true;
}

// A REPLACE attribute with its references resolved; false when it is absent or empty.
bool RuleAttribute(const char* attributes, const char* name, std::string* value) {
  char raw[kTagAttributeSize];
  if (!GetTagAttribute(attributes, name, raw, MarkupCharset())) return false;
  *value = ExpandAttributeReferences(raw);
  return true;
}

int16_t RuleFlag(const char* attributes, const char* name) {
  std::string value;
  if (!RuleAttribute(attributes, name, &value)) return 0;
  return static_cast<int16_t>(ParseKeywordValue(value.c_str()));
}

void CopyRuleText(char* field, const std::string& value) {
  // Copying cut.size() + 1 bytes fits the 256-byte field only while CutText keeps to the
  // kRuleTextMax bytes it is given.
  std::string cut = CutText(value.c_str(), kRuleTextMax, MarkupCharset());
  std::memcpy(field, cut.c_str(), cut.size() + 1);
}

}  // namespace

bool PushActiveRule(const ReplaceRule& rule) {
  EngineGlobals* g = Engine();
  if (!g || g->active_rule_count >= INT32_MAX) return false;
  if (!ResizeRules(&g->active_rules, g->active_rule_count + 1)) return false;
  g->active_rules[g->active_rule_count++] = rule;
  return true;
}

void PopActiveRule() {
  EngineGlobals* g = Engine();
  if (!g || g->active_rule_count <= 0) return;
  // Shrinking keeps the table even when the smaller block cannot be had.
  ResizeRules(&g->active_rules, g->active_rule_count - 1);
  --g->active_rule_count;
}

void ClearActiveRules() {
  EngineGlobals* g = Engine();
  if (!g) return;
  std::free(g->active_rules);
  g->active_rules = nullptr;
  g->active_rule_count = 0;
}

bool CopyActiveRulesToStore(int16_t* first, int16_t* count) {
  *first = 0;
  *count = 0;
  EngineGlobals* g = Engine();
  if (!g || g->active_rule_count <= 0) return true;
  ReplaceRuleStoreData& store = g->ReplaceRuleStore;
  // The slice is named by 16-bit numbers: rules beyond their range cannot be recorded.
  if (store.count > kStoreIndexMax || g->active_rule_count > kStoreIndexMax) return false;
  // Worked case: with 3 stored and 2 active rules, the store grows to 5, the active rules land in
  // slots 3 and 4, *first is 3, *count is 2 and store.count becomes 5.
  if (!ResizeRules(&store.rules, store.count + g->active_rule_count)) return false;
  std::memcpy(store.rules + store.count, g->active_rules, sizeof(ReplaceRule) * g->active_rule_count);
  *first = static_cast<int16_t>(store.count);
  *count = static_cast<int16_t>(g->active_rule_count);
  store.count += g->active_rule_count;
  return true;
}

bool LoadActiveRulesFromStore(int16_t first, int16_t count) {
  // Clearing first means a zero count, a bad slice or a failed resize all leave the active table
  // empty rather than holding older rules.
  ClearActiveRules();
  EngineGlobals* g = Engine();
  if (!g || count <= 0) return true;
  const ReplaceRuleStoreData& store = g->ReplaceRuleStore;
  // The sum is taken in 32 bits so it cannot wrap in int16; first 5 and count 3 need a store of at
  // least 8 rules.
  if (first < 0 || static_cast<int32_t>(first) + count > store.count) return false;
  if (!ResizeRules(&g->active_rules, count)) return false;
  std::memcpy(g->active_rules, store.rules + first, sizeof(ReplaceRule) * count);
  g->active_rule_count = count;
  return true;
}

void FreeReplaceRuleStore() {
  EngineGlobals* g = Engine();
  if (!g) return;
  std::free(g->ReplaceRuleStore.rules);
  g->ReplaceRuleStore.rules = nullptr;
  g->ReplaceRuleStore.count = 0;
}

int ParseReplaceTag(const char* text) {
  if (!text) return 0;
  std::string word;
  const char* p = text;
  // The tag word runs to the first space, control byte, '<', '>' or '='. Only ASCII letters are
  // uppercased, and the word is capped at 63 bytes.
  for (; static_cast<unsigned char>(*p) > 32 && *p != '<' && *p != '>' && *p != '='; ++p) {
    if (word.size() < kTagWordMax) word.push_back(*p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p);
  }
  const bool open = word == "REPLACE";
  if (!open && word != "/REPLACE") return 0;

  std::string attributes;
  bool quoted = false;
  // Inside double quotes, '<' and '>' do not end the attributes. Control bytes become spaces, and
  // the copy stops at 2047 bytes while the scan goes on.
  for (; *p && (quoted || (*p != '<' && *p != '>')); ++p) {
    if (*p == '"') quoted = !quoted;
    if (attributes.size() < kTagAttributesMax) {
      attributes.push_back(static_cast<unsigned char>(*p) < 32 ? ' ' : *p);
    }
  }
  // Only a tag closed by ">" counts; anything else is text.
  if (*p != '>') return 0;
  // For "REPLACE SRC=a>", p stops at index 13, so the length is 14, which includes the '>'.
  const int length = static_cast<int>(p - text) + 1;

  if (!open) {
    PopActiveRule();
    return length;
  }
  ReplaceRule rule;
  std::memset(&rule, 0, sizeof(rule));
  std::string value;
  // SOURCE is read only when SRC is absent or empty, so SRC wins; DST and DESTINATION work the
  // same way.
  if (RuleAttribute(attributes.c_str(), "SRC", &value) || RuleAttribute(attributes.c_str(), "SOURCE", &value)) {
    CopyRuleText(rule.source, value);
  }
  if (RuleAttribute(attributes.c_str(), "DST", &value) ||
      RuleAttribute(attributes.c_str(), "DESTINATION", &value)) {
    CopyRuleText(rule.destination, value);
  }
  rule.match_case = RuleFlag(attributes.c_str(), "CASE");
  rule.match_width = RuleFlag(attributes.c_str(), "KANJI");
  rule.wildcards = RuleFlag(attributes.c_str(), "WCARD");
  rule.whole_word = RuleFlag(attributes.c_str(), "WORD");
  rule.macro = RuleFlag(attributes.c_str(), "MACRO");
  // A failed push is not reported, and the tag is still consumed.
  PushActiveRule(rule);
  return length;
}
