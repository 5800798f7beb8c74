/*
 * Turns the sequencer's four settings into the text of its ini file and back, and reads or writes
 * that file in the Prefs folder. Writing saves whatever the globals hold, and reading replaces
 * only the keys it finds.
 */
#include "datamerge/sequencer/SequencerSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datamerge/common/FileBytes.h"
#include "datamerge/common/SettingsFile.h"
#include "frame/SettingsLine.h"

namespace {

constexpr std::size_t kSettingsLineMax = 255;
// Ties the saved path limit to the line limit: 245 path bytes plus the ten of aippath="" fill a
// 255-byte line.
static_assert(kSequencerSavedPathMax + sizeof "aippath=\"\"" - 1 == kSettingsLineMax);

void CopyPath(char (&field)[kSequencerPathMax], const std::string& value) {
  std::snprintf(field, sizeof field, "%s", value.c_str());
}

std::string SettingsPath() { return datamerge::PrefsFilePath(kSequencerSettingsFile); }

}  // namespace

std::string SequencerSettingsText(const SequencerGlobals& g) {
  // 640 bytes hold two paths of at most 255 bytes, the keys and two numbers.
  char text[2 * kSequencerPathMax + 128];
  std::snprintf(text, sizeof text, "csvpath = \"%s\"\r\naippath = \"%s\"\r\nstartRecord = %d\r\nendRecord = %d\r\n",
                g.csvpath, g.aippath, static_cast<int>(g.startRecord), static_cast<int>(g.endRecord));
  return text;
}

void ApplySequencerSettingsText(const std::string& text, SequencerGlobals& g) {
  // Lines are split at "=" and ","; the first item is the key and the second its value.
  SettingsLineReader reader(text, kSettingsLineMax, "=,");
  while (reader.Next()) {
    const auto& items = reader.items();
    // A value cut on reading would be saved back cut: the setting keeps what it holds.
    if (items.empty() || reader.cut()) continue;
    // A key with no value clears a path or sets a record number to 0.
    const std::string value = items.size() > 1 ? items[1] : std::string();
    if (items[0] == "csvpath") CopyPath(g.csvpath, value);
    if (items[0] == "aippath") CopyPath(g.aippath, value);
    if (items[0] == "startRecord") g.startRecord = std::atoi(value.c_str());
    if (items[0] == "endRecord") g.endRecord = std::atoi(value.c_str());
  }
}

void ReadSequencerSettings() {
  const std::string path = SettingsPath();
  std::string text;
  // With no Prefs path or no readable file, the globals stay as they are.
  if (path.empty() || !datamerge::ReadFileBytes(path.c_str(), text)) return;
  ApplySequencerSettingsText(text, *Sequencer());
}

bool WriteSequencerSettings() {
  return datamerge::WriteSettingsFile(SettingsPath(), SequencerSettingsText(*Sequencer()));
}
