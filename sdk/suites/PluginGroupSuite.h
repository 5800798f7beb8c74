// Plug-in art: an art whose edit art (a group the owner edits) gives its result art (what is
// drawn). The stand-in's result art is a copy of the edit art, made anew whenever the edit art
// has changed since the last copy.
#pragma once

#include <cstdint>

#include "sdk/Types.h"

inline constexpr char kPluginGroupSuiteName[] = "AI Plugin Group Suite";
inline constexpr int32_t kPluginGroupSuiteVersions[] = {6};

typedef struct PluginGroupOpaque* PluginGroupHandle;

typedef struct PluginGroupSuite {
  // Registers a kind of plug-in art; 'PARM' for an empty or taken name.
  int32_t (*AddPluginGroup)(PluginRef plugin, const char* name, PluginGroupHandle* group);
  // 'MISS' when no kind has the name (registered, or found in an open document).
  int32_t (*GetPluginGroupByName)(const char* name, PluginGroupHandle* group);
  int32_t (*GetPluginGroupName)(PluginGroupHandle group, char* name, int32_t max);
  // New plug-in art with an empty edit group, placed by a PaintOrder.
  int32_t (*NewPluginArt)(PluginGroupHandle group, int16_t order, ArtHandle relative, ArtHandle* art);
  int32_t (*GetPluginArtGroup)(ArtHandle art, PluginGroupHandle* group);
  // The edit group; it is no child in the tree (its parent is null).
  int32_t (*GetPluginArtEditArt)(ArtHandle art, ArtHandle* edit);
  // Takes a group out of the tree as the new edit art; the old one is disposed.
  int32_t (*SetPluginArtEditArt)(ArtHandle art, ArtHandle edit);
  // The result group, refreshed first when the edit art has changed.
  int32_t (*GetPluginArtResultArt)(ArtHandle art, ArtHandle* result);
  // Opaque bytes the owner keeps with the art.
  int32_t (*GetPluginArtDataCount)(ArtHandle art, uint32_t* count);
  int32_t (*GetPluginArtData)(ArtHandle art, void* data, uint32_t count);
  int32_t (*SetPluginArtData)(ArtHandle art, const void* data, uint32_t count);
  // Two numbers the owner keeps with the art; second may be null when read.
  int32_t (*GetPluginArtVersion)(ArtHandle art, int32_t* version, int32_t* second);
  int32_t (*SetPluginArtVersion)(ArtHandle art, int32_t version, int32_t second);
} PluginGroupSuite;
