// Where the installer runs from and how much room the target drive has.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SetupFixture.h"
#include "installer/hosts/FreeSpace.h"
#include "installer/script/ProgramFolder.h"

namespace cairnset {
namespace {

using win::WinScript;

class StartUpTest : public testing::SetupFixture {
 protected:
  static void MakeFolder(const std::string& windowsPath) {
    std::filesystem::create_directories(WinScript::HostPath(windowsPath));
  }
};

TEST_F(StartUpTest, ProgramFolderComesFromTheCommandLine) {
  struct Case {
    const char* commandLine;
    const char* modulePath;
    const char* folder;
  } cases[] = {
      {"\"D:\\My Setup\\CAIRNSET.EXE\" /x", "D:\\My Setup\\CAIRNSET.EXE", "D:\\My Setup"},
      {"D:\\CAIRNSET.EXE", "D:\\CAIRNSET.EXE", "D:\\"},
      {"D:\\SETUP\\CAIRNSET.EXE /quiet", "D:\\SETUP\\CAIRNSET.EXE", "D:\\SETUP"},
      // A bare name: the program's own folder, never the folder it was started from.
      {"CAIRNSET.EXE", "D:\\SETUP\\CAIRNSET.EXE", "D:\\SETUP"},
      {"\"CAIRNSET.EXE\" /x", "D:\\SETUP\\CAIRNSET.EXE", "D:\\SETUP"},
  };
  for (const Case& c : cases) {
    MakeFolder("D:\\My Setup");
    MakeFolder("D:\\SETUP");
    MakeFolder("C:\\Planted");
    WinScript::SetCurrentDirectory("C:\\Planted");
    WinScript::SetCommandLine(c.commandLine);
    WinScript::SetModulePath(c.modulePath);
    FindProgramFolder();
    EXPECT_STREQ(g_setup->programFolder, c.folder) << c.commandLine;
    EXPECT_EQ(WinScript::CurrentDirectory(), c.folder) << c.commandLine;
  }
}

// The program's path is the system's, read before the script's language is known: ソ (83 5C) on
// a Japanese system ends in no folder boundary, nor does 컖 (B0 81) on a Korean one, whose 81
// would lead a Japanese character.
TEST_F(StartUpTest, ProgramFolderKeepsDoubleByteNamesWhole) {
  struct Case {
    UINT codePage;
    const char* folder;  // UTF-8
    const char* bytes;   // as the system gives it
  } cases[] = {
      {932, "D:\\ソ", "D:\\\x83\x5C"},
      {949, "D:\\컖", "D:\\\xB0\x81"},
  };
  for (const Case& c : cases) {
    WinScript::SetCodePage(c.codePage);
    MakeFolder(c.folder);
    WinScript::SetCommandLine(std::string(c.folder) + "\\CAIRNSET.EXE");
    FindProgramFolder();
    EXPECT_STREQ(g_setup->programFolder, c.bytes) << c.codePage;
    EXPECT_EQ(WinScript::CurrentDirectory(), c.folder) << c.codePage;
  }
}

TEST_F(StartUpTest, FreeSpaceOfTheDirectoryDrive) {
  WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'E', DRIVE_REMOVABLE, 3000}});
  struct Case {
    const char* directory;
    bool hideExtended;
    int available;
    int drive;
  } cases[] = {
      {"C:\\Tools\\Folio", false, 102400, 3},
      {"e:\\", false, 2, 5},
      {"Q:\\x", false, 0, 17},
      {"\\relative", false, 102400, 3},  // the Windows folder's drive
      {"1:\\x", false, 0, -1},
      {"C:\\Tools\\Folio", true, 102400, 3},  // an older system: the cluster query
      {"Q:\\x", true, 0, 17},
  };
  for (const Case& c : cases) {
    if (c.hideExtended) WinScript::HideProcedure("GetDiskFreeSpaceExA");
    g_setup->spaceDrive = -2;
    g_setup->spaceAvailable = -1;
    CopyText(g_setup->installDir, kTextSize, c.directory, Reading::kSystem);
    UpdateFreeSpace();
    EXPECT_EQ(g_setup->spaceAvailable, c.available) << c.directory;
    EXPECT_EQ(g_setup->spaceDrive, c.drive) << c.directory;
  }
}

TEST_F(StartUpTest, FreeSpaceFollowsTheDirectoryBoxAndSkipsTheSameDrive) {
  MakeWindows();
  WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'D', DRIVE_FIXED, 50ull << 20}});
  SetDlgItemTextA(main_, kDirectoryBox, "D:\\x");
  UpdateFreeSpace();
  EXPECT_EQ(g_setup->spaceAvailable, 51200);
  WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'D', DRIVE_FIXED, 10ull << 20}});
  UpdateFreeSpace();
  EXPECT_EQ(g_setup->spaceAvailable, 51200);  // the same drive: not asked again
  SetDlgItemTextA(main_, kDirectoryBox, "C:\\x");
  UpdateFreeSpace();
  EXPECT_EQ(g_setup->spaceAvailable, 102400);
}

TEST_F(StartUpTest, HugeDrivesDoNotOverflow) {
  WinScript::SetDrives({{'C', DRIVE_FIXED, 5ull << 40}});
  CopyText(g_setup->installDir, kTextSize, "C:\\", Reading::kSystem);
  UpdateFreeSpace();
  EXPECT_EQ(g_setup->spaceAvailable, 0x7FFFFFFF);
}

}  // namespace
}  // namespace cairnset
