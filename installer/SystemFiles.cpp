// The start-up files read and written whole in text mode, edited by the line editor.

#include "installer/SystemFiles.h"

#include <windows.h>
#include <crtfile.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/ConfigLines.h"
#include "installer/RunNotes.h"
#include "installer/ScriptLines.h"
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

// Reads the file whole (CR LF as LF), lets the edit change the text and writes it back from
// the start, cutting what is left of the old text.
void EditFile(StartupFile file, bool fallback, const std::function<void(std::string&)>& edit) {
  std::string path = Expand(kFiles[file].path);
  bool exists = Exists(path);
  if (!exists) {
    if (!fallback) return;
    path = Fallback(path);
    exists = Exists(path);
  }
  CRT_FILE* f = crt_fopen(path.c_str(), exists ? "r+" : "w+");
  if (f == nullptr) {
    NoteFailed(path + " could not be opened");
    return;
  }
  long length = crt_filelength(f);
  std::vector<char> buffer(static_cast<std::size_t>(length < 0 ? 0 : length) + kRoom);
  std::size_t got = crt_fread(buffer.data(), 1, buffer.size() - 1, f);
  std::string text(buffer.data(), got);
  edit(text);
  crt_fseek(f, 0, SEEK_SET);
  crt_fwrite(text.data(), 1, text.size(), f);
  crt_chsize(f, crt_ftell(f));
  crt_fclose(f);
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
