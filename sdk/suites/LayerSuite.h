// Layers of the current document. Titles are UTF-8.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr char kLayerSuiteName[] = "AI Layer Suite";
inline constexpr int32_t kLayerSuiteVersions[] = {12, 13};

typedef struct LayerSuite {
  int32_t (*CountLayers)(int32_t* count);
  // index 0 is the topmost layer.
  int32_t (*GetNthLayer)(int32_t index, LayerHandle* layer);
  // 'MISS' when no layer has this title.
  int32_t (*GetLayerByTitle)(LayerHandle* layer, const char* title);
  // Copies at most max - 1 bytes and a NUL.
  int32_t (*GetLayerTitle)(LayerHandle layer, char* title, int32_t max);
  int32_t (*SetLayerTitle)(LayerHandle layer, const char* title);
  int32_t (*GetLayerVisible)(LayerHandle layer, uint8_t* visible);
  int32_t (*SetLayerVisible)(LayerHandle layer, uint8_t visible);
  int32_t (*GetLayerEditable)(LayerHandle layer, uint8_t* editable);
  int32_t (*SetLayerEditable)(LayerHandle layer, uint8_t editable);
  int32_t (*GetCurrentLayer)(LayerHandle* layer);
  int32_t (*SetCurrentLayer)(LayerHandle layer);
  // The layer's group; its first child is the topmost art of the layer.
  int32_t (*GetFirstArtOfLayer)(LayerHandle layer, ArtHandle* group);
  // A new layer placed above (kPlaceAbove) or below (kPlaceBelow) another; with no
  // other layer given, the new one becomes the topmost or the bottommost.
  int32_t (*InsertLayer)(LayerHandle relative, int16_t order, LayerHandle* layer);
} LayerSuite;
