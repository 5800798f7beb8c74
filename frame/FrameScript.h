// The script of a text frame: UTF-8 with CR line ends, at most 2000 bytes, kept in string tags
// of 200 bytes ("folix2_script", then "folix2_script_1" to "folix2_script_9"). Older
// documents hold it as comments in the frame's own text or in the tag "FXTag".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sdk/Errors.h"
#include "sdk/suites/DocTypes.h"

inline constexpr std::size_t kFrameScriptMax = 2000;
inline constexpr std::size_t kFrameScriptPiece = 200;
inline constexpr char kScriptTag[] = "folix2_script";
inline constexpr char kOldScriptTag[] = "FXTag";

// 0 when the art has a script, which is copied into buffer (kFrameScriptMax + 1 bytes) when
// one is given; non-zero when it has none. A longer script is cut at the last whole character
// that fits, and cut (when given) says so. Uses the art, tag, text frame and text range suites.
HostErr ReadFrameScript(ArtHandle art, char* buffer, bool* cut = nullptr);
// Stores a script on an unlocked text frame and removes the pieces it no longer needs. A
// script that was cut on reading must not be stored: its tail would be lost.
void WriteFrameScript(ArtHandle art, const char* script);

// Rewrites the comment forms of a script ("<!--folix:image-->", "<!--folix:barcode ...-->",
// "<!--Name-->") as markup and field references; the result is cut to kFrameScriptMax bytes,
// on a character boundary.
std::string ConvertTagCommentsText(std::string_view text);
// In place; text holds at least kFrameScriptMax + 1 bytes.
void ConvertTagComments(char* text);
