// What the document file's reader and writer share: the names of colour, art and frame kinds,
// and the UTF-8 check that decides whether bytes are saved as text or as hex.
#pragma once

#include <string_view>

namespace host::io {

inline constexpr const char* kColorKinds[] = {"none", "gray", "cmyk", "rgb", "spot", "pattern", "gradient"};
inline constexpr const char* kArtTypes[] = {"unknown", "group", "path", "compoundPath", "placed",
                                            "raster",  "plugin", "mesh", "text"};
inline constexpr const char* kFrameKinds[] = {"point", "area", "path"};

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool ValidUtf8(std::string_view s);

}  // namespace host::io
