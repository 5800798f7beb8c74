/*
 * Exercises the sandbox that maps Windows drive paths onto a temporary host folder. It covers
 * names in the code page, lookup that ignores case, relative paths from a virtual current folder,
 * and refusal of paths that climb out or pass through symbolic links. It also covers the old _l
 * calls and CreateFileA, the folder, move, copy and delete rules, injected failures, and a CD-ROM
 * drive that takes no writes. The fixture's helpers write and read through the layer's own calls,
 * while WinScript sets the machine up and reports refused paths, open handles and the change log.
 */
#include <windows.h>
#include <crtfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "win/testing/NestedSandbox.h"
#include "win/testing/WinScript.h"

namespace {

namespace fs = std::filesystem;
using win::WinScript;

// Each case starts from a fresh sandbox, and TearDown fails any case that leaves a layer handle
// open.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override { WinScript::Reset(); }
  void TearDown() override { EXPECT_EQ(WinScript::OpenHandleCount(), 0u); }

  // Creates or truncates through _lcreat and checks the full count and the close. An ASSERT here
  // returns only from the helper: the failure is recorded, but the test goes on.
  static void Write(const char* path, const std::string& content) {
    HFILE f = _lcreat(path, 0);
    ASSERT_NE(f, HFILE_ERROR) << path;
    ASSERT_EQ(_lwrite(f, content.data(), static_cast<UINT>(content.size())), content.size());
    ASSERT_EQ(_lclose(f), 0);
  }
  // Reads up to 4096 bytes. "<missing>" marks a file that cannot be opened, so a check can tell it
  // from an empty file.
  static std::string Read(const char* path) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return "<missing>";
    std::string out(4096, '\0');
    UINT n = _lread(f, out.data(), static_cast<UINT>(out.size()));
    _lclose(f);
    out.resize(n);
    return out;
  }
  // Expects the call to have failed and reads the last error straight away, before any later call
  // can change it.
  static DWORD ErrorOf(BOOL ok) {
    EXPECT_FALSE(ok);
    return GetLastError();
  }
};

// Reset removes the old root and makes a new one with the Documents folder in it again.
TEST_F(SandboxTest, RootIsAFreshTemporaryFolderWithTheDocumentsFolder) {
  fs::path root = WinScript::SandboxRoot();
  EXPECT_TRUE(fs::is_directory(root / "C" / "Users" / "standin" / "Documents"));
  WinScript::Reset();
  EXPECT_NE(WinScript::SandboxRoot(), root);
  EXPECT_FALSE(fs::exists(root));
}

// ソ is 83 5C: converting before splitting keeps the trail byte inside the name,
// and the file lands under its UTF-8 name.
TEST_F(SandboxTest, ShiftJisNamesWithBackslashTrailBytes) {
  ASSERT_TRUE(CreateDirectoryA("C:\\\x83\x5C\x83\x74\x83\x67", nullptr));  // ソフト
  Write("C:\\\x83\x5C\x83\x74\x83\x67\\\x83\x65\x83\x93\x83\x76\x83\x8C.txt", "data");  // テンプレ.txt
  EXPECT_TRUE(fs::is_regular_file(WinScript::SandboxRoot() / "C" / "ソフト" / "テンプレ.txt"));
  // Forward slashes and another case for the extension still find the same file.
  EXPECT_EQ(Read("c:/\x83\x5C\x83\x74\x83\x67/\x83\x65\x83\x93\x83\x76\x83\x8C.TXT"), "data");
}

