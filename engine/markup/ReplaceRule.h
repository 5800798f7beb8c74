// Replacement rules of REPLACE tags: the record, the active table of the frame being merged
// (EngineGlobals active_rules / active_rule_count) and the run's ReplaceRuleStore.
#pragma once

#include <cstdint>

struct ReplaceRule {
  char source[256];       // the pattern, at most 255 bytes
  char destination[256];  // escapes still encoded; decoded at each use
  int16_t match_case;     // CASE: 0 folds letter case
  int16_t match_width;    // KANJI: 0 lets full and half widths match
  int16_t wildcards;      // WCARD: * ? and @digit are wildcards
  int16_t whole_word;     // WORD: only whole words match
  int16_t macro;          // MACRO: also the frame's own text, not only referenced values
};

// Appends a rule to the active table (false when memory runs out; the table stays).
bool PushActiveRule(const ReplaceRule& rule);
// Drops the newest rule; nothing when the table is empty.
void PopActiveRule();
// Frees the active table and empties it.
void ClearActiveRules();

// Copies the active rules to the end of ReplaceRuleStore for an inline object: *first and
// *count name the slice. An empty table, or a store past the 16-bit index range, gives 0 and 0.
bool CopyActiveRulesToStore(int16_t* first, int16_t* count);
// Makes the active table a copy of a slice of ReplaceRuleStore (empty when out of range).
bool LoadActiveRulesFromStore(int16_t first, int16_t count);
// Frees ReplaceRuleStore at the end of a run.
void FreeReplaceRuleStore();

// Given the text after "<": for a REPLACE tag pushes its rule, for /REPLACE pops one, and
// returns the bytes of the given text through the tag's ">"; 0 for any other text.
int ParseReplaceTag(const char* text);
