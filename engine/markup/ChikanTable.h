// The [CHIKAN_TABLE] section of the kumihan settings text: one replacement rule a line,
// "source,destination,CASE,KANJI,WCARD,WORD,MACRO".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/SettingsLine.h"

struct ChikanRule {
  std::string source;       // at most 399 bytes, backslashes kept
  std::string destination;  // at most 399 bytes, escapes still encoded
  int16_t match_case;
  int16_t match_width;
  int16_t wildcards;
  int16_t whole_word;
  int16_t macro;
};

inline constexpr size_t kChikanTextMax = 399;

// Reads the rules of the section in file order.
class ChikanTableReader {
 public:
  explicit ChikanTableReader(const char* settingsText);
  bool Next(ChikanRule* rule);

 private:
  SettingsLineReader lines_;
  bool inside_ = false;
  bool done_ = false;
};

// How many readers were made: each one reads the settings text again.
std::size_t ChikanTableReadCount();
