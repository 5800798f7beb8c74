// RULEW's rule files: "\QWG\RULEW_RULES\<rule>.ini" in the data folder, numbered sections of
// typographic settings that are tried in turn on a line until it fits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct RuleSettings {
  double size = 12;
  double scale_h = 1;
  double scale_v = 1;
  double baseline = 0;
};

// Reads the keys size, scale_h, scale_v and baseline of a section's text into settings, which
// start at their defaults. A value out of its range takes the default and is reported.
void ParseRuleSettings(std::string_view section, RuleSettings* settings);

// The value, or the default when it lies outside min..max; then the user is told which item
// and which line (its first 80 bytes) were wrong.
double CheckRuleRange(const char* item, const std::string& line, double min, double max, double value,
                      double fallback);

// The rule file's path in the platform encoding; empty when there is no data folder or the name
// is empty or could leave the rules folder (a path separator, a drive or "..").
std::string RuleFilePath(const char* rule);

// The text of section n of a rule file: after its "[n]" header line up to the next line that
// begins with '['. False when the file has no such section.
bool FindRuleSection(const char* file, int n, std::string_view* section);

// Tries the rule's sections 1, 2, ... on count output characters from first: each section is
// applied (size, scales along and across the line, baseline shift) until the line is no wider
// than width. A missing file or section 1 changes nothing; else the last section tried stays.
void ApplyWidthRule(const char* rule, int32_t first, int32_t count, double width, int writing_direction);
