// The names of colour, art and frame kinds in the document file, shared by its reader and writer.
#pragma once

namespace host::io {

inline constexpr const char* kColorKinds[] = {"none", "gray", "cmyk", "rgb", "spot", "pattern", "gradient"};
inline constexpr const char* kArtTypes[] = {"unknown", "group", "path", "compoundPath", "placed",
                                            "raster",  "plugin", "mesh", "text"};
inline constexpr const char* kFrameKinds[] = {"point", "area", "path"};

}  // namespace host::io
