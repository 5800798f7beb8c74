// The start-up file editor on any text and any line: the input is split at its first NUL
// into the file's text and the line (or folder); the second byte picks the edit. The last edit
// runs on AUTOEXEC.BAT in the sandbox, in text mode.
// Checked: a deletion never grows the text; an added line stands in the text; adding a line or
// a path entry a second time changes nothing, since the first is found by its key.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <filesystem>
#include <fstream>

#include "installer/ConfigLines.h"
#include "installer/SetupState.h"
#include "installer/SystemFiles.h"
#include "win/testing/WinScript.h"

using namespace cairnset;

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
  // A line is found again by its key: one line with a key of its own.
  const bool oneLine = line.find_first_of("\r\n") == std::string::npos && !LineKey(delimiter, line).empty();
  if (edit == 0 && oneLine) {
    if (text.find(line) == std::string::npos) std::abort();
    std::string again = text;
    AddConfigLine(again, delimiter, section, line.c_str());
    if (again != text) std::abort();
  }
  if (edit == 2 && oneLine) {
    std::string again = text;
    AddPathEntry(again, line.c_str());
    if (again != text) std::abort();
  }
  return 0;
}
