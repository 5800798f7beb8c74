// Reading a text frame's styled characters into the inline character list, and the record
// fields that the reader and the writer of merged text share.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/markup/InlineChars.h"
#include "sdk/suites/DocTypes.h"
#include "sdk/text/TextTypes.h"

// The list's count is 16-bit: a longer story is read up to this many characters, and is not
// merged (its tail would be lost).
inline constexpr int kMergeListMax = 32767;
inline constexpr int kSetNameField = 128;

// One character of a story as the reader gives it: where it stands in the story (in UTF-16
// units), its text in the engine charset (empty when it has none) and its features.
struct StoryCharacter {
  int32_t offset;
  int32_t units;  // 2 for a surrogate pair
  const char* text;
  const InlineStyleRecord& style;
  const InlineParaRecord& para;
};
// Returns false to stop reading.
using StoryCharacterVisitor = std::function<bool(const StoryCharacter&)>;

// Hands every character of the frame (of its whole story when it is threaded) to visit, in
// order, a surrogate pair as one character. False when visit stopped before the end.
bool ReadStoryCharacters(ArtHandle frame, bool threaded, int charset, const StoryCharacterVisitor& visit);

// The characters of the frame (of its whole story when it is threaded), each with its interned
// character and paragraph style. A surrogate pair is one character. Returns a malloc'd block
// of *count entries and one all-zero entry beyond them (null only when no memory is had).
// tooLong (when given) says whether characters beyond kMergeListMax were left unread.
CharEntry* ReadFrameCharacters(ArtHandle frame, bool threaded, int charset, int16_t* count,
                               bool* tooLong = nullptr);

// A kinsoku or moji-kumi set name as the records hold it: at most 63 bytes of UTF-8, zero fill.
void SetNameField(const TextUnit* name, int32_t length, char (&field)[kSetNameField]);

// The host's name of a kinsoku or moji-kumi set in that form; false when it cannot be read.
bool KinsokuSetName(KinsokuRef set, char (&field)[kSetNameField]);
bool MojiKumiSetName(MojiKumiRef set, char (&field)[kSetNameField]);

// A host colour record copied member by member over zero bytes, so that records holding it
// compare equal byte for byte.
void CopyColour(FxColor* destination, const FxColor& source);