TEST_F(SandboxTest, LookupIgnoresCaseWhenTheExactNameIsMissing) {
  // "Data\.." is collapsed before lookup, so the file lands at C:\Report.TXT although C:\Data was
  // never made.
  Write("C:\\Data\\..\\Report.TXT", "r");
  EXPECT_EQ(Read("C:\\REPORT.txt"), "r");
  EXPECT_EQ(GetFileAttributesA("c:\\report.txt") & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // Writing through another spelling reuses the existing file.
  Write("C:\\report.txt", "again");
  // The size 5 of "again" under the first spelling shows that no second file was made.
  EXPECT_EQ(fs::directory_entry(WinScript::SandboxRoot() / "C" / "Report.TXT").file_size(), 5u);
}

TEST_F(SandboxTest, RelativePathsUseTheVirtualCurrentFolder) {
  // D: is declared here as a fixed disk so it takes writes; the default machine has a CD-ROM there
  // (see ACdRomDriveRefusesEveryWrite).
  WinScript::SetDrives({{'C', DRIVE_FIXED, 1ull << 30}, {'D', DRIVE_FIXED, 1ull << 30}});  // a second hard disk
  ASSERT_TRUE(CreateDirectoryA("D:\\work", nullptr));
  WinScript::SetCurrentDirectory("D:\\work");
  // From D:\work, a.txt stays in work, "..\" goes to D:\, and a leading backslash means D:'s root,
  // not C:'s.
  Write("a.txt", "1");
  Write("..\\b.txt", "2");
  Write("\\c.txt", "3");
  EXPECT_EQ(Read("D:\\work\\a.txt"), "1");
  EXPECT_EQ(Read("D:\\b.txt"), "2");
  EXPECT_EQ(Read("D:\\c.txt"), "3");
}

TEST_F(SandboxTest, PathErrors) {
  std::string tooLong = "C:\\" + std::string(257, 'a');
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {"C:\\a<b", ERROR_INVALID_NAME},
      {"C:\\a|b", ERROR_INVALID_NAME},
      {"C:\\a\"b", ERROR_INVALID_NAME},
      {"C:\\x:y", ERROR_INVALID_NAME},
      {"C:\\a\x81", ERROR_INVALID_NAME},  // a lead byte without its trail byte
      {"\\\\server\\share\\f", ERROR_INVALID_NAME},
      {tooLong, ERROR_FILENAME_EXCED_RANGE},
      {"C:\\..\\etc\\passwd", ERROR_ACCESS_DENIED},
      {"C:\\missing\\f.txt", ERROR_PATH_NOT_FOUND},
      {"C:\\none.txt", ERROR_FILE_NOT_FOUND},
      {"", ERROR_PATH_NOT_FOUND},
  };
  // SetLastError(0) first, so an error left by an earlier case cannot pass the check.
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(_lopen(c.path.c_str(), OF_READ), HFILE_ERROR) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  // Of all these cases, only the climb above the root is recorded as a refused path.
  EXPECT_EQ(WinScript::RefusedPaths(), std::vector<std::string>{"C:\\..\\etc\\passwd"});
}

