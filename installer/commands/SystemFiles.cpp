// The start-up files read and written whole in text mode, edited by the line editor; an edited
// file takes the old one's place only when it is whole.

#include "installer/commands/SystemFiles.h"

#include <windows.h>
#include <crtfile.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/commands/ConfigLines.h"
#include "installer/commands/FileBeside.h"
#include "installer/commands/RunNotes.h"
#include "installer/script/ScriptLines.h"
#include "installer/SetupState.h"

namespace cairnset {
namespace {

constexpr long kRoom = 1032;  // what an edit may add to the file

struct Fixed {
  const char* path;
  const char* name;
  const char* fallback;
  char delimiter;
};

const Fixed kFiles[] = {
    {"$R\\\\CONFIG.SYS", "CONFIG.SYS", "CONFIG.ADD", '='},
    {"$R\\\\AUTOEXEC.BAT", "AUTOEXEC.BAT", "AUTOEXEC.ADD", ' '},
    {"$W\\\\WIN.INI", "WIN.INI", "WIN.ADD", '='},
    {"$W\\\\SYSTEM.INI", "SYSTEM.INI", "SYSTEM.ADD", '='},
};

std::string Expand(const char* scriptText) {
  char path[kTextSize];
  int position = 0;
  NextToken('\0', position, scriptText, path);
  return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Fallback(const std::string& path) {
  return path.size() >= 3 ? path.substr(0, path.size() - 3) + "ADD" : path;
}

// Reads the file whole (CR LF as LF) and lets the edit change the text, which goes into a new
// file beside the old one; that takes the old one's place only when it is whole. A file that
// cannot be read or written whole stays as it was, and the command fails.
void EditFile(StartupFile file, bool fallback, const std::function<void(std::string&)>& edit) {
  std::string path = Expand(kFiles[file].path);
  bool exists = Exists(path);
  if (!exists) {
    if (!fallback) return;
    path = Fallback(path);
    exists = Exists(path);
  }
  std::string text;
  if (exists) {
    CRT_FILE* in = crt_fopen(path.c_str(), "r");
    if (in == nullptr) {
      NoteFailed(path + " could not be opened");
      return;
    }
    long length = crt_filelength(in);
    std::vector<char> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + kRoom);
    text.assign(buffer.data(), crt_fread(buffer.data(), 1, buffer.size() - 1, in));
    // A read that stopped short of the end would write back a cut file.
    const bool whole = length >= 0 && crt_ftell(in) == length;
    crt_fclose(in);
    if (!whole) {
      NoteFailed(path + " could not be read whole: it stays as it was");
      return;
    }
  }
  edit(text);
  FileBeside edited(path);
  CRT_FILE* out = edited.Path().empty() ? nullptr : crt_fopen(edited.Path().c_str(), "w");
  bool written = out != nullptr && (text.empty() || crt_fwrite(text.data(), 1, text.size(), out) == text.size());
  if (out != nullptr) written = crt_fclose(out) == 0 && written;
  const DWORD old = exists ? GetFileAttributesA(path.c_str()) : INVALID_FILE_ATTRIBUTES;
  if (!written || !edited.Replace()) {
    NoteFailed(path + " could not be written: it stays as it was");
    return;
  }
  // The new file keeps the marks of the old one, as a file written over in place would.
  const DWORD marks = old == INVALID_FILE_ATTRIBUTES ? 0 : old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  if (marks != 0) SetFileAttributesA(path.c_str(), marks);
}

}  // namespace

const char* StartupFilePath(StartupFile file) { return kFiles[file].path; }
const char* StartupFileName(StartupFile file) { return kFiles[file].name; }
const char* StartupFallbackName(StartupFile file) { return kFiles[file].fallback; }

void AddConfigLineToFile(StartupFile file, const char* section, const char* line) {
  EditFile(file, true, [&](std::string& text) { AddConfigLine(text, kFiles[file].delimiter, section, line); });
}

void DeleteConfigLineFromFile(StartupFile file, const char* section, const char* line) {
  EditFile(file, false, [&](std::string& text) { DeleteConfigLine(text, kFiles[file].delimiter, section, line); });
}

void AddPathEntryToFile(const char* folder) {
  EditFile(kAutoexecBat, true, [&](std::string& text) { AddPathEntry(text, folder); });
}

void DeletePathEntryFromFile(const char* folder) {
  EditFile(kAutoexecBat, false, [&](std::string& text) { DeletePathEntry(text, folder); });
}

}  // namespace cairnset
