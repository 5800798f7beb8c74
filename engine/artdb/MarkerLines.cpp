/*
 * Cuts the short texts of marker elements into lines and fields, and keeps tag lines as a pending
 * table in the engine globals. ReadMarkerLines steps through the text line by line: KeptLine trims
 * each line and Fields splits and decodes it. ParseTagLines fills the table with one TagEntry for
 * each usable "Tag" line. ApplyStringTags later sets the table's string tags on an art and empties
 * it, so a parse has to come before an apply.
 */
#include "engine/artdb/MarkerLines.h"

#include <cstring>

#include "engine/artdb/ShiftJisCut.h"
#include "frame/Suites.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"

namespace {

// The line as kept: dropped characters and blanks outside quotes left out, cut to its length.
std::string KeptLine(const char* begin, const char* end, const MarkerLineSyntax& syntax) {
  std::string line;
  bool quoted = false;
  for (const char* p = begin; p < end; ++p) {
    // strchr also matches the terminator, so the second test keeps a NUL from counting as dropped.
    if (std::strchr(syntax.dropped, *p) != nullptr && *p != '\0') continue;
    if (*p == '"') quoted = !quoted;
    // The quote toggles before this test, so blanks between quotes are kept; the quote itself
    // stays in the line for Fields to use.
    if (!quoted && *p == ' ') continue;
    // The limit counts kept bytes only, e.g. 511 for tag lines.
    if (syntax.lineMax != 0 && line.size() >= syntax.lineMax) break;
    line += *p;
  }
  return line;
}

std::vector<std::string> Fields(const std::string& line, const MarkerLineSyntax& syntax) {
  // The list starts with one empty field, so fields[0] always exists for callers.
  std::vector<std::string> fields(1);
  bool quoted = false;
  auto add = [&](char c) {
    if (fields.back().size() < kMarkerFieldMax) fields.back() += c;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '=' || c == ',')) {
      fields.emplace_back();
    } else if (quoted && c == '\\' && i + 1 < line.size()) {
      const char next = line[i + 1];
      // An unknown escape, or a doubled backslash while doubledBackslash is off, keeps the
      // backslash and lets the next byte be read as usual.
      const char decoded = next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t'
                         : next == '\\' && syntax.doubledBackslash ? '\\' : 0;
      if (decoded != 0) {
        add(decoded);
        ++i;
      } else {
        add(c);
      }
    } else {
      add(c);
    }
  }
  return fields;
}

void CopyField(const std::vector<std::string>& fields, std::size_t i, char* destination, std::size_t size) {
  const std::string& field = i < fields.size() ? fields[i] : std::string();
  CopyWholeCharacters(field.c_str(), field.size(), destination, size);
}

}  // namespace

std::vector<std::vector<std::string>> ReadMarkerLines(const char* text, const MarkerLineSyntax& syntax) {
  std::vector<std::vector<std::string>> lines;
  const char* p = text;
  while (*p != '\0') {
    const char* end = syntax.lineEnd != 0 ? std::strchr(p, syntax.lineEnd) : nullptr;
    if (end == nullptr) end = p + std::strlen(p);
    const std::string line = KeptLine(p, end, syntax);
    // A line of only blanks or dropped characters ends up empty and is skipped as well.
    if (!line.empty() && line[0] != '\'') lines.push_back(Fields(line, syntax));
    p = *end != '\0' ? end + 1 : end;
  }
  return lines;
}

void DropPendingTags() {
  EngineGlobals* g = Engine();
  FreeMemory(g->orba_tag_table);
  g->orba_tag_table = nullptr;
  g->orba_tag_count = 0;
}

void ParseTagLines(const char* text) {
  DropPendingTags();
  EngineGlobals* g = Engine();
  for (const auto& fields : ReadMarkerLines(text, kTagLines)) {
    // Field 1 is the value, 2 the type and 3 the name; e.g. Tag=abc,string,title gives value
    // "abc", type "string" and name "title".
    if (fields[0] != "Tag" || fields.size() < 4 || fields[3].empty() || g->orba_tag_count >= kTagTableMax) continue;
    auto* table = static_cast<TagEntry*>(
        ReallocMemory(g->orba_tag_table, sizeof(TagEntry) * static_cast<std::size_t>(g->orba_tag_count + 1)));
    // A failed growth ends the parse and leaves the table and the count as they were.
    if (table == nullptr) return;
    g->orba_tag_table = table;
    TagEntry& entry = table[g->orba_tag_count++];
    CopyField(fields, 2, entry.type, sizeof entry.type);
    CopyField(fields, 3, entry.name, sizeof entry.name);
    CopyField(fields, 1, entry.value, sizeof entry.value);
  }
}

void ApplyStringTags(ArtHandle art) {
  EngineGlobals* g = Engine();
  if (g->orba_tag_count == 0) return;
  for (int32_t i = 0; i < g->orba_tag_count; ++i) {
    const TagEntry& entry = g->orba_tag_table[i];
    if (std::strcmp(entry.type, kTagTypeString) == 0) sAITag->SetTag(art, entry.name, entry.type, entry.value);
  }
  // Tags of other types are dropped as well.
  DropPendingTags();
}

void ParseCustomColorLine(const char* text) {
  // The text is read only while at most 254 colours are held, and its fields are discarded.
  if (Engine()->orba_custom_color_count > 254) return;
  ReadMarkerLines(text, kCustomColorText);
}
