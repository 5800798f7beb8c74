// The start-up file editor on any text and any line: the input is split at its first NUL
// into the file's text and the line (or folder); the second byte picks the edit. The last edit
// runs on AUTOEXEC.BAT in the sandbox, in text mode.
// Checked: a deletion never grows the text; an added line or folder stands in the text; adding a
// line or a path entry (a folder without ";" inside) a second time changes nothing, since the
// first is found by its key.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <filesystem>
#include <fstream>

#include "installer/commands/ConfigLines.h"
#include "installer/SetupState.h"
#include "installer/commands/SystemFiles.h"
#include "win/testing/WinScript.h"

using namespace cairnset;

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int edit = data[0] % 7;
  const char* section = data[1] & 1 ? "Fonts" : nullptr;
  std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  std::size_t split = input.find('\0');
  std::string text = input.substr(0, split);
  std::string line = split == std::string::npos ? std::string("X=1") : input.substr(split + 1);
  line = line.substr(0, line.find('\0'));
  char delimiter = data[1] & 2 ? ' ' : '=';
  LineKey(delimiter, line);
  std::string before = text;
  switch (edit) {
    case 0: AddConfigLine(text, delimiter, section, line.c_str()); break;
    case 1: DeleteConfigLine(text, delimiter, section, line.c_str()); break;
    case 2: AddPathEntry(text, line.c_str()); break;
    case 3: DeletePathEntry(text, line.c_str()); break;
    case 4:
      AddConfigLine(text, delimiter, section, line.c_str());
      DeleteConfigLine(text, delimiter, section, line.c_str());
      break;
    case 6: {
      if (g_setup == nullptr) CreateSetupState(nullptr);
      const auto host = win::WinScript::HostPath("C:\\AUTOEXEC.BAT");
      std::filesystem::remove(win::WinScript::HostPath("C:\\AUTOEXEC.ADD"));
      std::ofstream(host, std::ios::binary | std::ios::trunc) << text;
      if (data[1] & 4)
        DeleteConfigLineFromFile(kAutoexecBat, section, line.c_str());
      else
        AddConfigLineToFile(kAutoexecBat, section, line.c_str());
      if (win::WinScript::OpenHandleCount() != 0) std::abort();
      return 0;
    }
    default:
      AddPathEntry(text, line.c_str());
      AddPathEntry(text, line.c_str());
      DeletePathEntry(text, line.c_str());
      break;
  }
  // A deletion never grows the text.
  if ((edit == 1 || edit == 3) && text.size() > before.size()) std::abort();
  // A line is found again by its key: one line with a key of its own (in a section, a line that
  // begins with "[" is the next section's header).
  const bool oneLine = line.find_first_of("\r\n") == std::string::npos && !LineKey(delimiter, line).empty() &&
                       !(section != nullptr && !line.empty() && line[0] == '[');
  if (edit == 0 && oneLine) {
    if (text.find(line) == std::string::npos) std::abort();
    std::string again = text;
    AddConfigLine(again, delimiter, section, line.c_str());
    if (again != text) std::abort();
  }
  if (edit == 2 && line.find_first_of("\r\n") == std::string::npos) {
    // The folder stands in the text, without its final ";" (a listed one may differ in case).
    std::string entry = line;
    if (!entry.empty() && entry.back() == ';') entry.pop_back();
    if (Upper(text).find(Upper(entry)) == std::string::npos) std::abort();
    // A folder with a ";" inside is two entries of the PATH line, not one to be found again.
    if (entry.find(';') == std::string::npos) {
      std::string again = text;
      AddPathEntry(again, line.c_str());
      if (again != text) std::abort();
    }
  }
  return 0;
}
