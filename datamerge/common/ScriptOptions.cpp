/*
 * Writes and reads the script options as a text of key = value lines in the Prefs folder.
 * ScriptOptionsText formats every field in a fixed order. ApplyScriptOptionsText splits lines with
 * the settings-line reader and matches each key against two member-pointer tables and two text
 * keys, so only the listed keys change anything. ReadScriptOptionsFile applies the file's text
 * over the current values, so a key the file lacks keeps its struct default.
 * WriteScriptOptionsFile formats the options and replaces the file whole.
 */
#include "datamerge/common/ScriptOptions.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datamerge/common/FileBytes.h"
#include "datamerge/common/SettingsFile.h"
#include "frame/SettingsLine.h"

namespace datamerge {

namespace {

// The line length limit handed to the settings-line reader.
constexpr std::size_t kSettingsLineMax = 255;

int16_t Integer(const std::string& value) {
  // As atoi reads it, kept in 16 bits as the file's older readers did.
  const long number = std::strtol(value.c_str(), nullptr, 10);
  // Going through unsigned makes large numbers wrap into 16 bits. "70000" becomes 4464, and
  // "40000" becomes −25536. Text that does not start with a number gives 0.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(number)));
}

}  // namespace

float ReadOptionReal(const std::string& text) {
  // atof gives 0 for text it cannot read. Values outside a float's range are clamped, so "1e40"
  // gives FLT_MAX.
  const double number = std::atof(text.c_str());
  if (number > FLT_MAX) return FLT_MAX;  // a float cannot hold more
  if (number < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(number);
}

void SetOptionText(char (&field)[kOptionTextSize], std::string_view text) {
  std::size_t end = text.size();
  if (end > kOptionTextSize - 1) {
    end = kOptionTextSize - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::memcpy(field, text.data(), end);
  field[end] = '\0';
}

std::string ScriptOptionsText(const ScriptOptions& o) {
  char text[1024];
  // Whatever would pass 1024 bytes is cut by snprintf.
  std::snprintf(text, sizeof text,
                "objtype = %d\r\n"
                "horizontal_alignment = %d\r\n"
                "vertical_alignment = %d\r\n"
                "place_linkimage = %d\r\n"
                "barcode_barcode_type = %d\r\n"
                "barcode_barcode_toji = %d\r\n"
                "barcode_barcode_size = %g\r\n"
                "barcode_barcode_trunc_height = %g\r\n"
                "barcode_barcode_option_text = \"%s\"\r\n"
                "barcode_barcode_fuse_ocr_text = %d\r\n"
                "barcode_barcode_fuse_check_digit = %d\r\n"
                "barcode_barcode_fuse_trunc_height = %d\r\n"
                "qrcode_qr_ecclevel = %d\r\n"
                "qrcode_qr_version = %d\r\n"
                "qrcode_qr_encodemode = %d\r\n"
                "qrcode_qr_cellsize = %g\r\n"
                "qrcode_qr_option_text = \"%s\"\r\n"
                "qrcode_qr_showhrtext = %d\r\n",
                o.objtype, o.horizontal_alignment, o.vertical_alignment, o.place_linkimage, o.barcode_barcode_type,
                o.barcode_barcode_toji, static_cast<double>(o.barcode_barcode_size),
                static_cast<double>(o.barcode_barcode_trunc_height), o.barcode_barcode_option_text,
                o.barcode_barcode_fuse_ocr_text, o.barcode_barcode_fuse_check_digit,
                o.barcode_barcode_fuse_trunc_height, o.qrcode_qr_ecclevel, o.qrcode_qr_version,
                o.qrcode_qr_encodemode, static_cast<double>(o.qrcode_qr_cellsize), o.qrcode_qr_option_text,
                o.qrcode_qr_showhrtext);
  return text;
}

void ApplyScriptOptionsText(std::string_view text, ScriptOptions& o) {
  struct IntegerKey {
    const char* key;
    int16_t ScriptOptions::*field;
  };
  // Member pointers let one loop set any listed field; the order of the tables does not need to
  // match the file's.
  static const IntegerKey integers[] = {
      {"objtype", &ScriptOptions::objtype},
      {"horizontal_alignment", &ScriptOptions::horizontal_alignment},
      {"vertical_alignment", &ScriptOptions::vertical_alignment},
      {"place_linkimage", &ScriptOptions::place_linkimage},
      {"qrcode_qr_ecclevel", &ScriptOptions::qrcode_qr_ecclevel},
      {"qrcode_qr_version", &ScriptOptions::qrcode_qr_version},
      {"qrcode_qr_encodemode", &ScriptOptions::qrcode_qr_encodemode},
      {"qrcode_qr_showhrtext", &ScriptOptions::qrcode_qr_showhrtext},
      {"barcode_barcode_type", &ScriptOptions::barcode_barcode_type},
      {"barcode_barcode_toji", &ScriptOptions::barcode_barcode_toji},
      {"barcode_barcode_fuse_ocr_text", &ScriptOptions::barcode_barcode_fuse_ocr_text},
      {"barcode_barcode_fuse_check_digit", &ScriptOptions::barcode_barcode_fuse_check_digit},
      {"barcode_barcode_fuse_trunc_height", &ScriptOptions::barcode_barcode_fuse_trunc_height},
  };
  struct RealKey {
    const char* key;
    float ScriptOptions::*field;
  };
  static const RealKey reals[] = {
      {"qrcode_qr_cellsize", &ScriptOptions::qrcode_qr_cellsize},
      {"barcode_barcode_size", &ScriptOptions::barcode_barcode_size},
      {"barcode_barcode_trunc_height", &ScriptOptions::barcode_barcode_trunc_height},
  };

  // "=" and "," are the separators, so items[0] is the key and items[1] its value.
  SettingsLineReader reader(text, kSettingsLineMax, "=,");
  while (reader.Next()) {
    const auto& items = reader.items();
    if (items.empty() || items[0].empty()) continue;
    const std::string& key = items[0];
    // A key without a value gets an empty string, which sets an integer or real to 0 and a text to
    // empty.
    const std::string value = items.size() > 1 ? items[1] : std::string();
    // There is no break or else, so every table is checked for each line; a key that matches
    // nothing changes nothing.
    for (const IntegerKey& k : integers)
      if (key == k.key) o.*k.field = Integer(value);
    for (const RealKey& k : reals)
      if (key == k.key) o.*k.field = ReadOptionReal(value);
    if (key == "qrcode_qr_option_text") SetOptionText(o.qrcode_qr_option_text, value);
    if (key == "barcode_barcode_option_text") SetOptionText(o.barcode_barcode_option_text, value);
  }
}

void ReadScriptOptionsFile(ScriptOptions& options) {
  const std::string path = PrefsFilePath(kScriptOptionsFile);
  std::string text;
  // An empty path (no data folder) or a failed read leaves the options untouched.
  if (path.empty() || !ReadFileBytes(path.c_str(), text)) return;
  ApplyScriptOptionsText(text, options);
}

bool WriteScriptOptionsFile(const ScriptOptions& options) {
  // An empty path makes WriteSettingsFile return false without touching any file.
  return WriteSettingsFile(PrefsFilePath(kScriptOptionsFile), ScriptOptionsText(options));
}

}  // namespace datamerge
