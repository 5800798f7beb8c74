/*
 * Gives plug-ins alerts and open or save file dialogs. Alerts are recorded through RecordAlert as
 * the UTF-8 form of a stored Unicode string. Both dialogs fill a FileDialogRecord, run it with
 * RunFileDialog, and write the chosen path back into a stored file path handle.
 */
#include "sdk/suites/UserSuite.h"

#include "host/core/Alerts.h"
#include "host/core/Failures.h"
#include "host/core/FileDialogs.h"
#include "host/core/FilePaths.h"
#include "host/core/Registry.h"
#include "host/core/Text.h"
#include "host/core/UnicodeStrings.h"

namespace {

// Shared by both alert kinds. operation is the name handed to EnterCall, and an unknown string
// handle is refused before anything is recorded.
HostErr Show(host::Alert::Kind kind, const char* operation, UnicodeStringRef text) {
  if (HostErr e = host::EnterCall(kAIUserSuite, operation)) return e;
  const std::u16string* s = host::FindUnicodeString(text);
  if (s == nullptr) return kBadParameterErr;
  host::RecordAlert(kind, host::Utf16ToUtf8(*s));
  return kNoErr;
}

HostErr ErrorAlert(UnicodeStringRef text) { return Show(host::Alert::kError, "ErrorAlert", text); }
HostErr MessageAlert(UnicodeStringRef text) { return Show(host::Alert::kMessage, "MessageAlert", text); }

// Callers pass EnterCall before reaching here. The path handle is checked first, so a bad handle
// never runs a dialog. A null title or default name becomes empty, and the filter string is split
// by SplitFilterList.
HostErr FileDialog(bool save, const char* title, const char* filter, const char* defaultName, FilePathRef path) {
  std::u16string* target = host::FindFilePath(path);
  if (target == nullptr) return kBadParameterErr;
  host::FileDialogRecord record;
  record.save = save;
  record.title = title ? host::PlatformToUtf8(title) : "";
  record.filters = host::SplitFilterList(filter);
  record.defaultName = defaultName ? host::PlatformToUtf8(defaultName) : "";
  std::optional<std::string> answer = host::RunFileDialog(std::move(record));
  // An empty answer is reported as kCanceledErr and leaves the target path with its old value.
  if (!answer) return kCanceledErr;
  *target = host::Utf8ToUtf16(*answer);
  return kNoErr;
}

HostErr GetFileDialog(const char* title, const char* filter, FilePathRef path) {
  if (HostErr e = host::EnterCall(kAIUserSuite, "GetFileDialog")) return e;
  // The open dialog passes no default name, so the record's defaultName stays empty.
  return FileDialog(false, title, filter, nullptr, path);
}

HostErr PutFileDialog(const char* title, const char* filter, const char* defaultName, FilePathRef path) {
  if (HostErr e = host::EnterCall(kAIUserSuite, "PutFileDialog")) return e;
  return FileDialog(true, title, filter, defaultName, path);
}

const UserSuite kTable = {ErrorAlert, MessageAlert, GetFileDialog, PutFileDialog};
const bool registered = host::RegisterSuite(kAIUserSuite, &kTable);

}  // namespace
