// Folder listings, attributes, times, folder removal and the change log of the file calls.
#include <windows.h>
#include <crtfile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

namespace fs = std::filesystem;
using win::WinScript;

class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinScript::Reset();
    win::WindowScript::Reset();
  }
  void TearDown() override { EXPECT_EQ(WinScript::OpenHandleCount(), 0u); }

  // Creates or empties the file, then writes `content` in one call; a failed open makes
  // `ASSERT_NE` leave only this helper, not the test.
  static void Write(const char* path, const std::string& content = "x") {
    HFILE f = _lcreat(path, 0);
    ASSERT_NE(f, HFILE_ERROR) << path;
    _lwrite(f, content.data(), static_cast<UINT>(content.size()));
    _lclose(f);
  }

  // Names of a listing with "/" after folders and "@" after reparse points.
  static std::string List(const char* pattern) {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(pattern, &d);
    if (h == INVALID_HANDLE_VALUE) return "error " + std::to_string(GetLastError());
    std::string out;
    do {
      out += d.cFileName;
      // Reparse is tested first so that a junction shows `@` even if it also carries the directory
      // bit.
      if (d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) out += "@";
      else if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) out += "/";
      out += " ";
    } while (FindNextFileA(h, &d));
    // The loop stops only when `FindNextFileA` fails; the check makes sure it failed for running
    // out of entries and not for another error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(h);
    return out;
  }
};

