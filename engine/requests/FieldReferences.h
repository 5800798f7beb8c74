// Field references of a frame script: each column title in square brackets is replaced by the
// value that FOLIX2 gives for the requested record over the field channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/Types.h"

// Bytes of a field name that are sent, before percent coding.
inline constexpr std::size_t kFieldNameMax = 255;

// The field name at the start of text: up to the first "]", at most kFieldNameMax bytes and
// never ending inside a UTF-8 character.
std::string FieldNameAt(const char* text);

// Asks for the value of the field named at the start of text (the text after a "[") in a
// record; none when no parameter block can be had or nobody answers with a value.
std::optional<std::string> RequestFieldValue(int32_t record, const char* text);

// The script with every answered reference replaced by its value; a reference without an answer
// stays as it stands. An unclosed reference with a value ends the text after the value.
std::string FillFieldReferences(const std::string& script, int32_t record);
// The same with the values answered by value (given the text after each "[").
using FieldValueSource = std::function<std::optional<std::string>(const char* text)>;
std::string FillFieldReferences(const std::string& script, const FieldValueSource& value);

// Reads the frame's script (moving one found in the text or in FXTag into the script tags),
// fills its references and makes the result the frame's whole text, a yen sign becoming a
// backslash. Nothing happens to a frame without a script. False, with the frame and its tags
// left as they were, when the script is longer than kFrameScriptMax bytes.
bool ApplyFrameScript(ArtHandle art, int32_t record);
