// The command "cairnset": the stand-in's main for the installer. It sets the machine up from
// a scenario (drives, files, hosts, processes, launches), queues the answers of the boxes and
// the folder browser and the user's input, runs WinMain headless and logs what the program
// shows: each page's controls, comment and space line, each box, each status, the change log
// and the end.

#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "installer/wizard/ListRows.h"
#include "installer/wizard/MessageBox.h"
#include "installer/commands/Executor.h"
#include "installer/commands/RunNotes.h"
#include "installer/SetupState.h"
#include "installer/script/Settings.h"
#include "installer/wizard/Wizard.h"
#include "installer/runner/Usage.h"
#include "win/testing/MachineScript.h"
#include "win/testing/RunnerFiles.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowPicture.h"
#include "win/testing/WindowScript.h"
#include "win/testing/WizardScript.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

std::ofstream g_log;
int g_missingAnswers = 0;
int g_refusedAnswers = 0;  // an answer the box could not take: the run stopped there
bool g_stopped = false;  // a second box without an answer, or one refused: nothing more is given
int g_skipped = 0;
int g_answersGiven = 0;
bool g_incomplete = false;  // the installation reported work it could not do
std::set<int> g_failedLines;    // script lines of commands that failed
std::set<int> g_emptiedLines;   // script lines of commands that a macro left without a folder
fs::path g_pictures;  // empty: no pictures
std::set<std::string> g_picturesLost;  // pictures asked for that could not be written, by name
int g_pagesShown = 0;
int g_boxesShown = 0;
// A scenario line that could not be played where the run had come (0: none), and why.
int g_refusedLine = 0;
std::string g_refusedWhy;

void Log(const std::string& line) {
  // Line by line: a run that is killed still leaves what it did.
  std::cout << line << std::endl;
  g_log << line << std::endl;
}

