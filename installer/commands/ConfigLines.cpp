// Keys of start-up file lines and the four edits of their text.

#include "installer/commands/ConfigLines.h"

#include <vector>

#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

constexpr std::size_t kKeyedBytes = 511;

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && IsWord(text.substr(0, prefix.size()), prefix);
}

struct Line {
  std::size_t start;
  std::size_t end;  // at its LF, or the end of the text
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t lf = text.find('\n', at);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    lines.push_back({at, end});
    at = end + 1;
  }
  return lines;
}

std::string_view View(const std::string& text, const Line& l) {
  return std::string_view(text).substr(l.start, l.end - l.start);
}

bool IsMarker(const std::string& key) {
  return IsWord(key, "WIN") || IsWord(key, "WINA") || IsWord(key, "STACKS");
}

// The index of the section's header line, or -1.
int FindSection(const std::string& text, const std::vector<Line>& lines, const char* section) {
  std::string header = std::string("[") + section + "]";
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (EqualsIgnoringCase(View(text, lines[i]), header)) return static_cast<int>(i);
  return -1;
}

// Inserts after the last line that is not empty before the point; insertion begins with its LF.
// Before the first line there is none to go after: the insertion goes first, ended by its LF,
// so that the line it goes before stays a line of its own.
void InsertBefore(std::string& text, std::size_t point, const std::string& insertion) {
  while (point > 0 && text[point - 1] == '\n') --point;
  if (point == 0 && !text.empty() && text[0] != '\n') {
    text.insert(0, insertion.substr(1) + "\n");
    return;
  }
  text.insert(point, insertion);
}

// Where the entries of a PATH line start, or npos when the line is no PATH line.
std::size_t PathEntries(std::string_view line) {
  if (StartsIgnoringCase(line, "PATH=")) return 5;
  if (StartsIgnoringCase(line, "SET PATH=")) return 9;
  if (IsWord(LineKey(' ', line), "PATH")) {
    // The entries follow the command's own name, which a loader (LH, CALL, ...) may precede.
    std::size_t blank = line.find(' ');
    if (blank != std::string_view::npos && !IsWord(LineKey(' ', line.substr(0, blank)), "PATH"))
      blank = line.find(' ', blank + 1);
    return blank == std::string_view::npos ? line.size() : blank + 1;
  }
  return std::string_view::npos;
}

std::string WithoutFinalSemicolon(const char* folder) {
  std::string f = folder != nullptr ? folder : "";
  if (!f.empty() && f.back() == ';') f.pop_back();
  return f;
}

}  // namespace

std::string LineKey(char delimiter, std::string_view line) {
  line = line.substr(0, kKeyedBytes);
  std::size_t cut = line.find(delimiter);
  std::string_view first = line.substr(0, cut);
  std::string_view key = first;
  if (IsWord(first, "LH") || IsWord(first, "LOADFIX") || IsWord(first, "LOADHIGH") || IsWord(first, "CALL") ||
      IsWord(first, "DEVICE") || IsWord(first, "DEVICEHIGH")) {
    std::string_view rest = cut == std::string_view::npos ? std::string_view() : line.substr(cut + 1);
    key = rest.substr(0, rest.find(' '));
  } else if (IsWord(first, "SET")) {
    return std::string(line.substr(0, line.find('=')));
  } else if (IsWord(first, "REM")) {
    return std::string(line);
  }
  if (!key.empty() && key[0] == ';') return std::string(line);  // a comment is only equal to itself
  std::size_t slash = LastBackslash(key, Reading::kSystem);  // 表 ends in the byte of a backslash
  if (slash != std::string_view::npos) key = key.substr(slash + 1);
  return std::string(key);
}

