// SVG picture of a document, for people and the demo: paths with fill and stroke,
// one <text> per glyph run with a position for every glyph, placed and raster art as <image>
// with the image bytes in a data: URI.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "host/doc/Document.h"

namespace host::io {

std::string ExportSvg(const host::doc::Document& doc);
// Writes the same text as it walks the document, without holding it whole.
void ExportSvg(const host::doc::Document& doc, std::ostream& out);
bool ExportSvgFile(const host::doc::Document& doc, const std::filesystem::path& file, std::string* error);

}  // namespace host::io
