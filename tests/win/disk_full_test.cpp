// A drive's free space as the layer's file calls use it: writes take it and a full drive
// refuses them, cuts and deletions give it back, and a copy that cannot finish leaves what
// stood at its target.
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "win/testing/WinScript.h"

namespace {

namespace fs = std::filesystem;
using win::WinScript;

class DiskFullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinScript::Reset();
    WinScript::SetDrives({{'C', DRIVE_FIXED, 100}, {'D', DRIVE_REMOVABLE, 1ull << 20}});
  }
  void TearDown() override { EXPECT_EQ(WinScript::OpenHandleCount(), 0u); }

  static ULONGLONG FreeOn(const char* drive) {
    ULARGE_INTEGER free{};
    EXPECT_TRUE(GetDiskFreeSpaceExA(drive, nullptr, nullptr, &free)) << drive;
    return free.QuadPart;
  }
  // Puts bytes on the machine without the layer: they take no room of its drives.
  static void Place(const std::string& path, const std::string& bytes) {
    fs::path host = WinScript::HostPath(path);
    fs::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }
  static std::string Held(const std::string& path) {
    std::ifstream in(WinScript::HostPath(path), std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(WinScript::HostPath(folder))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string listed;
    for (const std::string& n : names) listed += n + " ";
    return listed;
  }
  static BOOL WriteAt(HANDLE file, LONG at, const std::string& bytes, DWORD* written) {
    SetFilePointer(file, at, nullptr, FILE_BEGIN);
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), written, nullptr);
  }
};

TEST_F(DiskFullTest, WritesTakeTheFreeSpaceAndGiveItBack) {
  HANDLE file = CreateFileA("C:\\a.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct Step {
    const char* name;
    std::function<BOOL()> call;
    bool done;
    ULONGLONG freeAfter;
    const char* held;  // C:\a.bin afterwards
  };
  DWORD written = 0;
  const Step steps[] = {
      {"a write takes what it adds", [&] { return WriteAt(file, 0, std::string(60, 'a'), &written); }, true, 40,
       nullptr},
      {"a write past the free space writes nothing",
       [&] { return WriteAt(file, 60, std::string(41, 'b'), &written); }, false, 40, nullptr},
      {"writing over what is there takes nothing", [&] { return WriteAt(file, 0, std::string(60, 'c'), &written); },
       true, 40, nullptr},
      {"a write partly over the end takes the part past it",
       [&] { return WriteAt(file, 50, std::string(30, 'd'), &written); }, true, 20, nullptr},
      {"a cut gives back what it cut",
       [&] {
         SetFilePointer(file, 0, nullptr, FILE_BEGIN);
         return _lwrite(static_cast<HFILE>(reinterpret_cast<std::uintptr_t>(file)), "", 0) == 0 ? TRUE : FALSE;
       },
       true, 100, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    written = 99;
    EXPECT_EQ(s.call() != FALSE, s.done);
    if (!s.done) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
      EXPECT_EQ(written, 0u);
    }
    EXPECT_EQ(FreeOn("C:\\"), s.freeAfter);
    if (s.held != nullptr) {
      EXPECT_EQ(Held("C:\\a.bin"), s.held);
    }
  }
  CloseHandle(file);

  // An emptying opening and a deletion give back what the file held.
  Place("C:\\b.bin", std::string(30, 'b'));
  HANDLE emptied = CreateFileA("C:\\b.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(emptied, INVALID_HANDLE_VALUE);
  CloseHandle(emptied);
  EXPECT_EQ(FreeOn("C:\\"), 130u);
  Place("C:\\c.bin", std::string(20, 'c'));
  EXPECT_TRUE(DeleteFileA("C:\\c.bin"));
  EXPECT_EQ(FreeOn("C:"), 150u);
  DWORD sectors = 0, bytes = 0, clusters = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &clusters, &total));
  EXPECT_EQ(clusters, 0u);  // less than a cluster free
}

TEST_F(DiskFullTest, ACopyOrMovePastTheFreeSpaceLeavesTheTargetAsItWas) {
  Place("D:\\big.bin", std::string(300, 'n'));
  Place("C:\\old.bin", std::string(10, 'o'));
  const std::string listed = Listing("C:\\");
  EXPECT_FALSE(CopyFileA("D:\\big.bin", "C:\\old.bin", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(CopyFileA("D:\\big.bin", "C:\\new.bin", FALSE));
  EXPECT_FALSE(MoveFileExA("D:\\big.bin", "C:\\old.bin", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(Held("C:\\old.bin"), std::string(10, 'o'));
  EXPECT_EQ(Listing("C:\\"), listed);  // no new file, and nothing of one
  EXPECT_EQ(Held("D:\\big.bin"), std::string(300, 'n'));
  EXPECT_EQ(FreeOn("C:\\"), 100u);

  // With room, the copy takes what it adds beyond the file it replaces; a move across drives
  // takes it on the target's drive and gives it back on the source's.
  WinScript::SetDrives({{'C', DRIVE_FIXED, 400}, {'D', DRIVE_REMOVABLE, 1000}});
  ASSERT_TRUE(CopyFileA("D:\\big.bin", "C:\\old.bin", FALSE));
  EXPECT_EQ(FreeOn("C:\\"), 110u);
  ASSERT_TRUE(MoveFileA("C:\\old.bin", "D:\\moved.bin"));
  EXPECT_EQ(FreeOn("C:\\"), 410u);
  EXPECT_EQ(FreeOn("D:\\"), 700u);
  ASSERT_TRUE(MoveFileExA("D:\\moved.bin", "D:\\big.bin", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(FreeOn("D:\\"), 1000u);  // the replaced file went
}

// The host's own limit on a file's size cuts the copy short half way (as a disk that fills
// while it is written would); the copy gives nothing of itself.
TEST_F(DiskFullTest, ACopyCutShortLeavesNoPartOfItself) {
  WinScript::SetDrives({{'C', DRIVE_FIXED, 1ull << 30}, {'D', DRIVE_REMOVABLE, 1ull << 20}});
  Place("D:\\plugin.aip", std::string(200 << 10, 'p'));
  Place("C:\\Plug-ins\\plugin.aip", "the old plug-in");
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  limited.rlim_cur = 150 << 10;
  auto* handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const BOOL over = CopyFileA("D:\\plugin.aip", "C:\\Plug-ins\\plugin.aip", FALSE);
  const BOOL fresh = CopyFileA("D:\\plugin.aip", "C:\\Plug-ins\\other.aip", FALSE);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(over);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(Held("C:\\Plug-ins\\plugin.aip").substr(0, 80), "the old plug-in");  // a cut copy prints 80 bytes
  EXPECT_EQ(Listing("C:\\Plug-ins"), "plugin.aip ");
  EXPECT_EQ(FreeOn("C:\\"), 1ull << 30);
}

}  // namespace
