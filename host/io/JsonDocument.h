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

// The document's file as text. What the file cannot hold (art nested deeper than a file takes, a
// number that is not finite) is refused: "" then, with the reason and its place in *error.
std::string SaveDocument(const host::doc::Document& doc, std::string* error = nullptr);
// Writes the same text as it walks the document, without holding it whole. False with the
// reason in *error when the document is refused: what reached out then is no document.
bool SaveDocument(const host::doc::Document& doc, std::ostream& out, std::string* error);
// Replaces the file whole. False with the reason in *error when the document is refused or the
// file cannot be written: whatever the file held then stays.
bool SaveDocumentFile(const host::doc::Document& doc, const std::filesystem::path& file, std::string* error);

}  // namespace host::io
