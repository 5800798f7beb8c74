// Barcodes and two-dimensional codes, made by the outside code plug-ins through their action
// events: the parameter block from the element's code parameters, one play with dialogs off, and
// the new topmost art of the current layer taken as the code.
#pragma once

#include <cstdint>

#include "engine/layout/LayoutElements.h"
#include "sdk/Types.h"

inline constexpr char kQrCodeEvent[] = "Dotquarry_QRCode";
inline constexpr char kBarcodeEvent[] = "Barquill_BarCode";

// The symbology name sent for barcode types 1 to 29; null for any other.
const char* BarcodeTypeName(int16_t type);

// The topmost art of the current layer (the first child of its first art), or null.
ArtHandle TopmostLayerArt();

// Plays the element's event (type 101 the code, 1 to 29 a barcode) and returns the art it left
// on top of the current layer, its unpainted bounding path removed unless SHOWBOUNDS is set and
// its CMYK black turned into COLOR when one is given. Null when nothing new was made.
ArtHandle MakeCodeArt(const LayoutElement& element);