std::string Utf8(const char* ansi) {
  int n = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  std::vector<WCHAR> wide(static_cast<std::size_t>(n > 0 ? n : 1));
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), n);
  int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(m > 0 ? m : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, out.data(), m, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string Escaped(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// "1 box", "2 boxes".
std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// --- what the program shows ---

const char* PageName(int page) {
  switch (page) {
    case 0: return "cover";
    case 1: return "set-up";
    case 2: return "options";
    case 3: return "progress";
    case 4: return "agreement";
    default: return "page";
  }
}

// Draws the window as it is now, once what waits to be painted is painted.
void Picture(HWND window, const std::string& name) {
  if (g_pictures.empty() || window == nullptr) return;
  win::WizardScript::PaintPending();
  std::string error;
  if (!win::WindowPicture::Write(window, (g_pictures / name).string(), &error)) {
    g_picturesLost.insert(name);
    Log("picture " + name + ": " + error);
  }
}

struct Shown {
  int page = -2;
  std::string comment, space, status;
};
Shown g_shown;

std::string ControlLine(HWND c) {
  char caption[cairnset::kTextSize] = {};
  GetWindowTextA(c, caption, sizeof caption);
  std::string line = "  " + std::to_string(GetDlgCtrlID(c)) + " \"" + Escaped(Utf8(caption)) + "\"";
  if (cairnset::IsRowChecked(c)) line += " checked";
  if (!IsWindowEnabled(c)) line += " disabled";
  return line;
}

void ListPage() {
  cairnset::SetupState& s = *cairnset::g_setup;
  Log("page " + std::to_string(s.page));
  for (HWND c = GetWindow(s.mainWindow, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    Log(ControlLine(c));
    if (c == s.optionList)
      for (HWND row = GetWindow(c, GW_CHILD); row != nullptr; row = GetWindow(row, GW_HWNDNEXT)) Log("  " + ControlLine(row));
  }
}

// Whether the drawing call puts down the first line of the progress page's status.
bool StartsStatus(const win::DrawRecord& r) {
  using cairnset::g_setup;
  if (g_setup->page != 3 || r.window != g_setup->mainWindow) return false;
  const int h = g_setup->lineHeight;
  const LONG left = g_setup->frameB.left + 10, top = g_setup->frameB.top + h / 2 + 2;
  // The status area's corner, as DrawText and ExtTextOut record their clip.
  const std::size_t at = r.op == "DrawText" ? 2 : r.op == "ExtTextOut" ? 3 : 0;
  return at != 0 && r.args.size() >= at + 2 && r.args[at] == left && r.args[at + 1] == top && r.args[1] == top;
}

// The statuses the program drew since the last look, each as the page was given it (a file
// command draws one per file, several within one tick). The drawn lines do not tell it: a
// Japanese or Korean status breaks between any two characters, an English one at a blank
// that the break takes away.
std::vector<std::string> g_statusesDrawn;

// Runs a drawing of the program's; when it drew the status, keeps the text it drew it from.
template <class Draw>
void WatchStatus(Draw draw) {
  using cairnset::g_setup;
  if (g_setup == nullptr) {
    draw();
    return;
  }
  const std::string given = g_setup->status;
  std::size_t from = win::WindowScript::DrawLog().size();
  draw();
  const std::vector<win::DrawRecord>& drawn = win::WindowScript::DrawLog();
  if (from > drawn.size()) from = 0;  // the log was emptied while it drew
  for (std::size_t i = from; i < drawn.size(); ++i)
    if (g_setup != nullptr && StartsStatus(drawn[i])) {
      g_statusesDrawn.push_back(Escaped(Utf8(given.c_str())));
      return;
    }
}

// The executor draws a status at once (several within one tick) through the seam the wizard
// set; the runner puts itself between, the wizard's other seams left as they are.
void (*g_programDrawStatus)(HWND window) = nullptr;

void DrawWatchedStatus(HWND window) {
  WatchStatus([window] {
    if (g_programDrawStatus != nullptr) g_programDrawStatus(window);
  });
}

void WatchStatusDrawing() {
  cairnset::InstallSeams seams = cairnset::CurrentInstallSeams();
  if (seams.drawStatus == DrawWatchedStatus) return;
  g_programDrawStatus = seams.drawStatus;
  seams.drawStatus = DrawWatchedStatus;
  cairnset::SetInstallSeams(seams);
}

void LogStatuses() {
  for (const std::string& status : g_statusesDrawn)
    if (!status.empty() && status != g_shown.status) {
      g_shown.status = status;
      Log("status \"" + status + "\"");
    }
  g_statusesDrawn.clear();
  // Only the drawing of a watched call is looked at.
  win::WindowScript::ClearDrawLog();
}

void Observe();

// The program's own procedure of its main window, which the runner watches: after each painting
// of the window the runner looks again, so a page is seen as it first appears, before a timer
// tick changes it. It looks once the painting is over (its children are painted after it), at
// a message of its own that the program never sees.
constexpr UINT kLookAgain = WM_APP + 0x51;
WNDPROC g_programProc = nullptr;
bool g_observing = false;
bool g_lookPosted = false;

LRESULT CALLBACK WatchedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kLookAgain) {
    g_lookPosted = false;
    Observe();
    return 0;
  }
  LRESULT result = 0;
  const auto run = [&] { result = CallWindowProcA(g_programProc, window, message, wParam, lParam); };
  // A painting of the progress page draws its status too.
  if (message == WM_PAINT) WatchStatus(run);
  else run();
  if (message == WM_PAINT && !g_lookPosted) g_lookPosted = PostMessageA(window, kLookAgain, 0, 0) != FALSE;
  return result;
}

void WatchPainting(HWND main) {
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(main, GWLP_WNDPROC)) == WatchedWindowProc) return;
  g_programProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedWindowProc)));
  WatchStatusDrawing();
}

void Observe() {
  using cairnset::g_setup;
  if (g_setup == nullptr || g_setup->mainWindow == nullptr || g_observing) return;
  WatchPainting(g_setup->mainWindow);
  if (!IsWindowVisible(g_setup->mainWindow)) return;
  // Drawing a picture paints what waits to be painted, which would look again.
  struct Looking {
    Looking() { g_observing = true; }
    ~Looking() { g_observing = false; }
  } looking;
  const Shown before = g_shown;
  if (g_setup->page != g_shown.page) {
    g_shown = Shown{};
    g_shown.page = g_setup->page;
    ++g_pagesShown;
    ListPage();
  }
  std::string comment = Escaped(Utf8(g_setup->comment));
  if (comment != g_shown.comment) {
    g_shown.comment = comment;
    Log("comment \"" + comment + "\"");
  }
  if (g_setup->page == 1 || g_setup->page == 2) {
    char space[cairnset::kTextSize];
    cairnset::FormatSpaceLine(g_setup->page, space, sizeof space);
    if (space != g_shown.space) {
      g_shown.space = space;
      Log("space \"" + g_shown.space + "\"");
    }
  }
  LogStatuses();
  // The page's picture follows what it shows (the progress page: its last state, and apart
  // from it the state it first appeared in).
  const std::string name = "page-" + std::to_string(g_pagesShown) + "-" + PageName(g_shown.page);
  if (g_shown.page != before.page && g_shown.page == 3) Picture(g_setup->mainWindow, name + "-start.svg");
  if (g_shown.page != before.page || g_shown.comment != before.comment || g_shown.space != before.space ||
      g_shown.status != before.status)
    Picture(g_setup->mainWindow, name + ".svg");
}

