/*
 * Finds and applies the rule files of RULEW lines. ApplyWidthRule builds the file path through
 * RuleFilePath, which refuses names that could leave the rules folder and converts them to the
 * platform encoding, then reads the whole file. It walks numbered sections from 1 upwards with
 * FindRuleSection, turns each into settings with ParseRuleSettings and restyles the run, stopping
 * as soon as the run fits. CheckRuleRange reports values out of range in an error alert and puts
 * the default in their place.
 */
#include "engine/markup/WidthRules.h"

#include <cstdio>
#include <cstring>

#include "engine/markup/BlockEdit.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineMemory.h"
#include "frame/Alerts.h"
#include "frame/DataFolder.h"
#include "frame/SettingsLine.h"
#include "frame/text/CodePageText.h"

namespace {

constexpr char kRulesFolder[] = "\\QWG\\RULEW_RULES\\";
constexpr size_t kRuleLineMax = 255;
constexpr size_t kAlertLineMax = 80;
// The search gives up after section 99; the header buffer of FindRuleSection holds "[99]" with its
// CR LF.
constexpr int kLastSection = 99;

// Engine text in the platform encoding (Shift-JIS): UTF-8 engine text is converted.
std::string ToPlatform(const std::string& text, int charset) {
  if (!IsUtf8Charset(charset)) return text;
  // Twice the bytes plus one leaves room for the converted text; a failed or empty conversion
  // gives an empty string.
  std::string out(text.size() * 2 + 1, '\0');
  int n = Utf8ToShiftJis(text.c_str(), out.data(), static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// A rule name names one file of the rules folder: no separator, drive or parent step.
bool IsPlainRuleName(const char* name, int charset) {
  // ".." is refused anywhere in the name, not only as a whole path step.
  if (std::strstr(name, "..") != nullptr) return false;
  for (const char* p = name; *p;) {
    // Stepping by whole characters keeps a double-byte character whose second byte equals '\\'
    // from counting as a separator.
    size_t n = CharBytes(p, charset);
    if (n == 1 && (*p == '\\' || *p == '/' || *p == ':')) return false;
    p += n;
  }
  return true;
}

// Checks p == file first so that p[-1] is never read before the buffer.
bool StartsLine(const char* file, const char* p) { return p == file || p[-1] == '\n' || p[-1] == '\r'; }

}  // namespace

double CheckRuleRange(const char* item, const std::string& line, double min, double max, double value,
                      double fallback) {
  // The range is inclusive; NaN fails both tests and takes the fallback.
  if (value >= min && value <= max) return value;
  const int charset = MarkupCharset();
  std::string shown = CutText(line.c_str(), kAlertLineMax, charset);
  // The alert shows the line cut to 80 bytes, with "..." marking a cut.
  if (shown.size() < line.size()) shown += "...";
  char head[512];
  std::snprintf(head, sizeof head, "スクリプトエラーです。\r%sの指定が範囲外(%g～%g)です。\r", item, min, max);
  std::string text = ToPlatform(head, 1) + ToPlatform(shown, charset);
  ShowErrorAlert(text.c_str());
  return fallback;
}

void ParseRuleSettings(std::string_view section, RuleSettings* settings) {
  *settings = RuleSettings{};
  // A line ends at CR or at LF: as LF lines, a CR LF pair leaves an empty line, which is skipped.
  std::string text(section);
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  // Each line splits into items at '=' or ','; the first item is the key.
  SettingsLineReader reader(text, kRuleLineMax, "=,");
  while (reader.Next()) {
    const auto& items = reader.items();
    const std::string& key = items[0];
    // A key with no value reads as 0, which is out of range for size and the scales and so is
    // reported; baseline takes it unchecked.
    double value = items.size() > 1 ? ParseDecimalReal(items[1].c_str()) : 0;
    // Unknown keys are ignored; for a repeated key the last one wins.
    if (key == "size") {
      settings->size = CheckRuleRange("フォントサイズ", reader.line(), 0.1, 1200, value, 12);
    } else if (key == "scale_h") {
      settings->scale_h = CheckRuleRange("水平比率", reader.line(), 0.01, 100, value, 1);
    } else if (key == "scale_v") {
      settings->scale_v = CheckRuleRange("垂直比率", reader.line(), 0.01, 100, value, 1);
    } else if (key == "baseline") {
      settings->baseline = value;
    }
  }
}

std::string RuleFilePath(const char* rule) {
  const int charset = MarkupCharset();
  if (rule == nullptr || rule[0] == '\0' || !IsPlainRuleName(rule, charset)) return std::string();
  char folder[kDataFolderMax + 1] = {};
  if (GetIllustratorDataFolder(folder) != kNoErr || folder[0] == '\0') return std::string();
  std::string name = ToPlatform(rule, charset);
  if (name.empty()) return std::string();
  // E.g. the data folder, then "\QWG\RULEW_RULES\", the converted name and ".ini".
  return std::string(folder) + kRulesFolder + name + ".ini";
}

bool FindRuleSection(const char* file, int n, std::string_view* section) {
  char header[16];
  // Only a header followed by CR LF is found; strstr also matches it mid-line.
  std::snprintf(header, sizeof header, "[%d]\r\n", n);
  const char* start = std::strstr(file, header);
  if (start == nullptr) return false;
  start += std::strlen(header);
  const char* end = start;
  while (*end && !(*end == '[' && StartsLine(file, end))) ++end;
  *section = std::string_view(start, static_cast<size_t>(end - start));
  return true;
}

void ApplyWidthRule(const char* rule, int32_t first, int32_t count, double width, int writing_direction) {
  std::string path = RuleFilePath(rule);
  if (path.empty()) return;
  char* file = ReadWholeFile(path.c_str());
  if (file == nullptr) return;
  std::string_view section;
  for (int n = 1; n <= kLastSection && FindRuleSection(file, n, &section); ++n) {
    // A section of two bytes or less, such as a lone line break, is skipped but does not end the
    // search.
    if (section.size() <= 2) continue;
    RuleSettings settings;
    ParseRuleSettings(section, &settings);
    for (int32_t i = first; i < first + count && i < InlineOutputList.count; ++i) {
      CharEntry& e = InlineOutputList.entries[i];
      e.style = static_cast<int16_t>(EditedStyle(e.style, writing_direction, [&](InlineStyleRecord& s, bool vertical) {
        s.size = static_cast<float>(settings.size);
        (vertical ? s.vertical_scale : s.horizontal_scale) = static_cast<float>(settings.scale_h);
        (vertical ? s.horizontal_scale : s.vertical_scale) = static_cast<float>(settings.scale_v);
        s.baseline_shift = static_cast<float>(settings.baseline);
      }));
    }
    // Without a fit the search goes on, and the last section applied stays.
    if (MeasureRunWidth(first, count, writing_direction) <= width) break;
  }
  // The section views point into file, so it is freed only after the loop.
  FreeMemory(file);
}
