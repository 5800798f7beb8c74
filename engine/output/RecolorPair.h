// One colour replacement of a placed object: every colour of its art that matches `from` takes
// `to`. Neither side of a stored pair has kind 0.
#pragma once

#include "engine/markup/ColourSpec.h"

struct RecolorPair {
  ColourSpec from;
  ColourSpec to;
};
