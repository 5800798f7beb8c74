#pragma once
// How the installer reads the bytes of a text: which bytes lead a double-byte character. A
// text is read by the code page of where it came from, never by the module that reads it: the
// setup script's own lines by the script's language; a name the system gives (a shell folder,
// the host folder found, the directory box's text, a listed file, the program's own path) and
// every path or line handed to the system (a script token once read, its escapes undone) by
// the system's code page, as the system itself reads it. An English script on a Japanese
// system so still finds the folder C:\Users\圭, whose second byte is that of a backslash.

#include <cstddef>
#include <string_view>

namespace cairnset {

enum class Reading {
  kScript,  // the script's language: Japanese 0x81-0x9F and 0xE0-0xFC lead, Korean 0x81-0xFE, English none
  kSystem,  // the system's code page
};

// Whether the byte leads a double-byte character in that reading.
bool IsLeadByte(unsigned char byte, Reading reading);
// The bytes of the character at `at`: 2 for a lead byte with a byte after it, else 1. Texts
// are read from their start, so that a second byte equal to "\" (表 is 0x95 0x5C) is never
// taken for a backslash.
int CharBytes(std::string_view text, std::size_t at, Reading reading);
// Where the last backslash that is a character of its own stands; npos when there is none.
std::size_t LastBackslash(std::string_view text, Reading reading);
// Whether the text's last character is a backslash.
bool EndsWithBackslash(std::string_view text, Reading reading);
// Copies text into a field of size bytes, cut to size - 1 on a character boundary.
void CopyText(char* field, int size, const char* text, Reading reading);

// Whether the text is the word, which is plain ASCII, with the case of its letters ignored. No
// byte of a double-byte character equals an ASCII letter of the word where the text is the
// word, so this needs no reading.
bool IsWord(std::string_view text, std::string_view word);
// Whether two texts of the system are equal with ASCII letters compared ignoring case; their
// double-byte characters, read in the system's code page, compare byte for byte (the second
// bytes of 똂 and 똠, C and c, are no letters). For lines of the start-up files.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Whether two texts of the system name the same thing as the system compares names: read in
// its code page, letters compared upper-cased, full-width, Greek and Cyrillic ones too
// (ＤＡＴＡ and ｄａｔａ are one name; 똂 and 똠, whose second bytes are C and c, are two).
bool SameName(std::string_view a, std::string_view b);

}  // namespace cairnset
