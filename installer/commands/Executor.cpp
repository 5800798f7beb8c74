// The executor: the start of the installation, the tick that runs one command, the overwrite
// question and the closing report.

#include "installer/commands/Executor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "installer/commands/CommandWords.h"
#include "installer/commands/FileCommands.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/wizard/MessageBox.h"
#include "installer/script/MessageCatalog.h"
#include "installer/commands/Programs.h"
#include "installer/commands/RunNotes.h"
#include "installer/script/ScriptLines.h"
#include "installer/Paths.h"
#include "installer/SetupState.h"
#include "installer/TextReading.h"
#include "installer/script/Settings.h"
#include "installer/commands/SystemFiles.h"

namespace cairnset {
namespace {

InstallSeams g_seams;
// Where an installation cut short stood: the start of the command line its last tick reached
// (-1 before the first), and how far that command got.
int32_t g_reachedLine = -1;
AbortedLine g_reached = AbortedLine::kNotStarted;

const char* Caption(int key) { return g_setup->buttonTexts[key - 303]; }

void PostClose() {
  if (g_setup->mainWindow != nullptr) PostMessageA(g_setup->mainWindow, WM_CLOSE, 0, 0);
}

std::string SizeText(long kb) {
  char text[32];
  if (kb <= 1024)
    std::snprintf(text, sizeof text, "%ldK", kb);
  else
    std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(kb) / 1024.0);
  return text;
}

// The arguments of a command line, read from after the name. An argument that begins with a
// double quote runs to the next one and is read without them; any other runs to the next
// blank. A token cut for length spoils the whole line.
class Arguments {
 public:
  Arguments(const char* line, int position) : line_(line), position_(position) {}

  // False when the argument is missing, empty without quotes, or lacks the quotes it must have.
  bool Next(std::string& out, bool quoted = false) {
    char token[kTextSize];
    bool cut = false;
    bool wasQuoted = false;
    out.clear();
    if (line_[position_] == 0) return false;
    if (line_[position_] == '"') {
      ++position_;
      NextToken('"', position_, line_, token, &cut);
      if (line_[position_] == '"') ++position_;
      wasQuoted = true;
    } else {
      if (quoted) return false;
      NextToken(' ', position_, line_, token, &cut);
    }
    if (line_[position_] == ' ') ++position_;
    cut_ = cut_ || cut;
    out = token;
    return !out.empty() || wasQuoted;  // "" is an empty argument, not a missing one
  }
  // The section form: a name up to the next blank, then a quoted line right after that blank.
  bool Section(std::string& section, std::string& line) {
    char token[kTextSize];
    bool cut = false;
    if (line_[position_] == 0) return false;
    NextToken(' ', position_, line_, token, &cut);
    cut_ = cut_ || cut;
    section = token;
    if (line_[position_] != ' ' || line_[position_ + 1] != '"' || section.empty()) return false;
    ++position_;
    return Next(line, true);
  }
  int Position() const { return position_; }
  bool Cut() const { return cut_; }

