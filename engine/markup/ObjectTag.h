// The inline-object tags of the layout side (IMG, BARCODE, the outside objects and the charts):
// their common attributes, the source text, the barcode and code parameters and an image's
// colour pairs.
#pragma once

#include <cstdint>

struct ObjectTagBody;

// True for the nine object tag words (upper-cased).
bool IsObjectTagWord(const char* word);

// The barcode type of an upper-cased TYPE name: 1 to 29, 101 for QRCODE, 0 for anything else
// (a number names no type).
int16_t BarcodeTypeByName(const char* name);
// The standard module of a barcode type in points; 1 for a type that has none.
double BarcodeModule(int16_t type);

// Fills object (cleared first) from the attribute text of an object tag word. The texts and the
// colour-pair list it allocates belong to the body (ReleaseObjectBody).
void ParseObjectTag(const char* word, const char* attributes, ObjectTagBody* object);