void BoxPicture(HWND box) { Picture(box, "box-" + std::to_string(++g_boxesShown) + ".svg"); }

// Watches the program while its command timer runs (the statuses change per tick).
void Watch() {
  Observe();
  if (win::WindowScript::TimerCount() > 0)
    win::WindowScript::At(win::WindowScript::Milliseconds() + 50, Watch);
}

std::string BoxLine(const std::string& answer) {
  using cairnset::g_setup;
  std::ostringstream line;
  line << "box \"" << Escaped(Utf8(g_setup->boxCaption)) << "\" type 0x" << std::hex << g_setup->boxType << std::dec
       << " \"" << Escaped(Utf8(g_setup->boxText)) << "\" answer " << answer;
  return line.str();
}

// The script line a box came up on, for the log.
std::string WhereInScript() {
  std::string text;
  int line = cairnset::CurrentCommandLine(&text);
  if (line == 0) return "outside the script's commands";
  return "at script line " + std::to_string(line) + " \"" + Escaped(Utf8(text.c_str())) + "\"";
}

// Thrown from a box that has no answer left: the program would wait for ever (a retry box
// leads back to itself), so the run ends there.
struct RunStopped {};

// The buttons of a box as a scenario's box lines name them.
constexpr std::pair<const char*, int> kBoxButtons[] = {{"ok", 1},     {"cancel", 2}, {"abort", 3},
                                                       {"retry", 4},  {"ignore", 5}, {"yes", 6},
                                                       {"no", 7},     {"all", 1702}};

std::string ButtonWord(int id) {
  for (const auto& [name, value] : kBoxButtons)
    if (value == id) return name;
  return std::to_string(id);
}

// "abort, retry and ignore": the buttons the box shows, in their order.
std::string ButtonsOf(HWND box) {
  std::vector<std::string> words;
  for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c)) words.push_back(ButtonWord(GetDlgCtrlID(c)));
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  return out.empty() ? "no button" : out;
}

// An answer that this box cannot take (a button it does not have, a medium that does not end
// it) would lead the installer where no person could: the run ends there.
[[noreturn]] void RefuseAnswer(HWND box, const std::string& word, int scenarioLine, const std::string& why) {
  ++g_refusedAnswers;
  g_stopped = true;
  Log(BoxLine(word + " (scenario line " + std::to_string(scenarioLine) + ") refused: " + why + "; the run stops " +
              WhereInScript()));
  BoxPicture(box);
  throw RunStopped{};
}

// A scenario line that cannot be played where the run has come (an action aimed at a control of
// another kind): the run ends there, as it ends at a line that cannot be read.
[[noreturn]] void RefuseLine(int scenarioLine, const std::string& why) {
  g_refusedLine = scenarioLine;
  g_refusedWhy = why;
  g_stopped = true;
  throw RunStopped{};
}

void LogNote(const cairnset::RunNote& note) {
  using cairnset::RunNote;
  Observe();  // what the program showed before comes first
  if (note.kind == RunNote::kIncomplete) {
    g_incomplete = true;
    Log("incomplete: " + Escaped(Utf8(note.why.c_str())));
    return;
  }
  const char* what = "skipped script line ";
  if (note.kind == RunNote::kFailed) {
    what = "failed script line ";
    g_failedLines.insert(note.line);
  } else if (note.kind == RunNote::kEmptyMacro) {
    what = "empty macro in script line ";
    g_emptiedLines.insert(note.line);
  } else if (note.kind == RunNote::kWarning) {
    what = "warning for script line ";
  }
  Log(what + std::to_string(note.line) + " \"" + Escaped(Utf8(note.text.c_str())) + "\": " +
      Escaped(Utf8(note.why.c_str())));
}

