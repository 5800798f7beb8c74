// FOLIX2Script's options and their file "\Prefs\FOLIX2Script.ini": 18 lines written whole in a
// fixed order, read with the settings-line rules. FOLIX2 reads place_linkimage from the same file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamerge {

inline constexpr char kScriptOptionsFile[] = "FOLIX2Script.ini";
inline constexpr std::size_t kOptionTextSize = 80;  // bytes with the NUL

struct ScriptOptions {
  int16_t objtype = 0;  // 0 barcode, 1 QR code
  int16_t horizontal_alignment = 0;  // 0 left, 1 centre, 2 right
  int16_t vertical_alignment = 0;    // 0 top, 1 middle, 2 bottom
  int16_t place_linkimage = 1;
  int16_t qrcode_qr_ecclevel = 1;    // 0 L, 1 M, 2 Q, 3 H
  int16_t qrcode_qr_version = 0;     // 0 automatic
  int16_t qrcode_qr_encodemode = 0;  // 0 automatic, 1 numeric, 2 alphanumeric, 3 binary, 4 kanji, 5 mixed
  int16_t qrcode_qr_showhrtext = 1;
  float qrcode_qr_cellsize = 0.5f;  // mm
  char qrcode_qr_option_text[kOptionTextSize] = {};  // UTF-8
  int16_t barcode_barcode_type = 0;  // 0 to 28
  int16_t barcode_barcode_toji = 0;
  float barcode_barcode_size = 1.0f;          // magnification
  float barcode_barcode_trunc_height = 5.0f;  // mm
  char barcode_barcode_option_text[kOptionTextSize] = {};  // UTF-8
  int16_t barcode_barcode_fuse_ocr_text = 1;
  int16_t barcode_barcode_fuse_check_digit = 1;
  int16_t barcode_barcode_fuse_trunc_height = 0;
};

// The file's 18 lines, each ended by CR LF; texts stand between double quotes as they are.
std::string ScriptOptionsText(const ScriptOptions& options);
// The keys the text gives replace the options: integers cut to 16 bits, texts to 79 bytes (on a
// character boundary); unknown keys are passed over, a repeated key takes its last value.
void ApplyScriptOptionsText(std::string_view text, ScriptOptions& options);

// A real as atof reads it, kept within what a float holds.
float ReadOptionReal(const std::string& text);

// Copies UTF-8 text into an option text field, cut to 79 bytes on a character boundary.
void SetOptionText(char (&field)[kOptionTextSize], std::string_view text);

// A missing or unreadable file leaves the options as they are.
void ReadScriptOptionsFile(ScriptOptions& options);
// False when the file could not be written; the old file is then kept.
bool WriteScriptOptionsFile(const ScriptOptions& options);

}  // namespace datamerge
