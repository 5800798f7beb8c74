// The engine's preferences file ("\Prefs\Quirewell-Grand.ini" or "\Prefs\Quirewell-Petit.ini"
// under the data folder) and the [GENERAL] section of the kumihan settings file.
#pragma once

#include <string>
#include <string_view>

#include "engine/requests/EngineGlobals.h"
#include "sdk/Errors.h"

inline constexpr char kEnginePrefsFolder[] = "\\Prefs";
inline constexpr char kEnginePrefsGrand[] = "\\Quirewell-Grand.ini";
inline constexpr char kEnginePrefsPetit[] = "\\Quirewell-Petit.ini";

// Start-up: overwrites the preference fields found in the file; a missing file changes nothing.
void ReadEnginePrefs();
// Shut-down: writes every preference. The old file is replaced only by a complete new one.
void WriteEnginePrefs();
// Compose run: reads the [GENERAL] section of kumihan_text into its fields.
void ReadGeneralSection();

// The file's text as it is read and written.
void ApplyEnginePrefsText(EngineGlobals& g, std::string_view text);
std::string FormatEnginePrefs(const EngineGlobals& g);
void ApplyGeneralSectionText(EngineGlobals& g, std::string_view text);
