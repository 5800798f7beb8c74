/*
 * Prepares the files a compose request reads from the data folder and loads them into engine
 * globals: the kumihan settings, a data format template and up to kCsvInputCount CSV inputs.
 * ResetRunInputs allocates one CSV record index per input, and FreeRunInputs frees those indexes
 * and every text that LoadRunInputs read. Relative request names resolve against fixed subfolders
 * and are refused when any part would climb out. The kumihan settings are kept across the requests
 * of one command.
 */
#include "engine/requests/ComposeInputs.h"

#include <cstring>

#include "engine/markup/DataFormat.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/EnginePrefs.h"
#include "frame/DataFolder.h"
#include "frame/text/CodePageText.h"

namespace {

constexpr char kQwgFolder[] = "\\QWG";
constexpr char kCsvFolder[] = "\\QWG\\CSV";
constexpr char kKumihanFile[] = "\\QWG\\QWGkumihan.ini";
// "\QWG\テンプレート" in the host's code page.
constexpr char kTemplateFolder[] = "\\QWG\\\x83\x65\x83\x93\x83\x76\x83\x8c\x81\x5b\x83\x67";

// A part made of dots and blanks only, with two dots or more: Windows drops trailing dots and
// blanks of a name, so ".. " climbs as ".." does.
bool ClimbsUp(const std::string& part) {
  // E.g. "..." and ". ." climb; "." and "a." don't.
  int dots = 0;
  for (char c : part) {
    if (c == '.') ++dots;
    else if (c != ' ') return false;
  }
  return dots >= 2;
}

// Splits at "\" and "/" outside double-byte characters (a trail byte may be 0x5C).
bool StaysInside(const char* name) {
  std::string part;
  for (const char* p = name;; ++p) {
    const char c = *p;
    // Each part is checked at every separator and at the end; e.g. "a\..\b" fails at the second
    // separator.
    if (c == '\0' || c == '\\' || c == '/') {
      if (ClimbsUp(part)) return false;
      part.clear();
      if (c == '\0') return true;
      continue;
    }
    part += c;
    // A lead byte takes the next byte into the part, so a trail byte 0x5C is not read as a
    // separator; a lead byte before NUL takes nothing.
    if (IsShiftJisLeadByte(static_cast<unsigned char>(c)) && p[1] != '\0') part += *++p;
  }
}

char* ReadRunFile(const std::string& path) {
  // A refused name arrives empty and gives null without touching the file system.
  if (path.empty()) return nullptr;
  return ReadWholeFile(path.c_str());
}

// A settings file as the last request read it: requests of one compose command share it.
struct KeptFile {
  std::string path;
  bool found = false;
  std::string bytes;  // up to the first NUL, as the readers take it
};

char* ReadKeptFile(KeptFile& kept, const std::string& path, bool sameCommand) {
  // Reused only within one command and for the same path, including a remembered absence. Each
  // request gets a fresh copy, since FreeRunInputs frees kumihan_text after every request.
  if (sameCommand && kept.path == path) {
    if (!kept.found) return nullptr;
    auto* text = static_cast<char*>(AllocMemory(kept.bytes.size() + 1));
    if (text != nullptr) std::memcpy(text, kept.bytes.c_str(), kept.bytes.size() + 1);
    return text;
  }
  char* text = ReadRunFile(path);
  kept.path = path;
  kept.found = text != nullptr;
  // Stored up to the first NUL; a failed read is remembered as not found.
  kept.bytes = text != nullptr ? text : "";
  return text;
}

KeptFile& KeptKumihan() {
  static KeptFile kept;
  return kept;
}

}  // namespace

std::string ResolveRequestFile(const std::string& folder, const char* name) {
  // A drive letter makes the name absolute: it is used as given, without the climb check.
  if (name[0] != '\0' && name[1] == ':') return name;
  // No folder or a climbing name gives an empty path, which ReadRunFile turns into null.
  if (folder.empty() || !StaysInside(name)) return std::string();
  return folder + name;
}

std::string KumihanSettingsFile(const std::string& dataFolder) { return dataFolder + kKumihanFile; }

void ResetRunInputs() {
  EngineGlobals& g = *Engine();
  for (int n = 0; n < kCsvInputCount; ++n) {
    g.csv_text[n] = nullptr;
    // A failed allocation leaves that input with a null index.
    auto* index = static_cast<CsvRecordIndex*>(AllocMemory(sizeof(CsvRecordIndex)));
    if (index != nullptr) {
      index->first_line = 0;
      index->last_line = 0;
      for (CsvRecordPair& pair : index->pairs) pair = {-1, 0};
    }
    g.csv_record_index[n] = index;
  }
  g.kumihan_text = nullptr;
  g.data_format_text = nullptr;
  g.data_format_header_count = 0;
  g.data_format_record_commas = 0;
  g.data_format_alt_commas = 0;
}

void LoadRunInputs(const char* dataFolder, bool sameCommand) {
  EngineGlobals& g = *Engine();
  const std::string data = dataFolder;
  if (!data.empty()) {
    if (!sameCommand) {
      // Folders are created only by the first request of a command.
      CreateFolder((data + kQwgFolder).c_str());
      CreateFolder((data + kCsvFolder).c_str());
    }
    g.kumihan_text = ReadKeptFile(KeptKumihan(), KumihanSettingsFile(data), sameCommand);
    if (g.kumihan_text != nullptr) ReadGeneralSection();
    if (!sameCommand) CreateFolder((data + kTemplateFolder).c_str());
  }

  // An empty name would name the folder itself: no data format.
  if (g.csvt_path[0] != '\0') {
    // Without a data folder, relative names resolve to nothing and only absolute names are read.
    const std::string folder = data.empty() ? std::string() : data + kTemplateFolder + "\\";
    g.data_format_text = ReadRunFile(ResolveRequestFile(folder, g.csvt_path));
    if (g.data_format_text != nullptr) ReadDataFormatHeader();
  }

  const std::string csvFolder = data.empty() ? std::string() : data + kCsvFolder + "\\";
  for (int n = 0; n < kCsvInputCount; ++n) {
    if (g.inport_path[n][0] == '\0') continue;
    g.csv_text[n] = ReadRunFile(ResolveRequestFile(csvFolder, g.inport_path[n]));
  }
  // Called even when no CSV file was read.
  IndexCsvRecords(g.data_format_record_commas);
}

void FreeRunInputs() {
  EngineGlobals& g = *Engine();
  for (int n = 0; n < kCsvInputCount; ++n) {
    // Each pointer is nulled after freeing, so no stale pointer stays in the globals.
    FreeMemory(g.csv_text[n]);
    g.csv_text[n] = nullptr;
    FreeMemory(g.csv_record_index[n]);
    g.csv_record_index[n] = nullptr;
  }
  FreeMemory(g.kumihan_text);
  g.kumihan_text = nullptr;
  FreeMemory(g.data_format_text);
  g.data_format_text = nullptr;
}
