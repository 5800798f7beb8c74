#pragma once
// The installer's texts: the static table of three language blocks, and the catalogue block
// that holds the chosen language's texts (and the install-set descriptors) by key.

#include <cstdint>

namespace cairnset {

constexpr int kCatalogRows = 216;  // three blocks of 72 rows, each ending with two empty rows
constexpr int kCatalogTextSize = 128;

struct CatalogRow {
  int16_t key;  // Japanese key; English key + 100; Korean key + 500; 0 for an empty row
  char text[kCatalogTextSize];
};

extern const CatalogRow MessageCatalog[kCatalogRows];

// Copies the text of a key of the static table into text (at most size - 1 bytes and a NUL;
// never past a double-byte character). Returns the length copied; an unknown key gives "".
int LookupMessage(int key, char* text, int size);

// Appends a record to the catalogue block of g_setup. AddCatalogMessage stores the text of
// key + language offset under key and stores nothing when that key has no text. Both return
// false when memory runs out or there is no state.
bool AddCatalogMessage(int key);
bool AddCatalogText(int key, const char* text);

// The first record of the key in the catalogue block, copied into text (kTextSize bytes);
// "" when there is none. Returns the length.
int GetMessageText(int key, char* text);

// The start-up load: keys 101 to 106 and 1001 to 1049 of the chosen language.
void LoadCatalogMessages();

}  // namespace cairnset
