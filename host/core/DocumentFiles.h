#pragma once
// The host's own document commands: opening a document file of the plug-ins' sandbox, and the
// built-in events "adobe_saveDocument" (the current document back to its file) and
// "adobe_closeDocument" (key 'save': save first; the previous document becomes current).
#include <functional>
#include <string>

#include "host/doc/Document.h"

namespace host {

// Reads the JSON document at the Windows path, makes it current and gives it a window.
// Null with the reason in *error when it cannot be read.
doc::Document* OpenDocumentAt(const std::u16string& windowsPath, std::string* error);

// Called after the built-in save wrote a document (the runner copies it to its output folder).
// Kept across resets; a new listener replaces the old one.
void SetDocumentSavedListener(std::function<void(const doc::Document&)> listener);

}  // namespace host