 private:
  const char* line_;
  int position_;
  bool cut_ = false;
};

// The text of the line from the position to its condition, without the blanks around it, as
// the script holds it; "" when there is none.
std::string UnreadText(const char* line, int position) {
  int tail = 0;
  ParseLineCondition(line, &tail);
  int end = static_cast<int>(std::strlen(line)) - tail;
  while (position < end && line[position] == ' ') ++position;
  while (end > position && line[end - 1] == ' ') --end;
  return end > position ? ScriptText(std::string_view(line + position, static_cast<std::size_t>(end - position))) : "";
}

// Runs the command of the line; 3 when the installation must end.
int RunCommand(int command, const char* line, int position) {
  SetupState& s = *g_setup;
  Arguments args(line, position);
  std::string a, b;
  TakeEmptyMacros();  // what earlier readers of the script left
  TakeDroppedEscapes();
  // After the arguments (read by "read"), the line's notes.
  auto checked = [line](bool ok, const Arguments& read) {
    if (!ok) NoteSkipped("its arguments are missing, malformed or too long");
    // A folder macro that gave nothing moves the path elsewhere (to the drive's root, say).
    if (std::string empty = TakeEmptyMacros(); ok && !empty.empty()) NoteEmptyMacros(empty);
    // Both readings stand as the script's language has them, but a path loses a letter or
    // ends early, and nothing else would tell.
    if (std::string dropped = TakeDroppedEscapes(); ok && !dropped.empty())
      NoteWarning(dropped + " read as nothing: a backslash is written \\\\ in a script");
    if (std::string rest = UnreadText(line, read.Position()); ok && !rest.empty())
      NoteWarning("\"" + rest + "\" after its arguments is not read: an argument with blanks is written in double quotes");
    return ok;
  };
  auto one = [&](bool quoted = false) { return checked(args.Next(a, quoted) && !args.Cut(), args); };
  auto two = [&]() { return checked(args.Next(a) && args.Next(b) && !args.Cut(), args); };
  switch (command) {
    case kMkdir:
      if (!one()) return 1;
      SetStatus(1005, {a.c_str()});
      return MakeDirectory(a.c_str()) == 3 ? 3 : 1;
    case kRmdir:
      if (!one()) return 1;
      SetStatus(1022, {a.c_str()});
      RemoveEmptyDirectory(a.c_str());
      return 1;
    case kRemove:
      if (!one()) return 1;
      SetStatus(1023, {a.c_str()});
      RemoveFiles(a.c_str(), false);
      return 1;
    case kXremove:
      if (!one()) return 1;
      SetStatus(1023, {a.c_str()});
      RemoveTree(a.c_str());
      return 1;
    case kFlcopy:
    case kLzcopy:
      if (!two()) return 1;
      return CopyFiles(b.c_str(), a.c_str(), command == kLzcopy, false) == 3 ? 3 : 1;
    case kXflcopy:
    case kXlzcopy:
      if (!two()) return 1;
      return CopyTree(b.c_str(), a.c_str(), command == kXlzcopy) == 3 ? 3 : 1;
    case kFlmove:
      if (!two()) return 1;
      return MoveFiles(b.c_str(), a.c_str()) == 3 ? 3 : 1;
    case kMerge: {
      if (!args.Next(a) || args.Cut()) return checked(false, args);
      int tail = 0;
      ParseLineCondition(line, &tail);
      std::string rest(line, std::strlen(line) - static_cast<std::size_t>(tail));
      Arguments sources(rest.c_str(), args.Position());
      std::vector<std::string> list;
      for (std::string source; sources.Next(source);) list.push_back(source);
      if (!checked(!list.empty() && !sources.Cut(), sources)) return 1;
      SetStatus(1006, {a.c_str()});
      MergeFiles(a.c_str(), list);
      return 1;
    }
    case kSetAttribute: {
      if (!two()) return 1;
      // The known words still take effect; one that is none (misspelt) sets nothing.
      std::vector<std::string> unknown;
      AttributesOfWords(b.c_str(), &unknown);
      if (!unknown.empty()) {
        std::string words;
        for (const std::string& w : unknown) words += (words.empty() ? "\"" : ", \"") + w + "\"";
        NoteWarning(words + (unknown.size() == 1 ? " is no attribute word and sets" : " are no attribute words and set") +
                    " nothing: the words are ARCHIVE, HIDDEN, NORMAL, READONLY, SYSTEM and TEMPORARY");
      }
      ApplyAttributes(a.c_str(), b.c_str());
      return 1;
    }
    case kAliasFile:
      if (!two()) return 1;
      CreateShortcut(b.c_str(), a.c_str());
      return 1;
    case kSndprg:
      if (!one()) return 1;
      SetStatus(1008);
      SendProgmanCommand(a.c_str());
      return 1;
    case kRegsvr:
    case kUnregsvr: {
      if (!one()) return 1;
      std::string shown = (command == kRegsvr ? "REGSVR32 /s " : "REGSVR32 /u /s ") + a;
      SetStatus(1017, {shown.c_str()});
      if (command == kRegsvr) RegisterServer(a.c_str()); else UnregisterServer(a.c_str());
      return 1;
    }
    case kWinexec:
    case kWinexecSync:
      if (!checked(args.Next(a, true) && args.Next(b) && !args.Cut(), args)) return 1;
      SetStatus(1017, {a.c_str()});
      if (command == kWinexec) RunProgram(a.c_str(), b.c_str()); else RunProgramAndWait(a.c_str(), b.c_str());
      return 1;
    case kAddConf:
    case kAddAuto:
    case kAddPath:
    case kDelConf:
    case kDelAuto:
    case kDelPath: {
      if (!one(true)) return 1;
      static const int kStatus[] = {1018, 1019, 1019, 1024, 1025, 1025};
      const int index = command <= kAddPath ? command - kAddConf : 3 + command - kDelConf;
      SetStatus(kStatus[index]);
      bool config = command == kAddConf || command == kDelConf;
      (config ? s.configChanged : s.autoexecChanged) = 1;
      StartupFile file = config ? kConfigSys : kAutoexecBat;
      if (command == kAddPath) AddPathEntryToFile(a.c_str());
      else if (command == kDelPath) DeletePathEntryFromFile(a.c_str());
      else if (command <= kAddPath) AddConfigLineToFile(file, nullptr, a.c_str());
      else DeleteConfigLineFromFile(file, nullptr, a.c_str());
      return 1;
    }
    case kAddWsys:
    case kAddWini:
    case kDelWsys:
    case kDelWini: {
      if (!checked(args.Section(a, b) && !args.Cut(), args)) return 1;
      bool system = command == kAddWsys || command == kDelWsys;
      bool adding = command == kAddWsys || command == kAddWini;
      SetStatus(adding ? (system ? 1021 : 1020) : (system ? 1027 : 1026));
      (system ? s.systemIniChanged : s.winIniChanged) = 1;
      StartupFile file = system ? kSystemIni : kWinIni;
      if (adding) AddConfigLineToFile(file, a.c_str(), b.c_str()); else DeleteConfigLineFromFile(file, a.c_str(), b.c_str());
      return 1;
    }
    case kAddInit:
    case kDelInit:
      return 1;
    case kRegOpen:
    case kRegCreate:
    case kRegDelete:
      if (!two()) return 1;
      SetStatus(command == kRegDelete ? 1036 : 1034, {a.c_str(), b.c_str()});
      if (command == kRegOpen) OpenRegistryKey(a.c_str(), b.c_str());
      else if (command == kRegCreate) CreateRegistryKey(a.c_str(), b.c_str());
      else DeleteRegistryKey(a.c_str(), b.c_str());
      return 1;
    case kRegSetValDw:
    case kRegSetValSz:
      if (!two()) return 1;
      SetStatus(command == kRegSetValDw ? 1037 : 1038, {a.c_str(), b.c_str()});
      if (command == kRegSetValDw) SetRegistryDword(a.c_str(), b.c_str()); else SetRegistryString(a.c_str(), b.c_str());
      return 1;
    case kRegClose:
      SetStatus(1035);
      CloseRegistryKey();
      return 1;
    default:
      return 1;
  }
}

bool IsDiskLine(const char* token) { return token[0] == ':' && token[1] != 0; }

// A line read from the script bytes start to end. One that begins with a NUL reads as empty
// but is not: a line of UTF-16 text or of a binary file, passed over like any other.
bool IsEmptyLine(const char* line, int32_t start, int32_t end) {
  if (line[0] != 0) return false;
  for (int32_t at = start; at < end; ++at)
    if (g_setup->script[at] != '\r') return false;
  return true;
}

// A disk name that would lead out of the installer's parent folder is no disk. The second
// byte of ソ is no backslash.
bool IsPlainDiskName(const std::string& name) {
  return LastBackslash(name, Reading::kSystem) == std::string::npos && name.find_first_of("/:") == std::string::npos &&
         name.find("..") == std::string::npos;
}

// Changes to the disk's folder, prompting until it is there; false when the user ended the
// installation.
bool ChangeDisk(const std::string& disk) {
  SetupState& s = *g_setup;
  std::string folder;
  const std::string program = s.programFolder;
  if (program.size() > 2) {
    if (disk == "#") {
      folder = program;
    } else if (IsPlainDiskName(disk)) {
      folder = FolderOf(program) + disk;  // beside the program's own folder
    }
  }
  if (!folder.empty() && SetCurrentDirectoryA(folder.c_str())) return true;
  for (;;) {
    std::string text = disk == "#" ? MessageOf(1003) : MessageOf(1002, {disk.c_str()});
    if (ShowPromptBox(text.c_str(), Caption(306), 0x41) == IDOK) return true;
    if (ConfirmAbort()) {
      PostClose();
      return false;
    }
  }
}

// Calls visit (start of the line, the line, its first token) for every line that is not empty
// from the cursor to the end of its command section.
template <typename Visit>
void ForEachSectionLine(int32_t cursor, Visit visit) {
  if (cursor < 0) return;
  char line[kTextSize], token[kTextSize];
  for (int32_t start = cursor; ReadScriptLine(cursor, line) >= 0 && line[0] != '['; start = ++cursor) {
    if (IsEmptyLine(line, start, cursor)) continue;
    int position = 0;
    NextToken(' ', position, line, token);
    visit(start, line, token);
  }
}

// Whether the line that starts there is skipped by its condition; if so, it is told why. A
// number meant as the last argument is read as a condition too, and the note shows it.
bool NoteIfConditionSkips(int32_t start, const char* line) {
  const int32_t condition = ParseLineCondition(line);
  if (IsLineSelected(ConditionMode(condition), ConditionOption(condition)) == 0) return false;
  SetCurrentCommandLine(start);
  NoteSkipped(WhyLineIsSkipped(ConditionMode(condition), ConditionOption(condition)));
  SetCurrentCommandLine(-1);
  return true;
}

// The lines after the last command that ran, which no tick reached, are passed over as the
// ticks pass over theirs.
void NoteLinesLeft(int32_t cursor) {
  ForEachSectionLine(cursor, [](int32_t start, const char* line, const char* token) {
    if (IsDiskLine(token) || NoteIfConditionSkips(start, line) || FindCommand(token) >= 0) return;
    SetCurrentCommandLine(start);
    NoteSkipped("no command of that name");
  });
  SetCurrentCommandLine(-1);
}

// Whether the section has lines, but none that names a command, whatever its condition. A
// section of nothing but empty lines has simply nothing to do.
bool SectionLacksCommands(int32_t start) {
  bool lines = false, command = false;
  ForEachSectionLine(start, [&](int32_t, const char*, const char* token) {
    lines = true;
    command = command || FindCommand(token) >= 0;
  });
  return lines && !command;
}

}  // namespace

