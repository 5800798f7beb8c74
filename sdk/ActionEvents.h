#pragma once
// Action events the host itself runs when they are played.
#include "sdk/FourCC.h"

// Saves the current document where it came from.
inline constexpr char kSaveDocumentEvent[] = "adobe_saveDocument";

// Closes the current document; the previous one becomes current.
inline constexpr char kCloseDocumentEvent[] = "adobe_closeDocument";
// Boolean: save before closing (false closes without saving).
inline constexpr int32_t kCloseDocumentSaveKey = FourCC('s', 'a', 'v', 'e');
