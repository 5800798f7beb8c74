/*
 * Reads and writes the engine's preference file and reads the [GENERAL] section of the kumihan
 * settings text. kPrefKeys pairs each key name with a type and an accessor for its field in
 * EngineGlobals, so reading (ApplyEnginePrefsText) and writing (FormatEnginePrefs) walk the same
 * table. A key with a count stands for fields named with two-digit numbers from 01.
 * ReadEnginePrefs applies the Grand file, or else the Petit file, falling back to each one's
 * ".new" name. WriteEnginePrefs picks the file by lightmode and hands the formatted text, line by
 * line, to ReplaceFileContents, while the [GENERAL] reader keeps its own small key table.
 */
#include "engine/requests/EnginePrefs.h"

#include <windows.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/LineBreakSets.h"
#include "frame/DataFolder.h"
#include "frame/ReplaceFile.h"
#include "frame/SettingsLine.h"

namespace {

// Long enough for the longest key line once its value is escaped (an option string of 1023
// bytes may triple); a shorter limit would cut values that were written whole.
constexpr std::size_t kPrefsLineMax = 4095;
// Longest line of the kumihan settings text that ApplyGeneralSectionText reads.
constexpr std::size_t kKumihanLineMax = 8191;
// Keys and values of the [GENERAL] section are cut to this many bytes before they are matched or
// stored.
constexpr std::size_t kKumihanItemMax = 31;

// Chooses the parse and the format: Int16 and Int32 go through ParseInt, Real through ParseReal
// and FormatReal, and Text is quoted and escaped.
enum class PrefType { Text, Int16, Int32, Real };

struct PrefKey {
  const char* name;
  PrefType type;
  int count;         // 0: a plain key; n: numbered keys 01..n
  bool styleRow;     // written row by row with the other style-row keys
  bool secret;       // read, never written
  std::size_t size;  // text field size
  // Returns the field's address for a numbered key's index (from 0): for a Text key the char array
  // itself, for a number the number's own address. Plain keys ignore the index.
  void* (*field)(EngineGlobals&, int index);
};

// A text key's size comes from its own member array, so StoreText never writes past it.
#define TEXT(name, member) \
  {name, PrefType::Text, 0, false, false, sizeof(EngineGlobals::member), \
   [](EngineGlobals& g, int) -> void* { return g.member; }}
// Numbers need no size; the 0 is not read.
#define NUM(name, type, member) \
  {name, type, 0, false, false, 0, [](EngineGlobals& g, int) -> void* { return &g.member; }}

// Writing follows this order. The three htmlstyle keys must stay adjacent, since FormatEnginePrefs
// writes a run of style-row keys as one block. charset comes before the five line-break sets, so
// when a written file is read back the sets are first converted by the charset line and then
// overwritten by their own lines, which are already in that charset.
const PrefKey kPrefKeys[] = {
    TEXT("csvt_path", csvt_path),
    TEXT("export_path", export_path),
    TEXT("pdf_comment", pdf_comment),
    TEXT("set_path", set_path),
    NUM("setbackup", PrefType::Int16, setbackup),
    NUM("fcsvauto", PrefType::Int16, fcsvauto),
    TEXT("report_cmd", report_cmd),
    NUM("report_cmd_show", PrefType::Int32, report_cmd_show),
    TEXT("dl_username", dl_username),
    {"dl_password", PrefType::Text, 0, false, true, sizeof(EngineGlobals::dl_password),
     [](EngineGlobals& g, int) -> void* { return g.dl_password; }},
    {"inport_path", PrefType::Text, kCsvInputCount, false, false, 256,
     [](EngineGlobals& g, int i) -> void* { return g.inport_path[i]; }},
    {"opt_string", PrefType::Text, kOptionStringCount, false, false, 1024,
     [](EngineGlobals& g, int i) -> void* { return g.opt_string[i]; }},
    {"fcomment", PrefType::Int16, kCheckStateCount, false, false, 0,
     [](EngineGlobals& g, int i) -> void* { return &g.fcomment[i]; }},
    NUM("freload", PrefType::Int16, freload),
    NUM("flinkimage", PrefType::Int16, flinkimage),
    NUM("charset", PrefType::Int16, charset),
    NUM("linespacing", PrefType::Real, linespacing),
    NUM("indentwidth", PrefType::Real, indentwidth),
    NUM("wordbreak", PrefType::Int16, wordbreak),
    NUM("kinsoku", PrefType::Int16, kinsoku),
    NUM("mojitsume", PrefType::Int16, mojitsume),
    NUM("download", PrefType::Int16, download),
    TEXT("burasagari", burasagari),
    TEXT("oikomi", oikomi),
    TEXT("tume_left", tume_left),
    TEXT("tume_right", tume_right),
    TEXT("tume_center", tume_center),
    {"htmlstyle_font", PrefType::Text, kHtmlStyleRowCount, true, false, 64,
     [](EngineGlobals& g, int i) -> void* { return g.HtmlStyleRow[i].font; }},
    {"htmlstyle_scaling_h", PrefType::Real, kHtmlStyleRowCount, true, false, 0,
     [](EngineGlobals& g, int i) -> void* { return &g.HtmlStyleRow[i].scaling_h; }},
    {"htmlstyle_scaling_v", PrefType::Real, kHtmlStyleRowCount, true, false, 0,
     [](EngineGlobals& g, int i) -> void* { return &g.HtmlStyleRow[i].scaling_v; }},
    TEXT("template_name", template_name),
    NUM("hinagata_type", PrefType::Int16, hinagata_type),
    NUM("kurikaesi", PrefType::Int16, kurikaesi),
    NUM("showitemname", PrefType::Int16, showitemname),
    NUM("repeate_minitems", PrefType::Int16, repeate_minitems),
    NUM("repeate_minlines", PrefType::Int16, repeate_minlines),
    NUM("startrecord", PrefType::Int32, startrecord),
    NUM("hgt_comp_head", PrefType::Int16, hgt_comp_head),
    NUM("hgt_comp_body", PrefType::Int16, hgt_comp_body),
    NUM("hgt_comp_tail", PrefType::Int16, hgt_comp_tail),
    NUM("hgt_objpos_x", PrefType::Real, hgt_objpos_x),
    NUM("hgt_objpos_y", PrefType::Real, hgt_objpos_y),
    NUM("hgt_objpos_w", PrefType::Real, hgt_objpos_w),
    NUM("hgt_objpos_h", PrefType::Real, hgt_objpos_h),
    NUM("lightmode", PrefType::Int16, lightmode),
};

#undef TEXT
#undef NUM

// Decimal integer after optional blanks and sign, up to the first other character; 0 when none.
int32_t ParseInt(const std::string& text) {
  // Examples: " -12x" gives -12, "99999999999" gives INT32_MAX and "-99999999999" gives INT32_MIN.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding the running value at INT32_MAX + 1 keeps long digit strings from overflowing;
    // negated, that value is exactly INT32_MIN.
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;  // saturate
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

// Reads the leading number as strtod does; text without one gives 0.
double ParseReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Values are written inside double quotes on one line; the bytes that would end the value or
// the line, and the escape byte itself, are written as "%" and two hex digits.
bool NeedsEscape(char c) { return c == '"' || c == '\r' || c == '\n' || c == '\t' || c == '%'; }

// Example: a"b%c becomes a%22b%25c.
std::string EscapeValue(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (NeedsEscape(*p)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(*p));
      out += hex;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string UnescapeValue(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must be present. Only the five upper-case codes that EscapeValue writes are
    // decoded; any other "%" is kept as a plain byte, so "50%" reads back as it stands and "%25"
    // reads back as "%".
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string hex = text.substr(i + 1, 2);
      char c = 0;
      if (hex == "22") c = '"';
      else if (hex == "0D") c = '\r';
      else if (hex == "0A") c = '\n';
      else if (hex == "09") c = '\t';
      else if (hex == "25") c = '%';
      if (c != 0) {
        out += c;
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void StoreText(char* field, std::size_t size, const std::string& value) {
  // Keeps at most size - 1 bytes and always ends the field with a terminator, so size must be at
  // least 1. A 300-byte value in a 256-byte field keeps its first 255 bytes.
  const std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

// The index (from 0) of a numbered key: exactly two digits after the prefix, 01..count.
int NumberedIndex(const std::string& key, const char* prefix, int count) {
  const std::size_t n = std::strlen(prefix);
  // Examples: prefix03 with count 3 gives 2; prefix3, prefix00 and prefix04 give -1.
  if (key.size() != n + 2 || key.compare(0, n, prefix) != 0) return -1;
  const char a = key[n], b = key[n + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  const int number = (a - '0') * 10 + (b - '0');
  return number >= 1 && number <= count ? number - 1 : -1;
}

void StoreValue(EngineGlobals& g, const PrefKey& key, int index, const std::string& value) {
  void* field = key.field(g, index);
  switch (key.type) {
    case PrefType::Text:
      StoreText(static_cast<char*>(field), key.size, UnescapeValue(value));
      break;
    case PrefType::Int16:
      // A new charset re-encodes the five line-break sets from the previous charset to the new
      // one. An unchanged value converts nothing, so reading the same charset line twice converts
      // only once.
      if (field == &g.charset) {
        const int16_t next = static_cast<int16_t>(ParseInt(value));
        if (next != g.charset) {
          const int16_t previous = g.charset;
          g.charset = next;
          ConvertLineBreakSets(g, previous, next);
        }
      } else {
        *static_cast<int16_t*>(field) = static_cast<int16_t>(ParseInt(value));
      }
      break;
    case PrefType::Int32:
      *static_cast<int32_t*>(field) = ParseInt(value);
      break;
    case PrefType::Real:
      *static_cast<double*>(field) = ParseReal(value);
      break;
  }
}

// %g, unless it would lose the value: then the shortest form that reads back exactly.
std::string FormatReal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  // NaN never equals itself, so it is taken from %g at once instead of running through every
  // precision. 0.1 stays "0.1". 1.23456789, which %g prints as 1.23457, is tried at 7, 8 and 9
  // digits and kept as 1.23456789.
  if (std::strtod(text, nullptr) == value || std::isnan(value)) return text;
  for (int digits = 7; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

// Writes name = value and CRLF; text values are enclosed in quotes and escaped, numbers are
// written bare.
void AppendLine(std::string& out, const PrefKey& key, const std::string& name, EngineGlobals& g,
                int index) {
  void* field = key.field(g, index);
  out += name;
  out += " = ";
  switch (key.type) {
    case PrefType::Text:
      out += '"';
      out += EscapeValue(static_cast<const char*>(field));
      out += '"';
      break;
    case PrefType::Int16:
      out += std::to_string(*static_cast<int16_t*>(field));
      break;
    case PrefType::Int32:
      out += std::to_string(*static_cast<int32_t*>(field));
      break;
    case PrefType::Real:
      out += FormatReal(*static_cast<double*>(field));
      break;
  }
  out += "\r\n";
}

std::string NumberedName(const char* prefix, int index) {
  char text[64];
  // Prints index + 1 with at least two digits: index 0 gives prefix01 and index 11 gives prefix12,
  // the form NumberedIndex reads back.
  std::snprintf(text, sizeof text, "%s%2.2d", prefix, index + 1);
  return text;
}

// Builds the data folder plus \Prefs and creates that folder; the result is false only when the
// data folder cannot be had.
bool DataFolderWithPrefs(std::string& folder) {
  char data[kDataFolderMax + 1];
  if (GetIllustratorDataFolder(data) != kNoErr) return false;
  folder = data;
  folder += kEnginePrefsFolder;
  CreateFolder(folder.c_str());
  return true;
}

char* ReadPrefsFile(const std::string& path) {
  char* text = ReadWholeFile(path.c_str());
  // Earlier versions wrote the new file as the path + ".new", removed the old file and renamed
  // the new one: stopped between the two, they left only the complete new file.
  if (text == nullptr) text = ReadWholeFile((path + ".new").c_str());
  return text;
}

}  // namespace

// Each line is split at "=" and "," into a name and a value. The name is matched against
// kPrefKeys, a plain key by its whole name and a numbered key by its prefix and two digits, and
// the first match is stored. Unknown names are ignored, and keys absent from the text leave their
// fields unchanged.
void ApplyEnginePrefsText(EngineGlobals& g, std::string_view text) {
  SettingsLineReader reader(text, kPrefsLineMax, "=,");
  while (reader.Next()) {
    const auto& items = reader.items();
    // Lines that do not give both a non-empty name and a non-empty value change no field.
    if (items.size() < 2 || items[0].empty() || items[1].empty()) continue;
    const std::string& name = items[0];
    for (const PrefKey& key : kPrefKeys) {
      int index = 0;
      if (key.count == 0) {
        if (name != key.name) continue;
      } else if ((index = NumberedIndex(name, key.name, key.count)) < 0) {
        continue;
      }
      StoreValue(g, key, index, items[1]);
      break;
    }
  }
}

std::string FormatEnginePrefs(const EngineGlobals& constGlobals) {
  // The field accessors take a mutable block; nothing is written through them here.
  EngineGlobals& g = const_cast<EngineGlobals&>(constGlobals);
  // The section header comes first, and the keys follow in table order.
  std::string out = "\r\n[CONFIG]\r\n\r\n";
  const std::size_t keyCount = sizeof kPrefKeys / sizeof kPrefKeys[0];
  for (std::size_t k = 0; k < keyCount; ++k) {
    const PrefKey& key = kPrefKeys[k];
    if (key.secret) {
      // The line keeps its place for the tools that read the file; the value read stays in
      // memory only, never stored in the clear.
      out.append(key.name).append(" = \"\"\r\n");
      continue;
    }
    if (key.styleRow) {
      // The style-row keys go row by row: font, horizontal and vertical scale of row 1, ...
      std::size_t end = k;
      while (end < keyCount && kPrefKeys[end].styleRow) ++end;
      // With a row count of 2 the lines run htmlstyle_font01, htmlstyle_scaling_h01,
      // htmlstyle_scaling_v01, htmlstyle_font02 and so on; the row count is taken from the first
      // style key.
      for (int row = 0; row < key.count; ++row)
        for (std::size_t r = k; r < end; ++r)
          AppendLine(out, kPrefKeys[r], NumberedName(kPrefKeys[r].name, row), g, row);
      // k is left on the last style key, so the loop's ++k moves past the block.
      k = end - 1;
    } else if (key.count > 0) {
      for (int i = 0; i < key.count; ++i) AppendLine(out, key, NumberedName(key.name, i), g, i);
    } else {
      AppendLine(out, key, key.name, g, 0);
    }
  }
  return out;
}

void ReadEnginePrefs() {
  EngineGlobals* g = Engine();
  std::string folder;
  if (g == nullptr || !DataFolderWithPrefs(folder)) return;
  // The Grand file is tried before the Petit file whatever lightmode is, and only the first text
  // found is applied.
  char* text = ReadPrefsFile(folder + kEnginePrefsGrand);
  if (text == nullptr) text = ReadPrefsFile(folder + kEnginePrefsPetit);
  if (text == nullptr) return;
  ApplyEnginePrefsText(*g, text);
  FreeMemory(text);
}

void WriteEnginePrefs() {
  EngineGlobals* g = Engine();
  std::string folder;
  if (g == nullptr || !DataFolderWithPrefs(folder)) return;
  // lightmode chooses the file that is written; 0 writes the Grand file.
  const std::string path = folder + (g->lightmode != 0 ? kEnginePrefsPetit : kEnginePrefsGrand);
  const std::string text = FormatEnginePrefs(*g);
  // The writer returns false at the first line that is not written whole, and ReplaceFileContents
  // receives that as the outcome.
  ReplaceFileContents(path.c_str(), [&text](HFILE file) {
    // One key line per write.
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find("\r\n", start);
      // A last line without CRLF runs to the end of the text; FormatEnginePrefs ends every line
      // with one.
      end = end == std::string::npos ? text.size() : end + 2;
      const std::string line = text.substr(start, end - start);
      if (WriteTextToFile(file, line.c_str()) != static_cast<int32_t>(line.size())) return false;
      start = end;
    }
    return true;
  });
}

// Reads key=value lines of the [GENERAL] section into the fields named in keys, with
// AIPDFOptionSetName as the only text key. Each entry has exactly one of its two pointers set, and
// that pointer chooses the width written.
void ApplyGeneralSectionText(EngineGlobals& g, std::string_view text) {
  struct GeneralKey {
    const char* name;
    int16_t* int16Field;
    int32_t* int32Field;
  };
  const GeneralKey keys[] = {
      {"KumihanLimit", nullptr, &g.KumihanLimit},
      {"KumihanDelay", nullptr, &g.KumihanDelay},
      {"AIEPSFormat", &g.AIEPSFormat, nullptr},
      {"AIEPSVersion", &g.AIEPSVersion, nullptr},
      {"AIEPSScript", &g.AIEPSScript, nullptr},
      {"AIEPSIncludePlaced", &g.AIEPSIncludePlaced, nullptr},
      {"AIEPSIncludeThumbnail", &g.AIEPSIncludeThumbnail, nullptr},
      {"AIEPSImageFormat", &g.AIEPSImageFormat, nullptr},
      {"AIEPSCMYKPostScript", &g.AIEPSCMYKPostScript, nullptr},
      {"AIEPSIncludeCJKFonts", &g.AIEPSIncludeCJKFonts, nullptr},
      {"AIEPSPostScriptLevel", &g.AIEPSPostScriptLevel, nullptr},
      {"AIEPSFlatteningOption", &g.AIEPSFlatteningOption, nullptr},
  };

  SettingsLineReader reader(text, kKumihanLineMax, "=");
  bool inSection = false;
  while (reader.Next()) {
    if (!inSection) {
      // Lines before the section are skipped, and the header must match "[GENERAL]" exactly as the
      // reader returns the line.
      inSection = reader.line() == "[GENERAL]";
      continue;
    }
    // The next section header ends the reading, so a later second [GENERAL] section is never read.
    if (reader.line()[0] == '[') return;
    const auto& items = reader.items();
    if (items.size() < 2) continue;
    // Both parts are cut to 31 bytes first. AIPDFOptionSetName gets at most 31 bytes of its value,
    // and a key name longer than 31 bytes matches none of the table's shorter names.
    const std::string key = items[0].substr(0, kKumihanItemMax);
    const std::string value = items[1].substr(0, kKumihanItemMax);
    if (key.empty() || value.empty()) continue;
    if (key == "AIPDFOptionSetName") {
      StoreText(g.AIPDFOptionSetName, sizeof g.AIPDFOptionSetName, value);
      continue;
    }
    for (const GeneralKey& k : keys) {
      if (key != k.name) continue;
      if (k.int16Field != nullptr) *k.int16Field = static_cast<int16_t>(ParseInt(value));
      else *k.int32Field = ParseInt(value);
      break;
    }
  }
}

void ReadGeneralSection() {
  EngineGlobals* g = Engine();
  // Without kumihan text nothing changes.
  if (g == nullptr || g->kumihan_text == nullptr) return;
  ApplyGeneralSectionText(*g, g->kumihan_text);
}