void AddConfigLine(std::string& text, char delimiter, const char* section, const char* line) {
  const std::string added = line != nullptr ? line : "";
  const std::string key = LineKey(delimiter, added);
  std::vector<Line> lines = SplitLines(text);
  std::size_t first = 0, last = lines.size();
  std::string header;
  if (section != nullptr) {
    int at = FindSection(text, lines, section);
    if (at < 0) {
      header = std::string("\n\n[") + section + "]";
      first = last = lines.size();
    } else {
      first = static_cast<std::size_t>(at) + 1;
    }
  }
  std::size_t point = text.size();
  bool marked = false;
  for (std::size_t i = first; i < last; ++i) {
    std::string_view l = View(text, lines[i]);
    if (section != nullptr && !l.empty() && l[0] == '[') {
      if (!marked) point = lines[i].start;
      last = i;
      break;
    }
    std::string k = LineKey(delimiter, l);
    if (EqualsIgnoringCase(k, key)) {
      text.replace(lines[i].start, lines[i].end - lines[i].start, added);
      return;
    }
    if (IsMarker(k)) {
      point = lines[i].start;
      marked = true;
    }
  }
  InsertBefore(text, point, header + "\n" + added);
}

void DeleteConfigLine(std::string& text, char delimiter, const char* section, const char* line) {
  const std::string key = LineKey(delimiter, line != nullptr ? line : "");
  std::vector<Line> lines = SplitLines(text);
  std::size_t first = 0;
  int header = -1;
  if (section != nullptr) {
    header = FindSection(text, lines, section);
    if (header < 0) return;
    first = static_cast<std::size_t>(header) + 1;
  }
  for (std::size_t i = first; i < lines.size(); ++i) {
    std::string_view l = View(text, lines[i]);
    if (section != nullptr && !l.empty() && l[0] == '[') break;
    if (EqualsIgnoringCase(LineKey(delimiter, l), key)) {
      std::size_t end = lines[i].end < text.size() ? lines[i].end + 1 : lines[i].end;
      text.erase(lines[i].start, end - lines[i].start);
      break;
    }
  }
  if (header < 0) return;
  // A section with nothing left but blanks goes with its header.
  lines = SplitLines(text);
  std::size_t start = lines[static_cast<std::size_t>(header)].start, end = text.size();
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size(); ++i) {
    std::string_view l = View(text, lines[i]);
    if (!l.empty() && l[0] == '[') {
      end = lines[i].start;
      break;
    }
    if (l.find_first_not_of(" \t") != std::string_view::npos) return;
  }
  text.erase(start, end - start);
}

void AddPathEntry(std::string& text, const char* folder) {
  const std::string entry = WithoutFinalSemicolon(folder);
  std::vector<Line> lines = SplitLines(text);
  std::size_t point = text.size();
  for (const Line& l : lines) {
    std::string_view line = View(text, l);
    std::size_t entries = PathEntries(line);
    if (entries == std::string_view::npos) {
      if (IsMarker(LineKey(' ', line))) point = l.start;
      continue;
    }
    std::string_view list = line.substr(entries);
    for (std::size_t at = 0; at <= list.size();) {
      std::size_t semicolon = list.find(';', at);
      std::string_view item = list.substr(at, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - at);
      if (EqualsIgnoringCase(item, entry)) return;
      if (semicolon == std::string_view::npos) break;
      at = semicolon + 1;
    }
    // A bare "PATH" takes its first entry after a blank: behind a ";" it would no longer be a
    // PATH line, and the next folder would start a second one. Only what ends the line tells a
    // bare one: an "=" before the command's name belongs to its folder.
    const bool bare = entries == line.size() && line.back() != ' ' && line.back() != '=';
    const char* separator = bare ? " " : line.back() == ';' ? "" : ";";
    std::string tail = separator + entry + ";";
    text.insert(l.end, tail);
    return;
  }
  InsertBefore(text, point, "\nPATH " + entry + ";");
}

void DeletePathEntry(std::string& text, const char* folder) {
  const std::string entry = WithoutFinalSemicolon(folder);
  for (const Line& l : SplitLines(text)) {
    std::string_view line = View(text, l);
    std::size_t entries = PathEntries(line);
    if (entries == std::string_view::npos) continue;
    std::string list(line.substr(entries));
    if (list.empty() || list.back() != ';') list += ';';
    for (std::size_t at = 0; at < list.size();) {
      std::size_t semicolon = list.find(';', at);
      if (EqualsIgnoringCase(std::string_view(list).substr(at, semicolon - at), entry)) {
        list.erase(at, semicolon + 1 - at);
        text.replace(l.start + entries, l.end - l.start - entries, list);
        return;
      }
      at = semicolon + 1;
    }
    return;  // only the first PATH line counts
  }
}

}  // namespace cairnset
