// The children of an art through the engine's art suite, frontmost first: what the engine's tests
// compare drawn and rebuilt art by.
#pragma once

#include <vector>

#include "frame/Suites.h"

inline std::vector<ArtHandle> Children(ArtHandle art) {
  std::vector<ArtHandle> out;
  ArtHandle child = nullptr;
  for (sAIArt->GetArtFirstChild(art, &child); child != nullptr; sAIArt->GetArtSibling(child, &child))
    out.push_back(child);
  return out;
}