// A run writes its pictures anew: those of an earlier one would pass for its own.
void RemoveOldPictures(const fs::path& folder) {
  std::error_code e, ignored;
  for (fs::directory_iterator it(folder, e), end; !e && it != end; it.increment(e)) {
    const std::string name = it->path().filename().string();
    bool ours = (name.rfind("page-", 0) == 0 || name.rfind("box-", 0) == 0) && it->path().extension() == ".svg";
    if (ours && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

// --- scenario ---

bool SplitWords(const std::string& line, Words* words) {
  words->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words->push_back(word);
  }
  return true;
}

bool ToInt(const std::string& text, long* value) {
  try {
    std::size_t used = 0;
    *value = std::stol(text, &used, 0);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Writes the file at the Windows path, with the folders above it: "" or why it could not.
std::string WriteSandbox(const std::string& path, const std::string& bytes) {
  std::string why;
  const fs::path host = win::SandboxPlace(path, &why);
  if (host.empty()) return why;
  if (why = win::MakeFolder(host.parent_path()); !why.empty()) return "'" + path + "': " + why;
  std::ofstream out(host, std::ios::binary);
  if (!out || !(out << bytes).flush()) return "'" + path + "' cannot be written: " + std::strerror(errno);
  return "";
}

// The number of the scenario's first line that is no remark, with its words (0: none before
// a line that cannot be read, which is told where the lines are taken).
int FirstLine(const std::vector<std::string>& lines, Words* words) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!SplitWords(lines[i], words)) return 0;
    if (!words->empty() && (*words)[0][0] != '#') return static_cast<int>(i) + 1;
  }
  return 0;
}

struct Setting {
  fs::path base;
  fs::path plugins;
  int firstLine = 0;  // the scenario's first line that is no remark
  std::string program = "D:\\SETUP\\CAIRNSET.EXE";
  std::vector<win::WinScript::Drive> drives;
};

int KeyCode(const std::string& name, bool* shift) {
  static const std::pair<const char*, int> keys[] = {{"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB},
                                                     {"space", VK_SPACE},  {"up", VK_UP},         {"down", VK_DOWN},
                                                     {"left", VK_LEFT},    {"right", VK_RIGHT}};
  *shift = false;
  std::string n = name;
  if (n.rfind("shift+", 0) == 0) {
    *shift = true;
    n = n.substr(6);
  }
  for (const auto& [word, code] : keys)
    if (n == word) return code;
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
    return std::toupper(static_cast<unsigned char>(n[0]));
  return 0;
}

HWND FindControl(int id) {
  using cairnset::g_setup;
  if (g_setup == nullptr || g_setup->mainWindow == nullptr) return nullptr;
  if (HWND c = GetDlgItem(g_setup->mainWindow, id)) return c;
  return g_setup->optionList != nullptr ? GetDlgItem(g_setup->optionList, id) : nullptr;
}

void Action(std::function<void()> act, std::string what) {
  win::WizardScript::AddInput([act = std::move(act), what = std::move(what)] {
    if (g_stopped) {
      ++g_skipped;
      return;
    }
    Observe();
    Log("> " + what);
    act();
  });
}

// Reads the scenario line of that number; "" when it was taken, else what is wrong with it.
std::string Line(Setting& set, const Words& w, int number) {
  const std::string& k = w[0];
  auto want = [&](std::size_t n) { return w.size() == n + 1; };
  long n = 0;
  if (k == "code-page" && want(1)) {
    // Taken before the machine is set up (see main): the registry an earlier run left, like
    // everything the lines put into the machine, is read in it.
    if (number != set.firstLine) return "code-page: it comes before every other line";
    if (w[1] != "932" && w[1] != "949") return "code-page: 932 (Japanese) or 949 (Korean), not '" + w[1] + "'";
    win::WinScript::SetCodePage(w[1] == "949" ? 949 : 932);
  } else if (k == "program" && want(1)) {
    set.program = w[1];
  } else if (k == "windows" && want(1)) {
    win::WinScript::SetWindowsFolders(w[1], w[1] + "\\SYSTEM32");
  } else if (k == "shell-folder" && want(2)) {
    // Numbered as the $n macros of a setup script number them.
    if (w[1].empty() || w[1].size() > 2 || w[1].find_first_not_of("0123456789") != std::string::npos)
      return "shell-folder: the folder is a number from 0 to 99";
    n = std::stol(w[1]);
    win::WinScript::SetSpecialFolder(static_cast<int>(n), w[2] == "none" ? std::nullopt : std::optional<std::string>(w[2]));
  } else if (k == "drive" && (want(2) || want(3)) && w[1].size() == 1) {
    static const std::pair<const char*, UINT> types[] = {{"fixed", DRIVE_FIXED},   {"removable", DRIVE_REMOVABLE},
                                                         {"cdrom", DRIVE_CDROM},   {"remote", DRIVE_REMOTE},
                                                         {"ramdisk", DRIVE_RAMDISK}};
    win::WinScript::Drive d;
    d.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(w[1][0])));
    d.type = 0;
    for (const auto& [name, type] : types)
      if (w[2] == name) d.type = type;
    if (d.type == 0) return "drive: no type '" + w[2] + "'";
    if (w.size() == 4) {
      if (!ToInt(w[3], &n) || n < 0) return "drive: the free space is a number of KB";
      d.freeBytes = static_cast<ULONGLONG>(n) * 1024;
    }
    set.drives.push_back(d);
    win::WinScript::SetDrives(set.drives);
  } else if (k == "copy-in" && want(2)) {
    const fs::path from = set.base / w[1];
    std::string why;
    const fs::path to = win::SandboxPlace(w[2], &why);
    if (to.empty()) return "copy-in: " + why;
    const std::optional<fs::file_type> kind = win::KindAt(from, &why);
    if (!kind) return "copy-in: " + why;
    if (why = win::MakeFolder(*kind == fs::file_type::directory ? to : to.parent_path()); !why.empty())
      return "copy-in: " + why;
    std::error_code e;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, e);
    if (e) return "copy-in: " + e.message();
  } else if (k == "copy-plugins" && want(1)) {
    if (set.plugins.empty()) return "copy-plugins needs --plugins";
    std::string why;
    const fs::path to = win::SandboxPlace(w[1], &why);
    if (to.empty()) return "copy-plugins: " + why;
    if (why = win::MakeFolder(to); !why.empty()) return "copy-plugins: " + why;
    // The first file that cannot be copied stops the line.
    std::error_code e;
    for (fs::directory_iterator it(set.plugins, e), end; !e && it != end; it.increment(e))
      if (it->path().extension() == ".aip")
        fs::copy_file(it->path(), to / it->path().filename(), fs::copy_options::overwrite_existing, e);
    if (e) return "copy-plugins: " + e.message();
  } else if (k == "host-program" && want(3)) {
    unsigned major = 0, minor = 0;
    if (std::sscanf(w[2].c_str(), "%u.%u", &major, &minor) != 2) return "host-program: the version is major.minor";
    if (w[3] != "32" && w[3] != "64") return "host-program: 32 or 64";
    std::string bytes(0x200, '\0');
    bytes[0] = 'M', bytes[1] = 'Z', bytes[0x80] = 'P', bytes[0x81] = 'E';
    bytes[0x84] = w[3] == "64" ? '\x64' : '\x4C';
    bytes[0x85] = w[3] == "64" ? '\x86' : '\x01';
    if (const std::string why = WriteSandbox(w[1], bytes); !why.empty()) return "host-program: " + why;
    win::MachineScript::SetFileVersion(w[1], major, minor);
  } else if (k == "process" && want(1)) {
    static std::vector<std::string> processes;
    processes.push_back(w[1]);
    win::MachineScript::SetProcesses(processes);
  } else if (k == "launch" && want(2)) {
    if (!ToInt(w[2], &n)) return "launch: the result is a number";
    win::WinScript::Launch launch;
    launch.winExecResult = static_cast<UINT>(n);
    launch.exitCode = static_cast<DWORD>(n);
    win::WinScript::ScriptLaunch(launch, w[1]);
  } else if (k == "box" && want(1)) {
    std::string word = w[1];
    win::DialogStep step = win::DialogStep::Escape();
    int id = 0;  // a button to press
    if (word == "media") {
      step = win::DialogStep::DeviceArrival();
    } else if (word != "escape") {
      for (const auto& [name, value] : kBoxButtons)
        if (word == name) id = value;
      if (id == 0 && (!ToInt(word, &n) || n <= 0)) return "box: no button '" + word + "'";
      if (id == 0) id = static_cast<int>(n);
      step = win::DialogStep::Click(id);
    }
    win::WindowScript::AnswerDialog(
        {win::DialogStep::Call([word, id, number](HWND box) {
           ++g_answersGiven;
           Observe();
           if (id != 0 && GetDlgItem(box, id) == nullptr)
             RefuseAnswer(box, word, number, "the box has " + ButtonsOf(box));
           // Only a disk prompt ends when a medium arrives.
           if (word == "media" &&
               GetWindowLongPtrA(box, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(cairnset::MessageBoxButtonProc))
             RefuseAnswer(box, word, number, "a new medium ends a disk prompt only, and this box has " + ButtonsOf(box));
           Log(BoxLine(word));
           BoxPicture(box);
         }),
         step,
         // Reached only when the answer left the box up.
         win::DialogStep::Call([word, number](HWND box) {
           RefuseAnswer(box, word, number, "it left the box up, which has " + ButtonsOf(box));
         })},
        1001);
  } else if (k == "browse" && want(1)) {
    win::WizardScript::AnswerBrowse(w[1] == "cancel" ? std::nullopt : std::optional<std::string>(w[1]));
  } else if (k == "key" && want(1)) {
    bool shift = false;
    int code = KeyCode(w[1], &shift);
    if (code == 0) return "key: no key '" + w[1] + "'";
    Action([code, shift] { win::WizardScript::PressKey(code, false, shift); }, "key " + w[1]);
  } else if (k == "alt" && want(1) && w[1].size() == 1) {
    int code = std::toupper(static_cast<unsigned char>(w[1][0]));
    Action([code] { win::WizardScript::PressKey(code, true); }, "alt " + w[1]);
  } else if (k == "click" && want(1) && ToInt(w[1], &n)) {
    int id = static_cast<int>(n);
    Action([id] {
      HWND c = FindControl(id);
      if (c != nullptr && IsWindowVisible(c))
        win::WindowScript::Click(c);
      else
        Log("  (no control " + std::to_string(id) + " shown)");
    }, "click " + w[1]);
  } else if (k == "select-item" && want(2) && ToInt(w[1], &n)) {
    int id = static_cast<int>(n);
    long item = 0;
    if (!ToInt(w[2], &item)) return "select-item: the entry is a number";
    Action([id, item, number] {
      HWND c = FindControl(id);
      if (c == nullptr) {
        Log("  (no control " + std::to_string(id) + " shown)");
        return;
      }
      // A person cannot pick an entry of a control that has none.
      const std::string kind = win::WindowScript::ClassName(c);
      if (kind != "COMBOBOX")
        RefuseLine(number, "select-item: control " + std::to_string(id) +
                               " is no drop-down list: its class is " + kind + ", not COMBOBOX");
      win::WindowScript::Select(c, static_cast<int>(item));
    }, "select-item " + w[1] + " " + w[2]);
  } else if (k == "scroll" && want(1)) {
    static const std::pair<const char*, int> codes[] = {{"line-up", SB_LINEUP},     {"line-down", SB_LINEDOWN},
                                                        {"page-up", SB_PAGEUP},     {"page-down", SB_PAGEDOWN},
                                                        {"top", SB_TOP},            {"bottom", SB_BOTTOM}};
    int code = -1;
    for (const auto& [name, value] : codes)
      if (w[1] == name) code = value;
    if (code < 0) return "scroll: no direction '" + w[1] + "'";
    Action([code] {
      if (HWND list = FindControl(cairnset::kOptionListControl)) SendMessageA(list, WM_VSCROLL, static_cast<WPARAM>(code), 0);
    }, "scroll " + w[1]);
  } else if (k == "media" && want(0)) {
    Action([] {
      for (HWND top : win::WindowScript::TopLevelWindows()) SendMessageA(top, WM_DEVICECHANGE, 0x8000, 0);
    }, "media");
  } else if (k == "tick" && want(1) && ToInt(w[1], &n) && n >= 0 && n <= 72000) {
    win::WizardScript::AddPause(static_cast<DWORD>(n * 50));
  } else {
    return "cannot read the line";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root, scenario, plugins;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << cairnset::kUsage;
      return 0;
    }
    if (i + 1 >= argc) {
      std::cerr << cairnset::kUsage;
      return 2;
    }
    if (a == "--root") root = argv[++i];
    else if (a == "--scenario") scenario = argv[++i];
    else if (a == "--plugins") plugins = argv[++i];
    else if (a == "--pictures") g_pictures = argv[++i];
    else {
      std::cerr << cairnset::kUsage;
      return 2;
    }
  }
  if (root.empty() || scenario.empty()) {
    std::cerr << cairnset::kUsage;
    return 2;
  }
  if (const std::string why = win::LeaveRemovedWorkingFolder({root, scenario, plugins, g_pictures}); !why.empty()) {
    std::cerr << "cairnset: " << why << "\n";
    return 2;
  }
  // A folder opens as a file that holds nothing.
  if (const std::string why = win::UnplayableFile(scenario); !why.empty()) {
    std::cerr << "cairnset: cannot read " << scenario << ": " << why << "\n";
    return 2;
  }
  std::ifstream in(scenario);
  if (!in) {
    std::cerr << "cairnset: cannot read " << scenario << "\n";
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string text; std::getline(in, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(text);
  }
  const auto refuse = [&](int number, const std::string& error) {
    std::cerr << scenario.string() << ":" << number << ": " << error << ": "
              << lines[static_cast<std::size_t>(number - 1)] << "\n";
    return 2;
  };
  if (const std::string why = win::MakeMachineFolder(root); !why.empty()) {
    std::cerr << "cairnset: " << root.string() << ": " << why << "\n";
    return 2;
  }
  win::WinScript::Reset();
  win::WindowScript::Reset();
  Setting set;
  set.base = scenario.parent_path();
  set.plugins = plugins;
  Words words;
  set.firstLine = FirstLine(lines, &words);
  // The machine's code page comes before the machine: what it holds is read in it.
  const bool codePageFirst = set.firstLine > 0 && words[0] == "code-page";
  if (codePageFirst) {
    if (const std::string error = Line(set, words, set.firstLine); !error.empty()) return refuse(set.firstLine, error);
  }
  // The machine as an earlier run left it; a damaged registry stops the run before anything
  // in the folder changes, so that the file can still be mended.
  if (const std::string refused = win::WinScript::SetSandboxRoot(root); !refused.empty()) {
    std::cerr << "cairnset: the machine's registry is damaged; nothing was run: " << refused << "\n";
    return 1;
  }
  if (!g_pictures.empty()) {
    if (const std::string why = win::MakeFolder(g_pictures); !why.empty()) {
      std::cerr << "cairnset: cannot make " << g_pictures << ": " << why << "\n";
      return 2;
    }
    RemoveOldPictures(g_pictures);
  }
  g_log.open(root / "cairnset.log", std::ios::trunc);
  if (!g_log) {
    std::cerr << "cairnset: cannot write " << root / "cairnset.log" << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  int answers = 0;
  for (int number = 1; number <= static_cast<int>(lines.size()); ++number) {
    if (!SplitWords(lines[static_cast<std::size_t>(number - 1)], &words)) {
      std::cerr << scenario.string() << ":" << number << ": an unclosed quote\n";
      return 2;
    }
    if (words.empty() || words[0][0] == '#' || (codePageFirst && number == set.firstLine)) continue;
    if (const std::string error = Line(set, words, number); !error.empty()) return refuse(number, error);
    answers += words[0] == "box";
  }
  // A box without an answer is escaped once; a second one ends the run.
  win::WindowScript::AnswerDialog({win::DialogStep::Call([](HWND box) {
                                     ++g_missingAnswers;
                                     Observe();
                                     Log(BoxLine("missing: escape"));
                                     BoxPicture(box);
                                   }),
                                   win::DialogStep::Escape()},
                                  1001);
  win::WindowScript::AnswerDialog({win::DialogStep::Call([](HWND box) {
                                     ++g_missingAnswers;
                                     Log(BoxLine("missing: the run stops") + " " + WhereInScript());
                                     BoxPicture(box);
                                     g_stopped = true;
                                     throw RunStopped{};
                                   }),
                                   win::DialogStep::Escape()},
                                  1001);
  win::WinScript::SetModulePath(set.program);
  win::WinScript::SetCommandLine("\"" + set.program + "\"");
  win::WindowScript::At(0, Watch);

  cairnset::SetRunNoteSink(LogNote);
  std::string command = "\"" + set.program + "\"";
  int result = -1;
  try {
    result = WinMain(reinterpret_cast<HINSTANCE>(0x00400000), nullptr, command.data(), SW_SHOWNORMAL);
    Observe();
  } catch (const RunStopped&) {
  }
  for (const std::string& change : win::WinScript::ChangeLog()) {
    Log("change " + change);
    // A copied file: what it became beside where it came from.
    std::size_t arrow = change.find(" -> ");
    if (change.rfind("copy ", 0) != 0 || arrow == std::string::npos) continue;
    std::string from = change.substr(5, arrow - 5), to = change.substr(arrow + 4);
    // Read at the end: a later command may have moved or removed either file.
    const auto gone = [](const std::string& path) { return win::WinScript::Attributes(path) == INVALID_FILE_ATTRIBUTES; };
    std::ostringstream file;
    if (gone(to)) {
      file << "  gone by the end of the run";
    } else {
      file << "  attributes 0x" << std::hex << win::WinScript::Attributes(to) << std::dec << ", written "
           << win::WinScript::WriteTime(to);
      if (gone(from))
        file << ", its source gone by the end of the run";
      else
        file << (win::WinScript::WriteTime(to) == win::WinScript::WriteTime(from) ? " as" : " unlike") << " its source";
    }
    Log(file.str());
  }
  std::size_t unusedInput = win::WizardScript::PendingInput() + static_cast<std::size_t>(g_skipped);
  std::size_t unusedBrowse = win::WizardScript::PendingBrowseAnswers();
  int unusedBoxes = answers - g_answersGiven;
  const std::vector<std::string> unusedLaunches = win::WinScript::UnusedLaunches();
  bool stalled = win::WindowScript::Stalls() > 0 && !g_stopped;
  std::ostringstream end;
  if (g_refusedLine > 0)
    end << "end: stopped at scenario line " << g_refusedLine << ", which cannot be played there: " << g_refusedWhy;
  else if (g_stopped && result == -1 && g_refusedAnswers > 0)
    end << "end: stopped at a box that could not take its answer";
  else if (g_stopped && result == -1)
    end << "end: stopped at a box without an answer";
  else
    end << "end: WinMain returned " << result;
  if (g_incomplete) end << "; the installation is incomplete";
  if (!g_failedLines.empty())
    end << "; " << Counted(g_failedLines.size(), "command", "commands") << " failed";
  if (!g_emptiedLines.empty())
    end << "; " << Counted(g_emptiedLines.size(), "command", "commands") << " had a macro that expanded to nothing";
  if (stalled) end << "; the program waited for input that never came";
  if (unusedInput > 0) end << "; " << Counted(unusedInput, "action", "actions") << " unused";
  if (unusedBoxes > 0) end << "; " << Counted(unusedBoxes, "box answer", "box answers") << " unused";
  if (unusedBrowse > 0) end << "; " << Counted(unusedBrowse, "browse answer", "browse answers") << " unused";
  if (!unusedLaunches.empty()) {
    // Named, since a start of another program passes them by.
    end << "; " << Counted(unusedLaunches.size(), "launch answer", "launch answers") << " unused (";
    for (std::size_t i = 0; i < unusedLaunches.size(); ++i) end << (i > 0 ? " " : "") << unusedLaunches[i];
    end << ")";
  }
  if (g_missingAnswers > 0) end << "; " << Counted(g_missingAnswers, "box", "boxes") << " had no answer";
  if (!g_picturesLost.empty())
    end << "; " << Counted(g_picturesLost.size(), "picture", "pictures") << " could not be written";
  Log(end.str());
  if (g_refusedLine > 0) return refuse(g_refusedLine, g_refusedWhy);
  bool ok = !stalled && !g_incomplete && g_failedLines.empty() && g_emptiedLines.empty() && unusedInput == 0 &&
            unusedBoxes == 0 && unusedBrowse == 0 && unusedLaunches.empty() && g_missingAnswers == 0 &&
            g_refusedAnswers == 0 && g_picturesLost.empty();
  return ok ? 0 : 1;
}