void SetInstallSeams(const InstallSeams& seams) { g_seams = seams; }
const InstallSeams& CurrentInstallSeams() { return g_seams; }

void ShowInstallPage(int page) {
  if (g_seams.showPage != nullptr) g_seams.showPage(page);
  else g_setup->page = static_cast<int16_t>(page);
}

void RedrawStatus() {
  if (g_seams.drawStatus != nullptr && g_setup != nullptr) g_seams.drawStatus(g_setup->mainWindow);
}

void PassMessage(MSG* message) {
  if (g_seams.filterMessage != nullptr) {
    g_seams.filterMessage(message);
    return;
  }
  TranslateMessage(message);
  DispatchMessageA(message);
}

void FormatText(char* out, int size, const char* format, std::initializer_list<const char*> texts,
                std::initializer_list<long> numbers) {
  std::string result;
  auto text = texts.begin();
  auto number = numbers.begin();
  for (const char* f = format != nullptr ? format : ""; *f != 0; ++f) {
    if (*f != '%') {
      result += *f;
      continue;
    }
    if (f[1] == '%') {
      result += '%';
      ++f;
    } else if (f[1] == 's') {
      if (text != texts.end() && *text != nullptr) result += *text;
      if (text != texts.end()) ++text;
      ++f;
    } else if (f[1] == 'd' || (f[1] == 'l' && f[2] == 'd')) {
      if (number != numbers.end()) result += std::to_string(*number++);
      f += f[1] == 'l' ? 2 : 1;
    } else {
      result += *f;
    }
  }
  CopyText(out, size, result.c_str(), Reading::kScript);
}

