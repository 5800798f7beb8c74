// Measuring of inline objects during the layout's size pass: images are placed from their files,
// barcodes and codes made by their plug-ins (each kept in the element until the placement moves
// it), outside objects and stored art only measured, charts and empty sources given a default.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"
#include "sdk/Types.h"

// Size of objects that have no size of their own (charts, empty sources).
inline constexpr double kDefaultObjectSize = 32;

// Makes or measures the element's art and sets its W and H; a limit of 0 or less is no limit.
// Every measuring starts from the asked size, so a table that measures again gets the same
// answer for the same room; in vertical writing W and H come back exchanged.
void MeasureInlineGraphic(int16_t element, double maxWidth, double maxHeight);

// The size rules: the natural size of bounds under the element's ROTATE and SCALE, kept within
// the limits and fitted to the asked width and height (0: not asked). The element's W and H
// change only to a size greater than 0; a natural size of 0 that a rule would divide by leaves
// the asked size.
void ApplySizeRules(LayoutElement& element, const RealRect& bounds, double maxWidth, double maxHeight,
                    double askedWidth, double askedHeight);

// True for a source that begins with "FILE://" (letters folded).
bool IsFileSource(const char* source);

// Where an object tag's art comes from, by its body, the first that applies: a FILE:// source is
// a picture file; a two-dimensional code, or a barcode of a known type with data, is made by its
// code maker; a source of an outside object kind by that object's maker; a chart is drawn; any
// other source names a stored item of the art database; anything else has none.
enum class ObjectSource { kPicture, kCode, kOutsideObject, kChart, kStoredItem, kNone };
ObjectSource ObjectSourceOf(const ObjectTagBody& object);

// The file an image source ("FILE://" and a name) names, in the system code page, into path
// (512 bytes): a drive path as it stands, otherwise the name inside the data folder's
// QWG\IMAGE folder. False when there is no such file name (too long, or climbing out).
bool ImageFilePath(const char* source, char* path);

// Splits a stored-art source into its database and item (Shift-JIS); false when the reference is
// longer than its 511-byte buffer, has no colon or an empty part.
bool SplitStoredArtSource(const char* source, char* databaseRef, char* item);

// Art that the measuring made and no placement took (the frame's group could not be made) is
// disposed, so that it does not stay behind in the layer.
void DisposeUnplacedInlineArt();
