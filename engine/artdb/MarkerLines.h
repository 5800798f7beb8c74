// The small line texts that marker elements carry: tag lines, placed-file lines, link-file lines
// and custom-colour text. One reader serves them all, each driven by its row of settings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sdk/suites/DocTypes.h"

// How one kind of text is cut into lines and fields.
struct MarkerLineSyntax {
  char lineEnd;               // 0: the whole text is one line
  const char* dropped;        // characters left out wherever they stand
  std::size_t lineMax;        // bytes of a line kept (0: no limit)
  bool doubledBackslash;      // inside quotes a doubled backslash stands for one
};

inline constexpr MarkerLineSyntax kTagLines = {'\r', "\t\n", 511, false};
inline constexpr MarkerLineSyntax kPlacedFileLines = {'\r', "\t\n", 255, true};
inline constexpr MarkerLineSyntax kLinkFileLines = {'\n', "\t\r", 255, true};
inline constexpr MarkerLineSyntax kCustomColorText = {0, "", 0, true};

// Fields are at most 255 bytes.
inline constexpr std::size_t kMarkerFieldMax = 255;

// The lines of a text, each cut into its fields (the first is the key). A double quote toggles
// quoting and is dropped from the fields; outside quotes blanks are dropped and an equals sign or
// comma ends a field; inside quotes backslash + r, n or t stand for CR, LF and tab. Empty lines
// and lines beginning with an apostrophe are skipped. Bytes are read one at a time, as the
// writers of these texts always have.
std::vector<std::vector<std::string>> ReadMarkerLines(const char* text, const MarkerLineSyntax& syntax);

// One pending tag of the art rebuild.
struct TagEntry {
  char type[64];
  char name[64];
  char value[256];
};

inline constexpr int kTagTableMax = 500;

// Replaces the pending tags by the tag lines of a marker text: key "Tag", then value, type and
// name; a line without a name, or past the 500th entry, is skipped.
void ParseTagLines(const char* text);

// Sets every pending tag of type "string" on the art, in order, then drops the pending tags.
void ApplyStringTags(ArtHandle art);

// Drops the pending tags.
void DropPendingTags();

// Reads the custom-colour text that follows "CustomColor" in a marker; its fields stand for
// nothing the rebuild uses. Nothing once 255 colours are held.
void ParseCustomColorLine(const char* text);