std::string MessageOf(int key, std::initializer_list<const char*> texts) {
  char format[kTextSize], text[kTextSize];
  GetMessageText(key, format);
  FormatText(text, kTextSize, format, texts);
  return text;
}

void SetStatus(int key, std::initializer_list<const char*> texts) {
  CopyText(g_setup->status, kTextSize, MessageOf(key, texts).c_str(), Reading::kScript);
}

int ShowSetupBox(const std::string& text, uint32_t type) { return ShowMessageBox(text.c_str(), Caption(306), type); }

bool ConfirmAbort() {
  int answer = ShowMessageBox(MessageOf(1001).c_str(), Caption(307), 0x144);
  return answer == IDYES || answer < 0;  // a question that cannot be shown cannot be waited for
}

void StartInstall() {
  SetupState& s = *g_setup;
  if (s.commandCounter >= 0) return;
  if (s.mainWindow != nullptr) GetDlgItemTextA(s.mainWindow, kDirectoryBox, s.installDir, kTextSize - 1);
  SumCheckedOptionSizes();
  UpdateFreeSpace();
  const std::string required = SizeText(s.spaceRequired), available = SizeText(s.spaceAvailable);
  int question = 1015;
  if (s.installMode >= 1 && s.installMode <= 3) {
    if (s.spaceRequired >= s.spaceAvailable) {
      ShowSetupBox(MessageOf(1014, {required.c_str(), available.c_str()}), 0x40);
      return;
    }
    question = 1013;
  }
  if (ShowSetupBox(MessageOf(question, {required.c_str(), available.c_str()}), 0x41) != IDOK) return;
  s.commandCounter = 0;
  s.currentDisk = 0;
  g_reachedLine = -1;
  g_reached = AbortedLine::kNotStarted;
  s.commandTotal = CountScriptCommands();
  s.cursor = s.installMode >= 1 && s.installMode <= 3 ? s.installPos : s.deletePos;
  if (s.mainWindow != nullptr) SetTimer(s.mainWindow, 1, 50, nullptr);
  ShowInstallPage(3);
}

