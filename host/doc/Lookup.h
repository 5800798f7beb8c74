// Handle lookups shared by the host's document and art suites.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/doc/Document.h"
#include "sdk/Errors.h"

namespace host::doc {

inline Art* findArt(ArtHandle h) { return documents().art(handleValue(h)); }
inline Layer* findLayer(LayerHandle h) { return documents().layer(handleValue(h)); }
// The art of a handle when it is of the given type, else null.
inline Art* findArtOfType(ArtHandle h, int16_t type) {
  Art* a = findArt(h);
  return a && a->type == type ? a : nullptr;
}
inline ArtHandle artHandle(const Art* a) { return a ? toHandle<ArtHandle>(a->handle) : nullptr; }
inline LayerHandle layerHandle(const Layer* l) { return l ? toHandle<LayerHandle>(l->handle) : nullptr; }

// Copies at most max - 1 bytes and a NUL; 'PARM' without room for the NUL.
inline HostErr copyOut(std::string_view s, char* out, int32_t max) {
  if (!out || max <= 0) return kBadParameterErr;
  size_t n = std::min(s.size(), static_cast<size_t>(max - 1));
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return kNoErr;
}

// A boolean member of a found object as the suites pass it (0 or 1); 'PARM' for no object.
template <typename T>
HostErr getFlag(T* object, uint8_t* out, bool T::*flag) {
  if (!object || !out) return kBadParameterErr;
  *out = object->*flag ? 1 : 0;
  return kNoErr;
}
template <typename T>
HostErr setFlag(T* object, uint8_t value, bool T::*flag) {
  if (!object) return kBadParameterErr;
  object->*flag = value != 0;
  return kNoErr;
}

}  // namespace host::doc
