/*
 * Checks the files a compose read and returns its findings as text, printing nothing itself.
 * CheckCsvQuotes scans a CSV file record by record with datamerge's own scanner and reports the
 * first record whose quote is still open at the end of the text. CheckReplacementTable runs inside
 * a ReaderEngine: it reads the kumihan settings file of the data folder with the engine's table
 * reader and gives one warning for each rule that is not valid UTF-8, and it checks only under a
 * UTF-8 charset. IsRecordFileDamageAlert recognises the engine's error code in an alert's text.
 * DamagedRecordFiles walks the sandbox for .ORB files, maps each one to its Windows path and
 * counts its records with RecordScan.
 */
#include "host/tools/FileChecks.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "datamerge/common/CsvStore.h"
#include "engine/artdb/RecordFile.h"
#include "engine/markup/ChikanTable.h"
#include "engine/requests/Charset.h"
#include "engine/requests/ComposeInputs.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/DataFolder.h"
#include "host/core/Text.h"
#include "host/tools/ReaderEngine.h"
#include "win/testing/WinScript.h"

namespace folixhost {
namespace {

namespace fs = std::filesystem;

// A break at k is an LF, or a CR not followed by an LF, so a CRLF counts once, at its LF. In
// "a\r\nb" the CR at k=1 is not counted and the LF at k=2 is.
bool IsLineBreak(std::string_view text, std::size_t k) {
  return text[k] == '\n' || (text[k] == '\r' && (k + 1 >= text.size() || text[k + 1] != '\n'));
}

// Lines that begin inside text, after its first.
std::size_t LinesAfterFirst(std::string_view text) {
  std::size_t lines = 0;
  // The loop stops before the last character, so a break that ends the text starts no line inside
  // it: "a\nb\n" gives 1.
  for (std::size_t k = 0; k + 1 < text.size(); ++k) lines += IsLineBreak(text, k) ? 1 : 0;
  return lines;
}

// Plural(1, "line", "lines") gives "1 line"; both 0 and 2 take the plural form, as in "0 lines"
// and "2 lines".
std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string CheckCsvQuotes(const std::string& windowsPath, const std::string& name) {
  std::string text;
  datamerge::CsvError error = datamerge::CsvError::kNone;
  // A file that cannot be read gives "", with no warning.
  if (!datamerge::ReadCsvText(host::Utf8ToPlatform(windowsPath).c_str(), text, error)) return "";
  // The reported number is how many non-empty records came before it, so the file's first record
  // is record 0.
  std::size_t record = 0;
  for (std::size_t at = 0; at < text.size();) {
    const datamerge::CsvRecordSpan span = datamerge::ScanCsvRecord(text, at);
    const std::string_view raw = std::string_view(text).substr(span.begin, span.RawLength());
    // Only the last record can run to the text's end inside quotes: a line break after it then
    // belongs to it too.
    if (span.rawEnd == text.size() && datamerge::ScanCsvRecord(std::string(raw) + "\n", 0).rawEnd > raw.size()) {
      const std::size_t line = LinesAfterFirst(std::string_view(text).substr(0, span.begin + 1)) + 1;
      // Only breaks inside the record count, not one that is its final character.
      const std::size_t swallowed = LinesAfterFirst(raw);
      std::string what = "it swallowed the " + Plural(swallowed, "line", "lines") + " after it";
      // On the file's last line it takes in only the line break that ends the file, if any.
      if (swallowed == 0)
        what = IsLineBreak(raw, raw.size() - 1) ? "its last cell takes in the line break that ends the file"
                                                : "its last cell runs to the end of the file";
      return name + ": record " + std::to_string(record) + " (line " + std::to_string(line) +
             ") opens a quote that never closes: " + what;
    }
    // Empty spans advance the scan but are not counted as records.
    if (span.RawLength() > 0) ++record;
    at = span.next;
  }
  return "";
}

std::vector<std::string> CheckReplacementTable(int charset) {
  std::vector<std::string> warnings;
  // Under any other charset the table is not looked at and the list stays empty.
  if (!IsUtf8Charset(charset)) return warnings;
  ReaderEngine readers;
  readers.Run([&] {
    // The file and the section as a compose run reads them, its rules split in the charset.
    Engine()->charset = static_cast<int16_t>(charset);
    char folder[kDataFolderMax + 1] = {};
    // Without a data folder, or with an empty one, there is nothing to read and no warning.
    if (GetIllustratorDataFolder(folder) != kNoErr || folder[0] == '\0') return;
    const std::string path = KumihanSettingsFile(folder);
    char* text = ReadWholeFile(path.c_str());
    if (text == nullptr) return;
    ChikanTableReader table(text);
    ChikanRule rule;
    // Rules are numbered from 1 in the order the reader yields them.
    for (int number = 1; table.Next(&rule); ++number) {
      const bool source = host::ValidUtf8(rule.source);
      // A rule is passed over only when both of its sides are valid UTF-8; the validity of the
      // source decides which consequence the warning names.
      if (source && host::ValidUtf8(rule.destination)) continue;
      warnings.push_back("replacement table " + host::PlatformToUtf8(path) + ": rule " + std::to_string(number) +
                         " of [CHIKAN_TABLE], \"" + host::PlatformToUtf8(rule.source) + "\" to \"" +
                         host::PlatformToUtf8(rule.destination) +
                         "\" as read in the system code page, is not UTF-8, in which FOLIX2 composes, so " +
                         (source ? "what it writes into the frames is no UTF-8 text"
                                 : "it never matches the frames' text") +
                         ": save the file in UTF-8");
    }
    // The file's text is released inside the same Run; the early returns above leave nothing to
    // free.
    FreeMemory(text);
  });
  return warnings;
}

bool IsRecordFileDamageAlert(const std::string& alert) {
  char code[32];
  // The code is written in lowercase hex between "Error=" and a comma, and the comma keeps a
  // longer code that starts with the same digits from matching.
  std::snprintf(code, sizeof code, "Error=%x,", static_cast<unsigned>(kDamagedRecordFileErr));
  return alert.find(code) != std::string::npos;
}

std::vector<std::string> DamagedRecordFiles() {
  std::vector<std::string> damaged;
  const fs::path root = win::WinScript::SandboxRoot();
  std::error_code ec;
  // An error while walking ends the walk quietly, and the files found so far are returned.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string extension = it->path().extension().string();
    // The extension is compared in upper case, so .orb and .Orb count too.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".ORB" || !it->is_regular_file(ec)) continue;
    // <root>/X/a/b is X:\a\b.
    const fs::path relative = it->path().lexically_relative(root);
    // The first part of the relative path is the drive letter, so <root>/C/Art/x.orb becomes
    // C:\Art\x.orb.
    std::string windows = relative.begin()->string() + ":";
    for (auto part = std::next(relative.begin()); part != relative.end(); ++part) windows += "\\" + part->string();

    RecordScan scan;
    // A file that cannot be opened is skipped without a word.
    if (!scan.OpenFile(host::Utf8ToPlatform(windows).c_str())) continue;
    int64_t offset = 0;
    int32_t size = 0;
    std::size_t whole = 0;
    while (scan.Next(&offset, &size)) ++whole;
    if (!scan.Damaged()) continue;
    damaged.push_back("record file " + windows + " is damaged: its count claims " +
                      Plural(static_cast<std::size_t>(scan.ClaimedCount()), "record", "records") + ", but its " +
                      std::to_string(scan.FileSize()) + " bytes hold " +
                      (whole == 0 ? std::string("none") : "only " + std::to_string(whole)) + " of them");
  }
  return damaged;
}

}  // namespace folixhost
