// The stand-in's document files: JSON of format "standin-document", version 1.
// Keys are sorted and numbers written shortest-exact, so save, load and save
// again gives the same bytes.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "host/doc/Document.h"

namespace host::io {

// Makes a new document from the text and makes it current. On error returns
// null with the reason in *error; the store is left as it was.
host::doc::Document* LoadDocument(const std::string& text, std::string* error);
host::doc::Document* LoadDocumentFile(const std::filesystem::path& file, std::string* error);

std::string SaveDocument(const host::doc::Document& doc);
// Writes the same text as it walks the document, without holding it whole.
void SaveDocument(const host::doc::Document& doc, std::ostream& out);
// False with the reason in *error when the file cannot be written.
bool SaveDocumentFile(const host::doc::Document& doc, const std::filesystem::path& file, std::string* error);

}  // namespace host::io
