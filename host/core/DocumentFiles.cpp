/*
 * Registers two built-in events, save and close, that act on the current document, and opens
 * document files from a Windows-style path. Saving writes to the document's own path and, on
 * success, calls the one saved listener. Closing saves first only when its parameters carry a true
 * save flag, and if that save fails it returns the error without closing. Opening and closing both
 * resync the document windows.
 */
#include "host/core/DocumentFiles.h"

#include <utility>

#include "host/core/Alerts.h"
#include "host/core/DocumentWindows.h"
#include "host/core/Events.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Text.h"
#include "host/io/JsonDocument.h"
#include "sdk/FourCC.h"

#ifdef FOLIX_HOST_WINSHIM
#include "win/testing/WinScript.h"
#endif

namespace host {
namespace {

constexpr ActionKey kSaveKey = FourCC("save");
constexpr HostErr kCantWriteErr = FourCC("WRIT");

std::function<void(const doc::Document&)>& SavedListener() {
  static std::function<void(const doc::Document&)> listener;
  return listener;
}

HostErr SaveCurrent() {
  doc::Document* d = doc::documents().current();
  if (d == nullptr) return kMissingErr;
  // A document with no path cannot be saved here, and no prompt asks for one.
  if (d->path.empty()) return kBadParameterErr;
  std::string error;
  if (!io::SaveDocumentFile(*d, d->path, &error)) {
    // The host tells why, as its own save would in a box; the file stays as it was.
    RecordAlert(Alert::kError, error);
    return kCantWriteErr;
  }
  if (SavedListener()) SavedListener()(*d);
  return kNoErr;
}

const bool registered =
    RegisterBuiltinEvent("adobe_saveDocument", [](ActionParamBlock, int32_t) { return SaveCurrent(); }) &&
    RegisterBuiltinEvent("adobe_closeDocument", [](ActionParamBlock parameters, int32_t) -> HostErr {
      doc::Document* d = doc::documents().current();
      if (d == nullptr) return kMissingErr;
      const ParamBlockData* data = FindParamBlock(parameters);
      const ParamEntry* save = data != nullptr ? data->Find(kSaveKey) : nullptr;
      // A missing or false save entry closes without saving.
      if (save != nullptr && save->Boolean())
        if (HostErr err = SaveCurrent(); err != kNoErr) return err;
      doc::documents().close(d);
      SyncDocumentWindows();
      return kNoErr;
    });

}  // namespace

doc::Document* OpenDocumentAt(const std::u16string& windowsPath, std::string* error) {
  std::filesystem::path file;
#ifdef FOLIX_HOST_WINSHIM
  file = win::WinScript::HostPath(Utf16ToUtf8(windowsPath));
#else
  file = Utf16ToUtf8(windowsPath);
#endif
  if (file.empty()) {
    if (error != nullptr) *error = "no path of the sandbox";
    return nullptr;
  }
  doc::Document* d = io::LoadDocumentFile(file, error);
  if (d == nullptr) return nullptr;
  // Only a loaded document becomes current; on failure the current document stays as it was and
  // the loader's error is passed back.
  doc::documents().setCurrent(d);
  SyncDocumentWindows();
  return d;
}

void SetDocumentSavedListener(std::function<void(const doc::Document&)> listener) {
  SavedListener() = std::move(listener);
}

}  // namespace host