void RunNextCommand() {
  SetupState& s = *g_setup;
  ++s.commandCounter;
  s.busy = 1;
  if (s.commandCounter > s.commandTotal) {
    NoteLinesLeft(s.cursor);
    FinishInstall();
    PostClose();
    return;  // busy stays set: no later tick runs a command
  }
  if (s.cursor < 0) {
    s.busy = 0;
    return;
  }
  HWND main = s.mainWindow;
  const bool firstTick = s.commandCounter == 1;
  const int lastDisk = s.currentDisk;
  s.currentDisk = DiskOfCommand(s.commandCounter);
  const bool diskChanged = s.currentDisk != lastDisk;
  if (main != nullptr) {
    RECT client;
    GetClientRect(main, &client);
    const int h = s.lineHeight;
    RECT status{16 + 10, 15 * h + h / 2 + 2, client.right - 17 - 10, 20 * h + h / 2 - (h / 2 + 2)};
    InvalidateRect(main, &status, TRUE);
    if (diskChanged || firstTick) {
      RECT comment{16 + 8, 2 * h + h, client.right - 17 - 8, 14 * h - h};
      InvalidateRect(main, &comment, TRUE);
    }
  }
  char line[kTextSize], token[kTextSize];
  std::string disk = "#", label;
  for (;;) {
    const int32_t start = s.cursor;
    bool cut = false;
    if (ReadScriptLine(s.cursor, line, &cut) < 0) break;
    const int32_t end = s.cursor;
    if (s.cursor < s.scriptLength) ++s.cursor;  // over the LF
    if (line[0] == '[') {
      s.cursor = start;
      break;
    }
    if (IsEmptyLine(line, start, end)) continue;
    int position = 0;
    bool tokenCut = false;
    NextToken(' ', position, line, token, &tokenCut);
    if (IsDiskLine(token)) {
      disk = token + 1;
      label = line[position] == ' ' ? ScriptText(line + position + 1) : "";
      continue;
    }
    if (NoteIfConditionSkips(start, line)) continue;
    if ((diskChanged || firstTick) && !label.empty()) CopyText(s.comment, kTextSize, label.c_str(), Reading::kScript);
    g_reachedLine = start;
    g_reached = AbortedLine::kNotStarted;
    if (diskChanged && !ChangeDisk(disk)) break;
    SetCurrentCommandLine(start);
    int command = FindCommand(token);
    g_reached = AbortedLine::kDone;
    if (command < 0) {
      NoteSkipped("no command of that name");
      continue;
    }
    // A line cut for length would run with a different argument: it takes its tick only.
    if (cut || tokenCut) {
      NoteSkipped(IsCutByBuffer(s.cursor) ? "the line was cut where the script was cut" : "the line is too long");
      break;
    }
    if (line[position] == ' ') ++position;
    g_reached = AbortedLine::kCut;
    if (RunCommand(command, line, position) == 3) {
      PostClose();
      break;
    }
    g_reached = AbortedLine::kDone;
    break;
  }
  SetCurrentCommandLine(-1);
  if (main != nullptr && IsWindow(main)) UpdateWindow(main);
  s.busy = 0;
}

void StopInstall(HWND window) {
  SetupState& s = *g_setup;
  if (s.commandCounter < 0) return;
  KillTimer(window, 1);
  // Stopped after its last command had run, the installation lacks nothing but its closing report.
  const bool allRan = g_reached == AbortedLine::kDone && s.commandCounter >= s.commandTotal;
  if (s.commandCounter <= s.commandTotal && !allRan) NoteAborted(g_reachedLine, g_reached);
}

