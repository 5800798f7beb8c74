// The names of colour, art and frame kinds in the document file, shared by its reader and writer,
// and how deep the file nests.
#pragma once

namespace host::io {

inline constexpr const char* kColorKinds[] = {"none", "gray", "cmyk", "rgb", "spot", "pattern", "gradient"};
inline constexpr const char* kArtTypes[] = {"unknown", "group", "path", "compoundPath", "placed",
                                            "raster",  "plugin", "mesh", "text"};
inline constexpr const char* kFrameKinds[] = {"point", "area", "path"};

// Art nests at most this many levels: the art of a layer or of a pattern is level 1, the art in
// a group, the edit and result groups of plug-in art and the path of a text one level more. The
// reader refuses deeper art and the writer never writes it, so that every saved file opens again.
inline constexpr int kMaxArtDepth = 256;
// The deepest text the reader parses: art of level n lies at most 2n + 3 levels down (the
// document, "layers", the layer, then each level an "art" list and its entry), and holds at most
// seven more (a mesh node's segment's control point). Nothing outside art nests as deep.
inline constexpr int kMaxJsonDepth = 2 * kMaxArtDepth + 10;

}  // namespace host::io