TEST_F(SandboxTest, ClimbingAboveTheRootIsRefusedAndRecorded) {
  win::NestedSandbox nest;
  WinScript::SetCurrentDirectory("C:\\Users");
  EXPECT_EQ(ErrorOf(CreateDirectoryA("..\\..\\outside", nullptr)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(WinScript::RefusedPaths().size(), 1u);
  EXPECT_FALSE(fs::exists(WinScript::SandboxRoot() / "outside"));
  // Outside() reports anything that got out into the nested folder; an empty string means nothing
  // did.
  EXPECT_EQ(nest.Outside(), "");
}

// A root that cannot be made is refused, without a thrown error, and the root in use stays.
TEST_F(SandboxTest, ARootThatCannotBeMadeIsRefusedAndTheRootInUseStays) {
  win::NestedSandbox nest;
  const fs::path root = WinScript::SandboxRoot();
  std::ofstream(nest.Folder() / "file") << "x";
  // The error text gives the path and the system's reason, and the root already in use is kept.
  EXPECT_EQ(WinScript::SetSandboxRoot(nest.Folder() / "file" / "root"),
            (nest.Folder() / "file" / "root").string() + ": Not a directory");
  EXPECT_EQ(WinScript::SandboxRoot(), root);
  EXPECT_TRUE(fs::is_directory(root / "C" / "Users" / "standin" / "Documents"));
}

TEST_F(SandboxTest, SymbolicLinksAreNeverFollowed) {
  win::NestedSandbox nest;
  fs::path outside = nest.Folder() / "outside";
  fs::create_directories(outside);
  // The link is made on the host, inside the root, pointing outside; the layer refuses to create a
  // file through it.
  fs::create_directory_symlink(outside, WinScript::SandboxRoot() / "C" / "link");
  EXPECT_EQ(_lcreat("C:\\link\\f.txt", 0), HFILE_ERROR);
  EXPECT_FALSE(fs::exists(outside / "f.txt"));
}

TEST_F(SandboxTest, OldStyleCallsReadShortAtTheEndAndSeek) {
  Write("C:\\f.bin", "0123456789");
  HFILE f = _lopen("C:\\f.bin", OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(WinScript::OpenHandleCount(), 1u);
  // Trace on 10 bytes: from 6, reading 8 gives 4, then 0 at the end. -2 from the end is 8. -20
  // from the current 8 would be -12, so it is refused with ERROR_NEGATIVE_SEEK.
  EXPECT_EQ(_llseek(f, 6, FILE_BEGIN), 6);
  char buffer[8];
  EXPECT_EQ(_lread(f, buffer, 8), 4u);
  EXPECT_EQ(_lread(f, buffer, 8), 0u);
  EXPECT_EQ(_llseek(f, -2, FILE_END), 8);
  EXPECT_EQ(_llseek(f, -20, FILE_CURRENT), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(_llseek(f, 3, FILE_BEGIN), 3);
  EXPECT_EQ(_lwrite(f, "", 0), 0u);  // a zero count cuts the file here
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Read("C:\\f.bin"), "012");
  EXPECT_EQ(_lclose(f), HFILE_ERROR);  // handles are not reused

  HFILE r = _lopen("C:\\f.bin", OF_READ);
  // A handle opened for reading refuses writes; _lwrite reports HFILE_ERROR cast to UINT.
  EXPECT_EQ(_lwrite(r, "x", 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  _lclose(r);
}

// A refused seek leaves the position where it was, whatever the origin.
TEST_F(SandboxTest, RefusedSeekKeepsThePosition) {
  Write("C:\\f.bin", "0123456789");
  HFILE f = _lopen("C:\\f.bin", OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  // From position 4, -20 is negative for both origins (4-20 and 10-20). After each refusal the
  // next read still gets the byte at 4.
  for (int origin : {FILE_END, FILE_CURRENT}) {
    SCOPED_TRACE(origin);
    ASSERT_EQ(_llseek(f, 4, FILE_BEGIN), 4);
    EXPECT_EQ(_llseek(f, -20, origin), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    char c = 0;
    EXPECT_EQ(_lread(f, &c, 1), 1u);
    EXPECT_EQ(c, '4');
  }
  EXPECT_EQ(_lclose(f), 0);
}

TEST_F(SandboxTest, CreateFileDispositions) {
  // CREATE_NEW on a missing file; GetFileSize sees the bytes written through the same handle
  // straight away.
  HANDLE h = CreateFileA("C:\\n.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(h, "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(GetFileSize(h, nullptr), 3u);
  EXPECT_TRUE(CloseHandle(h));

  EXPECT_EQ(CreateFileA("C:\\n.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(CreateFileA("C:\\m.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // OPEN_ALWAYS on an existing file succeeds, and it still sets ERROR_ALREADY_EXISTS.
  h = CreateFileA("C:\\n.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  char buffer[4] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(h, buffer, 4, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "abc");
  EXPECT_EQ(SetFilePointer(h, 1, nullptr, FILE_BEGIN), 1u);
  EXPECT_TRUE(CloseHandle(h));

  // CREATE_ALWAYS on an existing file empties it.
  h = CreateFileA("C:\\n.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);
  CloseHandle(h);
}

TEST_F(SandboxTest, DirectoryDeleteMoveAndCopyRules) {
  EXPECT_TRUE(CreateDirectoryA("C:\\dir", nullptr));
  // Folder names are matched ignoring case, and no missing parent is made on the way.
  EXPECT_EQ(ErrorOf(CreateDirectoryA("C:\\DIR", nullptr)), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ErrorOf(CreateDirectoryA("C:\\a\\b", nullptr)), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  Write("C:\\dir\\one.txt", "one");
  Write("C:\\dir\\two.txt", "two");
  // MoveFileA matches the target ignoring case and refuses rather than replace it.
  EXPECT_EQ(ErrorOf(MoveFileA("C:\\dir\\one.txt", "C:\\dir\\TWO.txt")), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(Read("C:\\dir\\two.txt"), "two");  // never replaced
  EXPECT_EQ(ErrorOf(MoveFileA("C:\\dir\\none.txt", "C:\\dir\\x.txt")), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(MoveFileA("C:\\dir\\one.txt", "C:\\moved.txt"));
  EXPECT_EQ(Read("C:\\moved.txt"), "one");
  EXPECT_EQ(Read("C:\\dir\\one.txt"), "<missing>");

  // Replacing in one step, and flushing: only a file written through a handle may be flushed.
  Write("C:\\dir\\three.txt", "three");
  win::WinScript::SetReadOnly("C:\\dir\\two.txt", true);
  // A read-only target blocks even a replacing move.
  EXPECT_EQ(ErrorOf(MoveFileExA("C:\\dir\\three.txt", "C:\\dir\\two.txt", MOVEFILE_REPLACE_EXISTING)),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  win::WinScript::SetReadOnly("C:\\dir\\two.txt", false);
  EXPECT_TRUE(MoveFileExA("C:\\dir\\three.txt", "C:\\dir\\TWO.txt", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(Read("C:\\dir\\two.txt"), "three");
  EXPECT_EQ(Read("C:\\dir\\three.txt"), "<missing>");
  Write("C:\\dir\\two.txt", "two");
  HANDLE h = CreateFileA("C:\\dir\\two.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(ErrorOf(FlushFileBuffers(h)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(h);
  const HFILE f = _lopen("C:\\dir\\two.txt", OF_WRITE);
  // An HFILE becomes a HANDLE by widening through INT_PTR, and the same number works with the
  // handle calls.
  EXPECT_TRUE(FlushFileBuffers(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f))));
  _lclose(f);

  // With bFailIfExists TRUE, an existing target is refused and left as it was; with FALSE it is
  // overwritten.
  EXPECT_EQ(ErrorOf(CopyFileA("C:\\moved.txt", "C:\\dir\\two.txt", TRUE)), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(Read("C:\\dir\\two.txt"), "two");
  EXPECT_TRUE(CopyFileA("C:\\moved.txt", "C:\\dir\\two.txt", FALSE));
  EXPECT_EQ(Read("C:\\dir\\two.txt"), "one");

  // Read-only blocks delete, copy over and opening for writing. Clearing it lets the delete
  // through, and DeleteFileA does not remove a folder.
  WinScript::SetReadOnly("C:\\dir\\two.txt", true);
  EXPECT_EQ(GetFileAttributesA("C:\\dir\\two.txt") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ErrorOf(DeleteFileA("C:\\dir\\two.txt")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(CopyFileA("C:\\moved.txt", "C:\\dir\\two.txt", FALSE)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(_lopen("C:\\dir\\two.txt", OF_WRITE), HFILE_ERROR);
  WinScript::SetReadOnly("C:\\dir\\two.txt", false);
  EXPECT_TRUE(DeleteFileA("C:\\dir\\two.txt"));
  EXPECT_EQ(ErrorOf(DeleteFileA("C:\\dir\\two.txt")), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ErrorOf(DeleteFileA("C:\\dir")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(SandboxTest, InjectedFailuresFollowPathPatterns) {
  // Only the second create whose path matches fails. The pattern's QWG matches the folder made as
  // qwg, and opens are not counted as creates.
  WinScript::FailFiles("*\\QWG\\*.txt", ERROR_DISK_FULL, 2, win::kFileCreate);
  ASSERT_TRUE(CreateDirectoryA("C:\\qwg", nullptr));
  HFILE first = _lcreat("C:\\qwg\\a.txt", 0);
  EXPECT_NE(first, HFILE_ERROR);
  _lclose(first);
  EXPECT_EQ(_lcreat("C:\\qwg\\b.txt", 0), HFILE_ERROR);  // the second matching call
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  HFILE third = _lcreat("C:\\qwg\\c.txt", 0);
  EXPECT_NE(third, HFILE_ERROR);
  _lclose(third);
  HFILE opened = _lopen("C:\\qwg\\a.txt", OF_READ);  // opening is not creating
  EXPECT_NE(opened, HFILE_ERROR);
  _lclose(opened);
  // Reset clears this failure before the next one is set.
  WinScript::Reset();

  // With the count at 0, the very first read of the file already fails.
  WinScript::FailFiles("C:\\r.txt", ERROR_READ_FAULT, 0, win::kFileRead);
  Write("C:\\r.txt", "x");
  HFILE f = _lopen("C:\\r.txt", OF_READ);
  char c;
  EXPECT_EQ(_lread(f, &c, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_READ_FAULT));
  _lclose(f);
}

// A CD-ROM takes no writes: whatever the call, it answers "access denied" (as Windows does for
// a disc) and leaves the disc as it was; reading goes on as before. The machine's drive D: is
// one; the files on it are put there as a test sets a machine up, not through the layer.
TEST_F(SandboxTest, ACdRomDriveRefusesEveryWrite) {
  // Writes straight to host files, past the layer's drive rules, so that the disc has something on
  // it.
  auto put = [](const char* windows, const std::string& bytes) {
    fs::path host = WinScript::HostPath(windows);
    fs::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  };
  put("D:\\SETUP\\a.txt", "disc");
  fs::create_directories(WinScript::HostPath("D:\\SETUP\\Empty"));
  put("C:\\c.txt", "from the hard disk");
  // Reports whether CreateFileA opened the file, and closes any handle it got so TearDown finds
  // none open.
  auto handle = [](const char* path, DWORD access, DWORD disposition) {
    HANDLE h = CreateFileA(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    CloseHandle(h);
    return TRUE;
  };
  struct Case {
    const char* name;
    std::function<BOOL()> call;
  } cases[] = {
      {"create a new file", [&] { return handle("D:\\SETUP\\new.txt", GENERIC_WRITE, CREATE_NEW); }},
      {"create over a file", [&] { return handle("D:\\SETUP\\a.txt", GENERIC_WRITE, CREATE_ALWAYS); }},
      {"open a file for writing", [&] { return handle("D:\\SETUP\\a.txt", GENERIC_WRITE, OPEN_EXISTING); }},
      {"empty a file", [&] { return handle("D:\\SETUP\\a.txt", GENERIC_READ, TRUNCATE_EXISTING); }},
      {"open a missing file always", [&] { return handle("D:\\SETUP\\new.txt", GENERIC_READ, OPEN_ALWAYS); }},
      {"_lcreat", [] { return static_cast<BOOL>(_lcreat("D:\\SETUP\\a.txt", 0) != HFILE_ERROR); }},
      {"_lopen for writing", [] { return static_cast<BOOL>(_lopen("D:\\SETUP\\a.txt", OF_READWRITE) != HFILE_ERROR); }},
      {"C run-time append", [] { return static_cast<BOOL>(crt_fopen("D:\\SETUP\\a.txt", "a") != nullptr); }},
      {"make a folder", [] { return CreateDirectoryA("D:\\SETUP\\New", nullptr); }},
      {"remove a folder", [] { return RemoveDirectoryA("D:\\SETUP\\Empty"); }},
      {"delete a file", [] { return DeleteFileA("D:\\SETUP\\a.txt"); }},
      {"rename a file", [] { return MoveFileA("D:\\SETUP\\a.txt", "D:\\SETUP\\b.txt"); }},
      {"move a file off the disc", [] { return MoveFileA("D:\\SETUP\\a.txt", "C:\\a.txt"); }},
      {"move a file onto the disc", [] { return MoveFileA("C:\\c.txt", "D:\\SETUP\\c.txt"); }},
      {"copy a file onto the disc", [] { return CopyFileA("C:\\c.txt", "D:\\SETUP\\c.txt", FALSE); }},
      {"set attributes", [] { return SetFileAttributesA("D:\\SETUP\\a.txt", FILE_ATTRIBUTE_READONLY); }},
      {"set times through a handle for reading", [] {
         // Opening for reading succeeds, so the refusal comes from SetFileTime itself.
         HANDLE h = CreateFileA("D:\\SETUP\\a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         EXPECT_NE(h, INVALID_HANDLE_VALUE);
         FILETIME t{1, 1};
         BOOL ok = SetFileTime(h, &t, &t, &t);
         CloseHandle(h);
         return ok;
       }},
  };
  // Taken before the cases so that any change they make to the file shows below.
  const DWORD attributes = WinScript::Attributes("D:\\SETUP\\a.txt");
  const std::uint64_t written = WinScript::WriteTime("D:\\SETUP\\a.txt");
  // Every case must fail and leave ERROR_ACCESS_DENIED; SetLastError(0) keeps one case's error
  // from passing for the next.
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(WinScript::HostPath("D:\\SETUP"))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only the two entries set up on the disc remain.
  EXPECT_EQ(names, (std::vector<std::string>{"Empty", "a.txt"}));
  EXPECT_EQ(Read("D:\\SETUP\\a.txt"), "disc");
  EXPECT_EQ(WinScript::Attributes("D:\\SETUP\\a.txt"), attributes);
  EXPECT_EQ(WinScript::WriteTime("D:\\SETUP\\a.txt"), written);
  EXPECT_EQ(Read("C:\\c.txt"), "from the hard disk");
  EXPECT_EQ(Read("C:\\a.txt"), "<missing>");
  // Nothing was changed, so nothing was logged.
  EXPECT_EQ(WinScript::ChangeLog(), std::vector<std::string>{});

  // Reading, listing and copying off the disc go on.
  EXPECT_NE(GetFileAttributesA("D:\\SETUP\\a.txt"), INVALID_FILE_ATTRIBUTES);
  // Copying off the disc writes only to C:.
  ASSERT_TRUE(CopyFileA("D:\\SETUP\\a.txt", "C:\\a.txt", FALSE));
  EXPECT_EQ(Read("C:\\a.txt"), "disc");

  // The drive's kind decides: a removable disk or a hard disk in its place takes the writes.
  for (UINT kind : {DRIVE_REMOVABLE, DRIVE_FIXED}) {
    // D: is declared again with the other kind; making and removing a folder there now succeeds,
    // so the refusal comes from the drive's kind.
    WinScript::SetDrives({{'C', DRIVE_FIXED, 1ull << 30}, {'D', kind, 1ull << 20}});
    EXPECT_TRUE(CreateDirectoryA("D:\\SETUP\\New", nullptr)) << kind;
    EXPECT_TRUE(RemoveDirectoryA("D:\\SETUP\\New")) << kind;
  }
}

}  // namespace
