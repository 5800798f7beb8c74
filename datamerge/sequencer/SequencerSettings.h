// "\Prefs\FOLIX2Sequencer.ini" in the data folder: the CSV file, the template and the record
// range of the batch, four lines written whole.
#pragma once

#include <string>

#include "datamerge/sequencer/SequencerGlobals.h"

inline constexpr char kSequencerSettingsFile[] = "FOLIX2Sequencer.ini";  // in the Prefs folder

// The longest csvpath or aippath that the file gives back: a line keeps 255 bytes, the key,
// "=" and the quotes included (the blanks around "=" do not count).
inline constexpr std::size_t kSequencerSavedPathMax = 255 - (sizeof "csvpath=\"\"" - 1);

std::string SequencerSettingsText(const SequencerGlobals& g);
// Keys given in the text replace the settings; other lines are passed over.
void ApplySequencerSettingsText(const std::string& text, SequencerGlobals& g);

// A missing file leaves the settings as they are.
void ReadSequencerSettings();
// False when the file could not be written; the old file is then kept.
bool WriteSequencerSettings();
