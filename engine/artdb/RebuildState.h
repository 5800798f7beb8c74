// The state of one rebuild, shared by the walk over the element list and the element builders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/suites/DocTypes.h"

inline constexpr int kGroupStackSize = 1024;
inline constexpr int kPatternSources = 1024;

struct RebuildState {
  const char* database = nullptr;
  int32_t record = 0;
  ArtHandle groups[kGroupStackSize] = {};  // 0 is the root
  int depth = 0;
  int ignoredOpens = 0;  // opens past the stack's depth, each waiting for its close
  ArtHandle patterns[kPatternSources] = {};
  int pattern = 0;  // the open pattern source, 0 outside pattern mode
  bool pluginMode = false;
  ArtHandle pluginEdit = nullptr;
  ArtHandle pluginParent = nullptr;  // the art the edit group was made in
  double xOffset = 0, yOffset = 0;   // from the alignment
  double placeX = 0, placeY = 0;     // target point plus the alignment offsets
  RealPoint softOrigin{0, 0};
  bool stop = false;
  int32_t status = 0;

  // Where new art goes: for groups and compound paths (container) the top of the group stack;
  // for other art in pattern mode the open pattern source.
  void Placement(bool container, int16_t* order, ArtHandle* relative) const {
    ArtHandle in = !container && pattern != 0 ? patterns[pattern] : groups[depth];
    *order = in != nullptr ? kPlaceInsideOnTop : kPlaceAboveAll;
    *relative = in;
  }
  // Ends the rebuild with a beep and the failing code.
  void Fail(int32_t code);
};

// One element builder per stored element type. element holds size bytes that ElementFits
// accepted.
void BuildPathElement(RebuildState& state, const unsigned char* element, std::size_t size);
void BuildRasterElement(RebuildState& state, const unsigned char* element, std::size_t size);
void BuildMeshElement(RebuildState& state, const unsigned char* element, std::size_t size);
// Sets the element header's blending mode, opacity, isolation, knockout and alpha-is-shape.
void SetStoredBlendStyle(ArtHandle art, const unsigned char* element);

// The paint of a stored pattern colour: a new host pattern whose art is the numbered source.
// False when the number is outside 1 .. 1,023, the source is missing or the host refuses.
bool StoredPatternPaint(const ArtHandle* patternSources, const unsigned char* storedColor, FxColor* color);