int ConfirmOverwrite(const char* destination, const char* source, bool withAbort) {
  bool retried = false;
  while (GetFileAttributesA(source) == INVALID_FILE_ATTRIBUTES) {
    int answer = ShowSetupBox(MessageOf(1012, {source}), 0x112);
    if (answer == IDIGNORE) return 5;
    if (answer == IDRETRY) {
      retried = true;
      continue;
    }
    // Abort, and Escape with it.
    if (ConfirmAbort()) return 3;
  }
  if (GetFileAttributesA(destination) == INVALID_FILE_ATTRIBUTES) return retried ? 4 : 1;
  const int order = CompareFileTimes(destination, source);
  const bool newer = order > 0;
  const std::string text = MessageOf(newer ? 1009 : order < 0 ? 1010 : 1011, {destination});
  for (;;) {
    uint32_t type;
    if (newer) {
      type = withAbort ? 0x46 : 0x41;
    } else {
      if (g_setup->yesToAll) return 1;
      type = withAbort ? 0x47 : 0x43;
    }
    int answer = ShowSetupBox(text, type);
    if (answer == kAllButton) {
      g_setup->yesToAll = 1;
      return 1;
    }
    if (answer == IDOK) return 1;
    if (answer == IDABORT) {
      if (ConfirmAbort()) return 3;
      continue;
    }
    return withAbort ? 5 : 3;  // Cancel
  }
}

void FinishInstall() {
  SetupState& s = *g_setup;
  struct Flag {
    int32_t* flag;
    StartupFile file;
  } flags[] = {{&s.configChanged, kConfigSys},
               {&s.autoexecChanged, kAutoexecBat},
               {&s.systemIniChanged, kSystemIni},
               {&s.winIniChanged, kWinIni}};
  for (Flag& f : flags)
    if (*f.flag)
      *f.flag = ShowMissingSystemFileNotice(StartupFilePath(f.file), StartupFileName(f.file), StartupFallbackName(f.file));
  // A script without its section (or with one of nothing but misspelt, binary or UTF-16
  // lines), or cut by the buffer, left work undone, and so did commands that failed: the
  // report says so instead of calling the installation complete.
  const bool installing = s.installMode >= 1 && s.installMode <= 3;
  const char* section = installing ? "[INSTALL-SCRIPT]" : "[DELETE-SCRIPT]";
  const int32_t start = installing ? s.installPos : s.deletePos;
  std::string problem;
  if (start < 0) {
    problem = MessageOf(installing ? 1044 : 1045, {section});
    NoteIncomplete(0, std::string("the setup script has no ") + section + " section: nothing was run");
  } else if (SectionLacksCommands(start)) {
    problem = MessageOf(installing ? 1046 : 1047, {section});
    NoteIncomplete(0, std::string("the ") + section + " section holds no command: nothing was run");
  } else if (s.scriptCut) {
    problem = MessageOf(1043, {std::to_string(ScriptLineNumber(s.scriptLength)).c_str()});
  }
  if (!problem.empty()) ShowSetupBox(problem, 0x30);
  if (s.failedCommands > 0)
    ShowSetupBox(MessageOf(installing ? 1048 : 1049, {std::to_string(s.failedCommands).c_str()}), 0x30);
  std::string text;
  if (s.configChanged || s.autoexecChanged) {
    text = MessageOf(1029);
  } else if (s.winIniChanged || s.systemIniChanged) {
    text = MessageOf(1028);
  } else if (!problem.empty() || s.failedCommands > 0) {
    return;
  } else {
    const bool japanese = s.languageOffset == kJapanese;
    const bool install = s.installMode >= 1 && s.installMode <= 3;
    if (japanese)
      text = install ? "\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xAA\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB5"
                       "\x82\xBD\x81\x42"
                     : "\x83\x41\x83\x93\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x8B\x82\xAA\x8F\x49\x97\xB9\x82"
                       "\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
    else
      text = install ? "Install completed." : "Uninstall completed.";
  }
  ShowSetupBox(text, 0x40);
}

int ShowMissingSystemFileNotice(const char* path, const char* name, const char* fallbackName) {
  char expanded[kTextSize];
  int position = 0;
  NextToken('\0', position, path, expanded);
  if (GetFileAttributesA(expanded) != INVALID_FILE_ATTRIBUTES) return 1;
  std::string fallback = expanded;
  if (fallback.size() >= 3) fallback = fallback.substr(0, fallback.size() - 3) + "ADD";
  if (GetFileAttributesA(fallback.c_str()) == INVALID_FILE_ATTRIBUTES)
    ShowSetupBox(MessageOf(1032, {name}), 0x40);
  else
    ShowSetupBox(MessageOf(1031, {name, fallbackName}), 0x40);
  return 0;
}

}  // namespace cairnset
