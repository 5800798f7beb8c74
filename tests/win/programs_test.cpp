// Program starts, waits, DDE with the program manager, shell links, LZ expansion and the
// C run-time's text-mode files.
#include <windows.h>
#include <crtfile.h>
#include <ddeml.h>
#include <lzexpand.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/testing/Szdd.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

using win::WinScript;

// SetUp clears the scripted launches, DDE state and windows so each case starts from nothing.
// TearDown fails the case if it left any file handle, process handle or DDE object open, so a
// missing CloseHandle or DdeUninitialize shows up in the case that caused it.
class ProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinScript::Reset();
    win::WindowScript::Reset();
  }
  void TearDown() override {
    EXPECT_EQ(WinScript::OpenHandleCount(), 0u);
    EXPECT_EQ(WinScript::OpenProcessHandleCount(), 0u);
    EXPECT_EQ(WinScript::OpenDdeCount(), 0u);
  }

  // Reads the host file behind a Windows path in binary, so line-end bytes come back exactly as
  // the layer wrote them.
  static std::string Bytes(const char* windowsPath) {
    std::ifstream in(WinScript::HostPath(windowsPath), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Writes the host file directly rather than through the layer's calls, so setting up a file
  // opens no handle that TearDown would count.
  static void Put(const char* windowsPath, const std::string& bytes) {
    std::ofstream(WinScript::HostPath(windowsPath), std::ios::binary) << bytes;
  }
};

TEST_F(ProgramsTest, ProcessesRunForTheirScriptedTimeAndEndWithTheirCode) {
  // Answers are taken one per start, in order. By the waits below, this one lets the first start
  // succeed and run past 150 ms, then end with code 259.
  WinScript::ScriptLaunch({33, 0, 259, 200});
  // The second answer makes the next start fail and leaves ERROR_FILE_NOT_FOUND as the last error.
  WinScript::ScriptLaunch({33, ERROR_FILE_NOT_FOUND, 0, 0});
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_MINIMIZE;
  PROCESS_INFORMATION pi{};
  char command[] = "C:\\WINDOWS\\SYSTEM32\\REGSVR32 /s \"C:\\x.dll\"";
  // Takes the first answer. GetExitCodeProcess then reports STILL_ACTIVE until a wait reaches the
  // end of the process.
  ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
  // 150 ms stays short of the 200 in the answer, so the wait times out and the log does not yet
  // mark the start as waited.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 150), WAIT_TIMEOUT);
  EXPECT_FALSE(WinScript::Launches()[0].waited);
  // The infinite wait reaches the end. Its exit code 259 is the same number as STILL_ACTIVE, so
  // only the wait's result tells that the process ended.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 259u);  // ended, whatever its code says
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Takes the second answer: the start fails and the scripted error is left for GetLastError.
  EXPECT_FALSE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  WinScript::ScriptLaunch({2, 0, 0, 0});
  // WinExec takes the {2, ...} answer and returns its first field. With the script used up, the
  // next start falls back to 33, a success value for WinExec.
  EXPECT_EQ(WinExec("tool.exe", SW_SHOW), 2u);
  EXPECT_EQ(WinExec("tool.exe", SW_HIDE), 33u);
  const auto& log = WinScript::Launches();
  // Every start is logged in call order, the failed CreateProcessA and the unscripted WinExec
  // included, which gives four entries.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].command, command);
  EXPECT_EQ(log[0].show, static_cast<UINT>(SW_MINIMIZE));
  EXPECT_TRUE(log[0].waited);
  // log[2] is the first WinExec. api names the entry point, and show keeps the SW_ value passed,
  // just as log[0].show kept si.wShowWindow because STARTF_USESHOWWINDOW was set.
  EXPECT_EQ(log[2].api, "WinExec");
  EXPECT_EQ(log[2].show, static_cast<UINT>(SW_SHOW));
}

// A scripted answer naming a program is taken by a start of that program only: by its file name
// or path, case ignored, ".EXE" written or not; the program is the command line's first word
// (commands in the code page, programs in UTF-8).
TEST_F(ProgramsTest, AnAnswerNamingAProgramAnswersItsStartsOnly) {
  const char* regsvr = "C:\\WINDOWS\\SYSTEM32\\REGSVR32 /s x.dll";
  // Each case scripts one answer for program and starts command once. taken says whether that
  // start consumes the answer (WinExec returns 2) or passes it by, gets 33, and leaves the answer
  // listed as unused.
  struct Case {
    const char* program;
    const char* command;
    bool taken;
  } cases[] = {
      {"REGSVR32", regsvr, true},
      {"regsvr32.exe", regsvr, true},
      {"c:\\windows\\system32\\regsvr32.EXE", regsvr, true},
      {"NOTEPAD", "notepad.exe README.TXT", true},
      {"C.EXE", "\"C:\\Program Files\\Tools\\c.exe\" /y", true},
      {"C:\\Program Files\\Tools\\C", "\"C:\\Program Files\\Tools\\c.exe\" /y", true},
      {"\uff41.exe", "C:\\\x82\x60.EXE", true},  // full-width letters fold as Windows folds them
      {"SYSTEM32\\REGSVR32", regsvr, false},  // a part of the path
      {"REGSVR", regsvr, false},
      {"x.dll", regsvr, false},  // an argument
      {"NOTEPAD.COM", "notepad.exe", false},
  };
  for (const Case& c : cases) {
    // Reset between cases so an answer left over from one case cannot be taken by the next.
    WinScript::Reset();
    WinScript::ScriptLaunch({2, 0, 0, 0}, c.program);
    EXPECT_EQ(WinExec(c.command, SW_SHOW), c.taken ? 2u : 33u) << c.program << " / " << c.command;
    // UnusedLaunches lists, by program, the answers no start took; an empty list shows the answer
    // was consumed.
    EXPECT_EQ(WinScript::UnusedLaunches(), c.taken ? std::vector<std::string>{} : std::vector<std::string>{c.program})
        << c.program;
  }

  // A program's starts take its answers in order, passing over the others'; an answer naming no
  // program is taken by any start; CreateProcessA's program is the application it names.
  WinScript::Reset();
  // Trace: "b.exe /1" takes the first B answer (2) and "b.exe /2" the second (4), passing over A.
  // CreateProcessA names C:\Tools\TOOL.EXE as its application, so it takes the tool's failing
  // answer although its command line begins with a.exe. "b.exe /4" finds no B left and takes the
  // unnamed answer (5). "b.exe /5" finds nothing left and gets 33, so only A stays unused.
  WinScript::ScriptLaunch({2, 0, 0, 0}, "B");
  WinScript::ScriptLaunch({3, 0, 0, 0}, "A");
  WinScript::ScriptLaunch({4, 0, 0, 0}, "B");
  WinScript::ScriptLaunch({33, ERROR_FILE_NOT_FOUND, 0, 0}, "C:\\Tools\\Tool.exe");
  WinScript::ScriptLaunch({5, 0, 0, 0});
  EXPECT_EQ(WinExec("b.exe /1", SW_SHOW), 2u);
  EXPECT_EQ(WinExec("b.exe /2", SW_SHOW), 4u);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  char arguments[] = "a.exe /3";  // the application named apart is the program
  EXPECT_FALSE(CreateProcessA("C:\\Tools\\TOOL.EXE", arguments, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(WinExec("b.exe /4", SW_SHOW), 5u);
  EXPECT_EQ(WinExec("b.exe /5", SW_SHOW), 33u);
  EXPECT_EQ(WinScript::UnusedLaunches(), std::vector<std::string>{"A"});
}

// Bumped by CountingCallback on each disconnect; the test zeroes it before counting.
int gDisconnects = 0;
// Answers every transaction with no data and counts only XTYP_DISCONNECT.
HDDEDATA CALLBACK CountingCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_DISCONNECT) ++gDisconnects;
  return nullptr;
}

TEST_F(ProgramsTest, TheProgramManagerLogsExecutedCommands) {
  gDisconnects = 0;  // counted from this case on, whatever ran before it in the process
  DWORD instance = 0;
  // Flags of 0 are refused with DMLERR_DLL_USAGE; the layer takes the instance only with
  // APPCMD_CLIENTONLY.
  EXPECT_EQ(DdeInitializeA(&instance, CountingCallback, 0, 0), static_cast<UINT>(DMLERR_DLL_USAGE));
  ASSERT_EQ(DdeInitializeA(&instance, CountingCallback, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
  HSZ progman = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
  // Service and topic are both PROGMAN; the connect succeeds while the program manager is switched
  // on.
  HCONV conversation = DdeConnect(instance, progman, progman, nullptr);
  ASSERT_NE(conversation, nullptr);
  char command[] = "[CreateGroup(Folio)]";
  DWORD result = 0;
  // The command goes with its NUL (sizeof command). A non-null result means it was executed, and
  // DdeCommands below shows it logged as text without the NUL.
  EXPECT_NE(DdeClientTransaction(reinterpret_cast<BYTE*>(command), sizeof command, conversation, nullptr, CF_TEXT,
                                 XTYP_EXECUTE, 1000, &result),
            nullptr);
  EXPECT_TRUE(DdeDisconnect(conversation));
  // DdeDisconnect calls back exactly once with XTYP_DISCONNECT.
  EXPECT_EQ(gDisconnects, 1);
  // With the program manager switched off, the same connect now fails.
  WinScript::SetProgramManager(false);
  EXPECT_EQ(DdeConnect(instance, progman, progman, nullptr), nullptr);
  // Freeing the string handle and uninitializing leave no DDE object for TearDown's count.
  DdeFreeStringHandle(instance, progman);
  DdeUninitialize(instance);
  EXPECT_EQ(WinScript::DdeCommands(), std::vector<std::string>{"[CreateGroup(Folio)]"});
}

TEST_F(ProgramsTest, ShellLinksNeedComAndSaveTheirTarget) {
  IShellLinkA* link = nullptr;
  // Before CoInitialize the shell link cannot be created; any result but S_OK passes.
  EXPECT_NE(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  CoInitialize(nullptr);
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  link->SetPath("C:\\Tools\\Folio\\folio.exe");
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  // The saved file holds just "target=" and the path set, as the check after CoUninitialize shows.
  EXPECT_EQ(file->Save(u"C:\\Folio.lnk", TRUE), S_OK);
  // The IPersistFile release leaves one reference, the link's own; the link's release reaches
  // zero.
  EXPECT_EQ(file->Release(), 1u);
  EXPECT_EQ(link->Release(), 0u);
  CoUninitialize();
  EXPECT_EQ(Bytes("C:\\Folio.lnk"), "target=C:\\Tools\\Folio\\folio.exe");
}

TEST_F(ProgramsTest, SzddFilesExpandAndRecordTheirName) {
  struct Case {
    const char* name;
    std::string packed;
    std::string expanded;
  } cases[] = {
      {"Reference", std::string("SZDD\x88\xF0\x27\x33" "AE\x09\0\0\0\x07" "ABC\xF0\xF3", 20), "ABCABCABC"},
      {"WindowStartsAsBlanks", std::string("SZDD\x88\xF0\x27\x33" "A\0\x04\0\0\0\x00\x00\x01", 17), "    "},
      {"RecordedSizeBoundsTheOutput", std::string("SZDD\x88\xF0\x27\x33" "A\0\x02\0\0\0\xFF" "abcdefgh", 22), "ab"},
      {"CutReferenceEndsTheStream", std::string("SZDD\x88\xF0\x27\x33" "A\0\x09\0\0\0\x01" "A\xF0", 17), "A"},
      {"NotPackedIsCopied", "plain", "plain"},
      {"Literals", win::PackSzddLiterals("0123456789", 'E'), "0123456789"},
  };
  // Each case name states the rule it covers: the recorded size caps the output, a reference cut
  // at the end stops the stream, and input without the SZDD header is copied as it is.
  for (const Case& c : cases) EXPECT_EQ(win::ExpandSzdd(c.packed), c.expanded) << c.name;

  CreateDirectoryA("C:\\DISK", nullptr);
  // The name's last letter is packed as 'E', which GetExpandedNameA puts in place of the trailing
  // underscore, so SETUP.EX_ becomes SETUP.EXE.
  Put("C:\\DISK\\SETUP.EX_", win::PackSzddLiterals("MZ program", 'E'));
  Put("C:\\DISK\\plain.tx_", "not packed");
  char name[MAX_PATH];
  char source[] = "C:\\DISK\\SETUP.EX_";
  ASSERT_EQ(GetExpandedNameA(source, name), 1);
  EXPECT_STREQ(name, "C:\\DISK\\SETUP.EXE");
  char plain[] = "C:\\DISK\\plain.tx_";
  // A file that is not packed keeps its name, underscore and all.
  ASSERT_EQ(GetExpandedNameA(plain, name), 1);
  EXPECT_STREQ(name, "C:\\DISK\\plain.tx_");
  char missing[] = "C:\\DISK\\NONE.EX_";
  // A missing source gives LZERROR_BADINHANDLE instead of a name.
  EXPECT_EQ(GetExpandedNameA(missing, name), LZERROR_BADINHANDLE);

  OFSTRUCT of;
  INT in = LZOpenFileA(source, &of, OF_READ);
  char target[] = "C:\\DISK\\SETUP.EXE";
  INT out = LZOpenFileA(target, &of, OF_CREATE);
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  // LZCopy returns the expanded byte count, 10 for "MZ program".
  EXPECT_EQ(LZCopy(in, out), 10);
  LZClose(in);
  LZClose(out);
  EXPECT_EQ(Bytes("C:\\DISK\\SETUP.EXE"), "MZ program");
}

TEST_F(ProgramsTest, TextModeFilesTurnLineEnds) {
  Put("C:\\AUTOEXEC.BAT", "A\r\nB\rC\r\n");
  CRT_FILE* f = crt_fopen("C:\\AUTOEXEC.BAT", "r+");
  ASSERT_NE(f, nullptr);
  char buffer[32] = {};
  // Text mode turns each CR LF into LF: 8 bytes on disk read as 6, and the lone CR before C stays.
  EXPECT_EQ(crt_fread(buffer, 1, sizeof buffer, f), 6u);
  EXPECT_STREQ(buffer, "A\nB\rC\n");
  crt_fseek(f, 0, SEEK_SET);
  // Writing "X\nY" in text mode stores the LF as CR LF, so ftell is 4 although 3 bytes were given.
  EXPECT_EQ(crt_fwrite("X\nY", 1, 3, f), 3u);
  EXPECT_EQ(crt_ftell(f), 4);
  // chsize at the current position cuts off the rest of the old 8 bytes, and filelength then
  // reports the 4 on disk.
  EXPECT_EQ(crt_chsize(f, crt_ftell(f)), 0);
  EXPECT_EQ(crt_filelength(f), 4);
  crt_fclose(f);
  EXPECT_EQ(Bytes("C:\\AUTOEXEC.BAT"), "X\r\nY");
  // "rb" does not create a missing file. "wb" does, and binary mode writes the LF unchanged.
  f = crt_fopen("C:\\NEW.TXT", "rb");
  EXPECT_EQ(f, nullptr);
  f = crt_fopen("C:\\NEW.TXT", "wb");
  crt_fwrite("a\n", 1, 2, f);
  crt_fclose(f);
  EXPECT_EQ(Bytes("C:\\NEW.TXT"), "a\n");
}

}  // namespace