TEST_F(FindFilesTest, ListingsFollowTheWindowsPatternRules) {
  ASSERT_TRUE(CreateDirectoryA("C:\\SRC", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\SRC\\sub", nullptr));
  for (const char* name : {"C:\\SRC\\b.Aip", "C:\\SRC\\A.AIP", "C:\\SRC\\README", "C:\\SRC\\a.bak", "C:\\SRC\\c.AIPX"})
    Write(name);
  struct Case {
    const char* pattern;
    const char* listing;
  } cases[] = {
      {"C:\\SRC\\*", "./ ../ A.AIP a.bak b.Aip c.AIPX README sub/ "},
      {"C:\\SRC\\*.*", "./ ../ A.AIP a.bak b.Aip c.AIPX README sub/ "},
      {"C:\\SRC\\*.AIP", "A.AIP b.Aip "},
      {"C:\\SRC\\?.BAK", "a.bak "},
      {"C:\\SRC\\README.*", "README "},
      {"C:\\SRC\\sub", "sub/ "},
      {"C:\\*", "SRC/ Users/ WINDOWS/ "},  // a drive's root has no "." and ".."
      {"C:\\SRC\\*.DLL", "error 2"},
      {"C:\\NONE\\*.*", "error 3"},
      {"C:\\SRC\\", "error 2"},
  };
  // Expected order is case-blind alphabetical (A.AIP, a.bak, b.Aip) and patterns ignore case.
  // `*.AIP` skips c.AIPX because the extension must end there, and `README.*` also matches a name
  // with no dot. A pattern with no wildcard lists the named entry itself. Error 2 (nothing
  // matches, or a trailing backslash) is kept apart from error 3 (folder missing).
  for (const Case& c : cases) EXPECT_EQ(List(c.pattern), c.listing) << c.pattern;
  // Relative to the working folder.
  WinScript::SetCurrentDirectory("C:\\SRC");
  EXPECT_EQ(List("*.AIP"), "A.AIP b.Aip ");
  // `C:` with no backslash is taken relative to the working folder set above.
  EXPECT_EQ(List("C:*.BAK"), "a.bak ");
}

TEST_F(FindFilesTest, JunctionsAreReparsePointsThatRemovalNeverEnters) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Keep", nullptr));
  Write("C:\\Keep\\precious.txt");
  ASSERT_TRUE(CreateDirectoryA("C:\\App", nullptr));
  WinScript::MakeJunction("C:\\App\\Link", "C:\\Keep");
  EXPECT_EQ(List("C:\\App\\*.*"), "./ ../ Link@ ");
  // The layer never resolves a path through the junction: listing through it reports a missing
  // path, and deleting a file through it fails.
  EXPECT_EQ(List("C:\\App\\Link\\*.*"), "error 3");  // never entered
  EXPECT_FALSE(DeleteFileA("C:\\App\\Link\\precious.txt"));
  // App still holds Link, so it is not empty; once Link is removed, App can go.
  EXPECT_FALSE(RemoveDirectoryA("C:\\App"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(RemoveDirectoryA("C:\\App\\Link"));  // the link goes, its target stays
  EXPECT_TRUE(RemoveDirectoryA("C:\\App"));
  EXPECT_TRUE(fs::exists(WinScript::HostPath("C:\\Keep\\precious.txt")));
  // Neither a drive root nor a plain file can be removed as a folder.
  EXPECT_FALSE(RemoveDirectoryA("C:\\"));
  EXPECT_FALSE(RemoveDirectoryA("C:\\Keep\\precious.txt"));
}

TEST_F(FindFilesTest, AttributesBeyondReadOnlyAreKeptAndHiddenTargetsRefuseCopies) {
  Write("C:\\a.txt", "new");
  Write("C:\\b.txt", "old");
  // A new file carries only the archive bit.
  EXPECT_EQ(GetFileAttributesA("C:\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(SetFileAttributesA("C:\\b.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(GetFileAttributesA("C:\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // A hidden and system target refuses the copy with access denied even though fail-if-exists is
  // FALSE. Read-only also blocks the copy and deletion until the attributes are set back to
  // normal.
  EXPECT_FALSE(CopyFileA("C:\\a.txt", "C:\\b.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesA("C:\\b.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(CopyFileA("C:\\a.txt", "C:\\b.txt", FALSE));
  EXPECT_FALSE(DeleteFileA("C:\\b.txt"));
  ASSERT_TRUE(SetFileAttributesA("C:\\b.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("C:\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(CopyFileA("C:\\a.txt", "C:\\b.txt", FALSE));
  // Moves carry the attributes; names lose trailing dots and blanks.
  ASSERT_TRUE(SetFileAttributesA("C:\\a.txt", FILE_ATTRIBUTE_HIDDEN));
  // The source name's trailing dot and blank are dropped, so it finds a.txt.
  EXPECT_TRUE(MoveFileA("C:\\a.txt. ", "C:\\c.txt"));
  EXPECT_EQ(WinScript::Attributes("C:\\c.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(FindFilesTest, WritesStampTheVirtualClockAndCopiesKeepTheLastWriteTime) {
  const std::uint64_t start = WinScript::FileTimeOf(2000, 1, 1);
  Write("C:\\a.txt");
  EXPECT_EQ(WinScript::WriteTime("C:\\a.txt"), start);
  // 90000 ms is the 1 minute 30 seconds in the expected stamp.
  win::WindowScript::AdvanceClock(90000);  // 1.5 minutes later
  Write("C:\\b.txt");
  EXPECT_EQ(WinScript::WriteTime("C:\\b.txt"), WinScript::FileTimeOf(2000, 1, 1, 0, 1, 30));
  // The copy keeps a.txt's stamp, not the clock's later time.
  ASSERT_TRUE(CopyFileA("C:\\a.txt", "C:\\c.txt", TRUE));
  EXPECT_EQ(WinScript::WriteTime("C:\\c.txt"), start);

  HANDLE h = CreateFileA("C:\\c.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME set{}, c{}, a{}, w{};
  const std::uint64_t when = WinScript::FileTimeOf(2024, 2, 29, 23, 59, 58);
  set.dwLowDateTime = static_cast<DWORD>(when);
  set.dwHighDateTime = static_cast<DWORD>(when >> 32);
  // Creation and last write are set; last access is passed as null.
  ASSERT_TRUE(SetFileTime(h, &set, nullptr, &set));
  ASSERT_TRUE(GetFileTime(h, &c, &a, &w));
  CloseHandle(h);
  EXPECT_EQ(CompareFileTime(&c, &set), 0);
  EXPECT_EQ(CompareFileTime(&w, &set), 0);

  // The offset is in minutes: 540 is nine hours ahead.
  WinScript::SetTimeZoneOffset(9 * 60);
  FILETIME local{};
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&w, &local));
  ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
  // Nine hours added to 23:59:58 give 08:59:58 of the next day, which here also rolls the month.
  // `wDayOfWeek` counts from Sunday as 0, so 5 is Friday.
  EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wDayOfWeek}),
            std::vector<int>({2024, 3, 1, 8, 59, 58, 5}));
}

TEST_F(FindFilesTest, TheChangeLogListsEveryChangeInOrder) {
  ASSERT_TRUE(CreateDirectoryA("C:\\T", nullptr));
  // The second `_lcreat` of an existing file is an emptying opening, logged as `write`, not
  // `create`. Attribute lines carry the new value in hex: 0x1 read-only, 0x80 normal.
  Write("C:\\T\\a");
  Write("C:\\T\\a");
  ASSERT_TRUE(CopyFileA("C:\\T\\a", "C:\\T\\b", FALSE));
  ASSERT_TRUE(MoveFileA("C:\\T\\b", "C:\\T\\c"));
  ASSERT_TRUE(SetFileAttributesA("C:\\T\\c", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA("C:\\T\\c", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(DeleteFileA("C:\\T\\c"));
  ASSERT_TRUE(DeleteFileA("C:\\T\\a"));
  ASSERT_TRUE(RemoveDirectoryA("C:\\T"));
  EXPECT_EQ(WinScript::ChangeLog(),
            (std::vector<std::string>{"mkdir C:\\T", "create C:\\T\\a", "write C:\\T\\a", "copy C:\\T\\a -> C:\\T\\b",
                                      "move C:\\T\\b -> C:\\T\\c", "attributes C:\\T\\c 0x1",
                                      "attributes C:\\T\\c 0x80", "delete C:\\T\\c", "delete C:\\T\\a", "rmdir C:\\T"}));
}

// A write changes a file that was there before as much as a new one: each opening that writes
// (or cuts) the file gives one line, the line of its creation or emptying if it had one.
// Opening without writing changes nothing.
TEST_F(FindFilesTest, EachOpeningThatWritesAnExistingFileIsLoggedOnce) {
  // Share mode 0 and `FILE_ATTRIBUTE_NORMAL`; the disposition chooses whether the opening empties
  // the file.
  auto open = [](DWORD access, DWORD disposition) {
    return CreateFileA("C:\\f.ini", access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  auto write = [](HANDLE h, const char* text) {
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &n, nullptr));
  };
  const std::vector<std::string> once{"write C:\\f.ini"}, none{};
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> log;
    std::string after;
  } cases[] = {
      {"written twice", [&] {
         // Two writes under one opening give one line; the three bytes "N" and "EW" land over
         // "OLD".
         HANDLE h = open(GENERIC_WRITE, OPEN_EXISTING);
         write(h, "N");
         write(h, "EW");
         CloseHandle(h);
       }, once, "NEW=1\r\n"},
      {"appended", [&] {
         HANDLE h = open(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
         SetFilePointer(h, 0, nullptr, FILE_END);
         write(h, "B=2\r\n");
         CloseHandle(h);
       }, once, "OLD=1\r\nB=2\r\n"},
      {"only cut", [] {
         // Seeking to 3 and writing zero bytes cuts the file there, and a cut alone counts as a
         // write.
         HFILE f = _lopen("C:\\f.ini", OF_READWRITE);
         _llseek(f, 3, FILE_BEGIN);
         _lwrite(f, "", 0);
         _lclose(f);
       }, once, "OLD"},
      {"edited in text mode and cut", [] {
         // In text mode the newline is stored as CR LF, so the position after the write is 5. The
         // cut there drops the rest of the old text.
         CRT_FILE* f = crt_fopen("C:\\f.ini", "r+");
         crt_fwrite("A=2\n", 1, 4, f);
         crt_chsize(f, crt_ftell(f));
         crt_fclose(f);
       }, once, "A=2\r\n"},
      {"emptied by its opening", [&] {
         // `CREATE_ALWAYS` empties the old text; its one line covers the write after it too.
         HANDLE h = open(GENERIC_WRITE, CREATE_ALWAYS);
         write(h, "X");
         CloseHandle(h);
       }, once, "X"},
      {"opened twice and written each time", [&] {
         // Each opening writes at byte 0, so "2" lands over "1", and the two openings give two
         // lines.
         for (const char* text : {"1", "2"}) {
           HANDLE h = open(GENERIC_WRITE, OPEN_EXISTING);
           write(h, text);
           CloseHandle(h);
         }
       }, {"write C:\\f.ini", "write C:\\f.ini"}, "2LD=1\r\n"},
      {"opened for writing, nothing written", [&] {
         // Write access alone, or `r+` with no write, logs nothing.
         CloseHandle(open(GENERIC_WRITE, OPEN_EXISTING));
         CRT_FILE* f = crt_fopen("C:\\f.ini", "r+");
         crt_fclose(f);
       }, none, "OLD=1\r\n"},
      {"read", [&] {
         HANDLE h = open(GENERIC_READ, OPEN_EXISTING);
         char buffer[8];
         DWORD n = 0;
         ReadFile(h, buffer, sizeof buffer, &n, nullptr);
         CloseHandle(h);
       }, none, "OLD=1\r\n"},
  };
  for (const Case& c : cases) {
    // Each case restarts from the same seven bytes set from the host side, with the log cleared,
    // so it sees only its own lines.
    std::ofstream(WinScript::HostPath("C:\\f.ini"), std::ios::binary | std::ios::trunc) << "OLD=1\r\n";
    WinScript::ClearChangeLog();
    c.act();
    EXPECT_EQ(WinScript::ChangeLog(), c.log) << c.name;
    std::ifstream in(WinScript::HostPath("C:\\f.ini"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.after) << c.name;
  }
  // A file made by its opening has its line already.
  WinScript::ClearChangeLog();
  // `CREATE_NEW` gives the `create` line, and the write after it adds none.
  HANDLE h = CreateFileA("C:\\new.ini", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  write(h, "A=1");
  CloseHandle(h);
  EXPECT_EQ(WinScript::ChangeLog(), std::vector<std::string>{"create C:\\new.ini"});
}

}  // namespace
